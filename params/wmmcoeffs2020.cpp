#include "params/wmmcoeffs2020.h"

#include "support/plainfile.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The published files end their table with this line (and repeat it; the repeat is not read).
const QLatin1String kEndLine("999999999999999999999999999999999999999999999999");

// No line of a coefficient file comes near this; a longer one (or a device file that never
// ends its line) is refused instead of being read into memory whole.
constexpr qint64 kMaxLineLength = 64 * 1024;

// Where the columns of the device image start; the header fills the first 40 bytes.
constexpr int kImageDegreeOffset = 40;
constexpr int kImageOrderOffset = 130;
constexpr int kImageCoeffOffsets[4] = {220, 580, 940, 1300};  // g, h, gdot, hdot

// The release date of the header line: "MM/dd/yyyy", each part with exactly its number of
// digits, naming a real calendar date.
bool isReleaseDate(const QString &text)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/'))
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (i == 2 || i == 5)
            continue;
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int month = text.mid(0, 2).toInt();
    const int day = text.mid(3, 2).toInt();
    const int year = text.mid(6, 4).toInt();
    return QDate(year, month, day).isValid();
}

// The epoch word must be a finite number: an epoch of 0 or NaN would shift every date it is
// evaluated at by two thousand years, or poison every result.
bool readEpoch(const QString &word, double *epoch)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *epoch = value;
    return true;
}

// A row of six finite numbers, with a whole degree 1 to 12 and a whole order 0 to the degree.
// A word that is not a number is refused, not read as 0: one wrong character would otherwise
// move the field silently.
bool readRow(const QStringList &words, WmmCoeffRow *row)
{
    double v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = words.at(i).toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return false;
    }
    if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[0] < 1 || v[0] > 12 || v[1] < 0 || v[1] > v[0])
        return false;
    *row = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

// The next line of the file as its words: simplified, then split at blanks with empty parts
// kept (an empty line is one empty word). False at the end of the file, on a read error and
// on a line too long for any coefficient file.
bool nextWords(QFile &file, QByteArray &buffer, bool first, QStringList *words)
{
    if (file.atEnd())
        return false;
    // At most kMaxLineLength - 1 bytes, into the buffer of the whole file's reading.
    buffer.resize(kMaxLineLength);
    const qint64 n = file.readLine(buffer.data(), kMaxLineLength);
    if (n <= 0)
        return false;
    const QByteArrayView raw(buffer.constData(), n);
    if (!raw.endsWith('\n') && !file.atEnd())
        return false;
    QString line = QString::fromUtf8(raw);
    // A file saved by an editor that marks UTF-8 still has its header as the first word.
    if (first && line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    *words = line.simplified().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    return true;
}

// Fixed-point text right-aligned in a field; a negative value rounded to zero keeps its sign,
// as the published files write it ("-0.0").
QString fixedField(double value, int decimals, int width)
{
    QString text = QString::number(std::fabs(value), 'f', decimals);
    if (std::signbit(value) && !std::isnan(value))
        text.prepend(QLatin1Char('-'));
    return text.rightJustified(width, QLatin1Char(' '));
}

// Degree and order go into one signed byte: rounded, halves upwards, and cut to the low byte
// of the integer. Worked in doubles so that no value, however wild, converts out of range.
char lowByte(double value)
{
    const double rounded = std::floor(value + 0.5);
    if (!std::isfinite(rounded))
        return 0;
    double low = std::fmod(rounded, 256.0);
    if (low < 0)
        low += 256.0;
    return static_cast<char>(static_cast<quint8>(low));
}

void putSingle(char *at, double value)
{
    const float single = static_cast<float>(value);
    quint32 bits;
    std::memcpy(&bits, &single, sizeof bits);
    qToLittleEndian(bits, at);
}

double getSingle(const char *at)
{
    const quint32 bits = qFromLittleEndian<quint32>(at);
    float single;
    std::memcpy(&single, &bits, sizeof single);
    return single;
}

} // namespace

WmmCoeffs2020::WmmCoeffs2020()
    : epoch(0.0)
    , rows{}
{
}

WmmCoeffs2020::~WmmCoeffs2020() = default;

WmmCoeffs2020 WmmCoeffs2020::builtIn()
{
    WmmCoeffs2020 set;
    set.epoch = kWmm2020Epoch;
    for (int i = 0; i < RowCount; ++i)
        set.rows[i] = kWmm2020Rows[i];
    return set;
}

WmmCoeffs2020 *WmmCoeffs2020::fromCofFile(const QString &path)
{
    auto *set = new WmmCoeffs2020;
    if (!set->readCofFile(path)) {
        delete set;
        return nullptr;
    }
    return set;
}

bool WmmCoeffs2020::readCofFile(const QString &path)
{
    return readCofFile(path, nullptr);
}

bool WmmCoeffs2020::readCofFile(const QString &path, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isPlainFile(path))
        return refuse(QStringLiteral("not a plain file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());

    QStringList words;
    QByteArray buffer;
    if (!nextWords(file, buffer, true, &words) || words.size() != 3 || !isReleaseDate(words.at(2)))
        return refuse(QStringLiteral("line 1 is not an epoch, a model name and a release date"));
    double newEpoch = 0.0;
    if (!readEpoch(words.at(0), &newEpoch))
        return refuse(QStringLiteral("line 1: the epoch is not a number"));
    const QStringList header = words;

    std::array<WmmCoeffRow, RowCount> newRows{};
    // Each (n, m) once: a repeated row would stand in for a missing one.
    bool seen[13][13] = {};
    int count = 0;
    for (;;) {
        const int line = count + 2;
        if (!nextWords(file, buffer, false, &words))
            return refuse(QStringLiteral("the file ends before its line of nines"));
        if (words.size() != 6)
            break;
        if (count == RowCount)
            return refuse(QStringLiteral("more than %1 coefficient rows").arg(RowCount));
        WmmCoeffRow row;
        if (!readRow(words, &row))
            return refuse(QStringLiteral("line %1 is not a coefficient row").arg(line));
        bool &taken = seen[int(row.n)][int(row.m)];
        if (taken)
            return refuse(QStringLiteral("line %1 repeats degree %2 order %3").arg(line).arg(row.n).arg(row.m));
        taken = true;
        newRows[count++] = row;
    }
    if (count != RowCount)
        return refuse(QStringLiteral("line %1: %2 coefficient rows where %3 are needed")
                          .arg(count + 2).arg(count).arg(RowCount));
    if (words.size() != 1 || words.at(0) != kEndLine)
        return refuse(QStringLiteral("line %1 is neither a coefficient row nor the line of nines").arg(count + 2));

    epoch = newEpoch;
    rows = newRows;
    epochText = header.at(0);
    modelName = header.at(1);
    dateText = header.at(2);
    return true;
}

QString WmmCoeffs2020::toCofText() const
{
    QString text;
    text += epochText.rightJustified(16, QLatin1Char(' '));
    text += modelName.rightJustified(16, QLatin1Char(' '));
    text += dateText.rightJustified(16, QLatin1Char(' '));
    text += QLatin1Char('\n');
    for (const WmmCoeffRow &row : rows) {
        text += fixedField(row.n, 0, 3);
        text += fixedField(row.m, 0, 3);
        text += fixedField(row.g, 1, 10);
        text += fixedField(row.h, 1, 10);
        text += fixedField(row.gdot, 1, 11);
        text += fixedField(row.hdot, 1, 11);
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray WmmCoeffs2020::imageHeader() const
{
    return (epochText + QLatin1Char(' ') + modelName + QLatin1Char(' ') + dateText).toLatin1();
}

bool WmmCoeffs2020::headerFitsImage() const
{
    return imageHeader().size() <= ImageHeaderSize;
}

QByteArray WmmCoeffs2020::toDeviceImage() const
{
    QByteArray image(ImageSize, '\0');
    char *data = image.data();

    const QByteArray header = imageHeader().left(ImageHeaderSize);
    std::memcpy(data, header.constData(), size_t(header.size()));

    for (int i = 0; i < RowCount; ++i) {
        const WmmCoeffRow &row = rows[i];
        data[kImageDegreeOffset + i] = lowByte(row.n);
        data[kImageOrderOffset + i] = lowByte(row.m);
        const double coeffs[4] = {row.g, row.h, row.gdot, row.hdot};
        for (int k = 0; k < 4; ++k)
            putSingle(data + kImageCoeffOffsets[k] + 4 * i, coeffs[k]);
    }
    return image;
}

bool WmmCoeffs2020::fromDeviceImage(const QByteArray &image)
{
    if (image.size() != ImageSize)
        return false;
    const char *data = image.constData();

    int headerLength = 0;
    while (headerLength < ImageHeaderSize && data[headerLength] != '\0')
        ++headerLength;
    const QStringList words =
        QString::fromLatin1(data, headerLength).split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (words.size() != 3 || !isReleaseDate(words.at(2)))
        return false;
    double newEpoch = 0.0;
    if (!readEpoch(words.at(0), &newEpoch))
        return false;

    std::array<WmmCoeffRow, RowCount> newRows{};
    for (int i = 0; i < RowCount; ++i) {
        WmmCoeffRow &row = newRows[i];
        row.n = static_cast<qint8>(data[kImageDegreeOffset + i]);
        row.m = static_cast<qint8>(data[kImageOrderOffset + i]);
        double *coeffs[4] = {&row.g, &row.h, &row.gdot, &row.hdot};
        for (int k = 0; k < 4; ++k)
            *coeffs[k] = getSingle(data + kImageCoeffOffsets[k] + 4 * i);
    }

    epoch = newEpoch;
    rows = newRows;
    epochText = words.at(0);
    modelName = words.at(1);
    dateText = words.at(2);
    return true;
}
