/*
 * Converts between the device's 50-byte alignment payload and a record of rounded doubles, and
 * formats that record as text. A framed package and a stored file record both end in update(), so
 * their values are rounded alike. parsePackage() checks size and frame first and read() collects
 * the whole payload first, so refused or short input leaves the record as it was. write() narrows
 * the doubles to floats in the same payload layout, which is what lets read() take them back.
 */
#include "params/pbegset.h"

#include "protocol/telvframe.h"
#include "support/numeric.h"

#include <QFileDevice>
#include <QIODevice>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// floor(v x 1000 + 0.5) / 1000 in double: halves go up for negative values too. The device
// sends floats of any size; kept in double, a value beyond what 32 bits of thousandths can
// hold keeps its size instead of wrapping, and NaN stays NaN.
double roundToThousandth(float v)
{
    // Adding 0.5 before floor() sends a half upward on both sides of zero: 0.0625 gives 63
    // thousandths, -0.0625 gives -62.
    return std::floor(double(v) * 1000.0 + 0.5) * 0.001;
}

// double -> float as IEEE does it: beyond the float range gives an infinity, not undefined
// behaviour.
float toFloat(double v)
{
    // NaN and infinities skip this branch, since the plain cast below carries them over unchanged.
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max()))
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(v);
}

QString bits8(quint8 v)
{
    // Leading zeros are kept, so 5 gives "00000101" and each bit has a fixed column.
    return QStringLiteral("%1").arg(uint(v), 8, 2, QLatin1Char('0'));
}

} // namespace

PBegset::PBegset() = default;

PBegset::~PBegset() = default;

bool PBegset::isReportPackage(const QByteArray &package) const
{
    // packageSize() is virtual, so a derived report is checked against its own length; here it is
    // 58 bytes, the payload and 8 more.
    return package.size() == packageSize() && isValidTelvFrame(package);
}

bool PBegset::parsePackage(const QByteArray &package)
{
    if (!isReportPackage(package))
        return false;
    update(package.constData() + kTelvFrameHeaderSize);
    // The cast to unsigned comes first because char may be signed: a byte of 0xC8 must give 200,
    // not 65480.
    identifier = quint8(package.at(3));
    return true;
}

void PBegset::update(const char *payload)
{
    if (!payload)
        return;
    P_BegsetPayload p;
    // Copied rather than cast, because the payload may start at any address. The caller must
    // supply the full payload size, as no length is passed in.
    std::memcpy(&p, payload, sizeof p);
    record.heading = roundToThousandth(p.Heading);
    record.pitch = roundToThousandth(p.Pitch);
    record.roll = roundToThousandth(p.Roll);
    for (int i = 0; i < 3; ++i) {
        record.gyros[i] = roundToThousandth(p.Gyros[i]);
        record.accelerometers[i] = roundToThousandth(p.Accelerometers[i]);
        record.magnetometers[i] = roundToThousandth(p.Magnetometers[i]);
    }
    record.usw = p.USW;
    // The status word is kept whole and as two bytes: 0x0102 gives high 1 and low 2. The texts
    // print the bytes, write() stores the word.
    record.uswHigh = quint8(p.USW >> 8);
    record.uswLow = quint8(p.USW & 0xFF);
}

void PBegset::setHeading(double degrees)
{
    // Set as given, without the rounding to 0.001 that update() applies.
    record.heading = degrees;
}

void PBegset::write(QIODevice *file) const
{
    if (!file)
        return;
    P_BegsetPayload p;
    for (int i = 0; i < 3; ++i) {
        p.Gyros[i] = toFloat(record.gyros[i]);
        p.Accelerometers[i] = toFloat(record.accelerometers[i]);
        p.Magnetometers[i] = toFloat(record.magnetometers[i]);
    }
    p.Heading = toFloat(record.heading);
    p.Roll = toFloat(record.roll);
    p.Pitch = toFloat(record.pitch);
    p.USW = record.usw;
    file->write(reinterpret_cast<const char *>(&p), sizeof p);
    flushFile(file);
}

bool PBegset::readExactly(QIODevice *file, char *buffer, int size)
{
    if (!file)
        return false;
    int done = 0;
    while (done < size) {
        // A device may hand over fewer bytes than asked for, so reading goes on until the size is
        // reached. On failure the buffer may be partly filled.
        const qint64 n = file->read(buffer + done, size - done);
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

void PBegset::flushFile(QIODevice *file)
{
    // The cast gives null for devices that are not files, such as a memory buffer, and those are
    // left alone.
    if (auto *f = qobject_cast<QFileDevice *>(file))
        f->flush();
}

bool PBegset::read(QIODevice *file)
{
    char payload[kBegsetPayloadSize];
    if (!readExactly(file, payload, kBegsetPayloadSize))
        return false;
    update(payload);
    return true;
}

QStringList PBegset::alignmentText() const
{
    return QStringList{
        QStringLiteral("Initial alignment ______________________ Heading = %1        Roll = %2       Pitch = %3")
            .arg(fixedText(record.heading, 3, 10), fixedText(record.roll, 3, 10), fixedText(record.pitch, 3, 10))};
}

QString PBegset::summaryLine() const
{
    // The low byte is printed before the high one, so the word does not read left to right as one
    // 16-bit number.
    return QStringLiteral("Initial alignment_______________________ ")
           + QStringLiteral("Heading = %1  Roll = %2  Pitch = %3  USW = %4 %5")
                 .arg(fixedText(record.heading, 3, 0), fixedText(record.roll, 3, 0), fixedText(record.pitch, 3, 0),
                      bits8(record.uswLow), bits8(record.uswHigh));
}

QStringList PBegset::summaryLines() const
{
    return QStringList{summaryLine()};
}

QStringList PBegset::extensionLines() const
{
    // Goes through the virtual summaryLines(), so a class that overrides that one changes this
    // text too.
    return summaryLines();
}

QStringList PBegset::reportLines() const
{
    auto triple = [](const char *format, const double (&v)[3]) {
        return QString::fromLatin1(format).arg(fixedText(v[0], 3, 10), fixedText(v[1], 3, 10), fixedText(v[2], 3, 10));
    };
    double gyros[3], accelerometers[3], magnetometers[3];
    for (int i = 0; i < 3; ++i) {
        gyros[i] = record.gyros[i];
        accelerometers[i] = record.accelerometers[i];
        magnetometers[i] = record.magnetometers[i];
    }
    return QStringList{
        QStringLiteral("                       Initial alignment"),
        QStringLiteral("     Heading = %1        Roll = %2       Pitch = %3         USW = %4 %5")
            .arg(fixedText(record.heading, 3, 10), fixedText(record.roll, 3, 10), fixedText(record.pitch, 3, 10),
                 bits8(record.uswLow), bits8(record.uswHigh)),
        triple("    Udus_srX = %1    Udus_srY = %2    Udus_srZ = %3", gyros),
        triple("    Uaks_srX = %1    Uaks_srY = %2    Uaks_srZ = %3", accelerometers),
        triple("    Umag_srX = %1    Umag_srY = %2    Umag_srZ = %3", magnetometers),
    };
}
