// The coefficient set: the ".COF" reader, the display text and the 1660-byte device image.

#include "params/wmmcoeffs2020.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// TELV_TEST_DATA must be a string literal defined by the build, because it is joined to the next
// literal at compile time. The closing slash lets file names be appended directly.
const QString kDataDir = QStringLiteral(TELV_TEST_DATA "/magnetics/");
const QByteArray kNines(48, '9');

// Missing data ends the whole run through qFatal instead of failing one test, so callers use the
// returned bytes without a check.
QByteArray dataFile(const QString &name)
{
    QFile file(kDataDir + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

// The published file as lines: header, 90 rows, two lines of nines (no empty tail).
QList<QByteArray> lines2020()
{
    // A file that ends in a line feed splits into one extra empty item, which the loop below
    // drops. The tests rely on the resulting indexes: 0 is the header, 1 to 90 are the rows, 91
    // and 92 the nines.
    QList<QByteArray> lines = dataFile(QStringLiteral("WMM2020.COF")).split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line gets a line feed, the last one too, so an edited list becomes a file with the same
// line ends as the published one.
QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    return text;
}

// The same double, sign of zero included.
bool sameDouble(double a, double b)
{
    // The == operator takes 0.0 and -0.0 as equal and QCOMPARE on doubles is fuzzy, so the bytes
    // are compared instead. Two NaNs count as equal whatever their payload.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Runs of blanks collapse to one before the split. A word that is no number silently becomes 0.0,
// so this suits well-formed rows and is no check of the text.
QList<double> words(const QByteArray &line)
{
    QList<double> values;
    for (const QByteArray &w : line.simplified().split(' '))
        values << w.toDouble();
    return values;
}

// Expected values come in the column order of the file: n, m, g, h, gdot, hdot. The size test
// stands first so that a shorter list yields false before any index is used.
bool rowEquals(const WmmCoeffRow &row, const QList<double> &v)
{
    return v.size() == 6 && sameDouble(row.n, v[0]) && sameDouble(row.m, v[1]) && sameDouble(row.g, v[2])
        && sameDouble(row.h, v[3]) && sameDouble(row.gdot, v[4]) && sameDouble(row.hdot, v[5]);
}

// A set that differs from anything a test reads, so an untouched set is easy to see.
WmmCoeffs2020 sentinelSet()
{
    // Each call builds an equal set from scratch, so a test can compare against a second call
    // instead of keeping a copy. The four header fields carry the values that no test file has.
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epoch = 1999.5;
    set.epochText = QStringLiteral("keep");
    set.modelName = QStringLiteral("this");
    set.dateText = QStringLiteral("01/01/1999");
    return set;
}

// Compares all header fields and all 90 rows bit for bit. The tests of failed reads use it to show
// that a rejected input left nothing half written.
bool sameSet(const WmmCoeffs2020 &a, const WmmCoeffs2020 &b)
{
    if (!sameDouble(a.epoch, b.epoch) || a.epochText != b.epochText || a.modelName != b.modelName
        || a.dateText != b.dateText)
        return false;
    for (int i = 0; i < WmmCoeffs2020::RowCount; ++i) {
        const WmmCoeffRow &r = a.rows[i];
        if (!rowEquals(b.rows[i], {r.n, r.m, r.g, r.h, r.gdot, r.hdot}))
            return false;
    }
    return true;
}

float singleAt(const QByteArray &image, int offset)
{
    // The bytes are put together as little-endian whatever the host's byte order, then copied into
    // the float, since a pointer cast would break the aliasing rules. The caller must keep offset
    // + 4 within the image.
    const quint32 bits = qFromLittleEndian<quint32>(image.constData() + offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

class TstWmmCoeffs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots in this order. A slot ending in _data supplies the table for
    // the slot of the same name and is not run as a test itself.
    void defaultSetIsEmpty();
    void builtInEqualsPublishedFile();
    void readCofFile_data();
    void readCofFile();
    void readCofFileMissing();
    void fromCofFile();
    void cofText();
    void cofTextFields_data();
    void cofTextFields();
    void imageLayout();
    void imageOfPublishedFiles_data();
    void imageOfPublishedFiles();
    void imageRoundTrip();
    void imageDegreeAndOrderBytes_data();
    void imageDegreeAndOrderBytes();
    void fromDeviceImageRejects_data();
    void fromDeviceImageRejects();
    void imageHeaderCut();

private:
    // Shared by all tests of the run and deleted with the test object. Tests that use the same
    // file name overwrite each other's file, so a path is good until the next write to that name.
    QTemporaryDir m_dir;
    QString writeFile(const QString &name, const QByteArray &content);
};

// The QFile is closed when the function returns, which flushes its buffer. The path handed back
// therefore names a complete file that a reader can open at once.
QString TstWmmCoeffs::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstWmmCoeffs::defaultSetIsEmpty()
{
    const WmmCoeffs2020 set;
    QCOMPARE(set.epoch, 0.0);
    QVERIFY(set.epochText.isEmpty() && set.modelName.isEmpty() && set.dateText.isEmpty());
    for (const WmmCoeffRow &row : set.rows)
        QVERIFY(rowEquals(row, {0, 0, 0, 0, 0, 0}));
}

// The compiled-in table must match the published file in every value and every sign of zero, while
// its three header texts stay empty and the epoch is set as a number.
void TstWmmCoeffs::builtInEqualsPublishedFile()
{
    const WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    QCOMPARE(set.epoch, 2020.0);
    QVERIFY(set.epochText.isEmpty() && set.modelName.isEmpty() && set.dateText.isEmpty());
    QVERIFY(rowEquals(set.rows.front(), {1, 0, -29404.5, 0.0, 6.7, 0.0}));
    QVERIFY(rowEquals(set.rows.back(), {12, 12, -0.3, 0.5, -0.1, -0.1}));

    const QList<QByteArray> lines = lines2020();
    // 93 is one header, 90 rows and two lines of nines. A failed QCOMPARE leaves the function, so
    // this also protects the lines[i + 1] lookups below.
    QCOMPARE(lines.size(), 93);
    for (int i = 0; i < WmmCoeffs2020::RowCount; ++i)
        QVERIFY2(rowEquals(set.rows[i], words(lines[i + 1])), lines[i + 1].constData());
}

void TstWmmCoeffs::readCofFile_data()
{
    // Cases with ok false carry zeros and an empty name in the later columns. They are fillers:
    // the test returns before it looks at them.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("epoch");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<int>("rowIndex"); // a row to look at after a good read
    QTest::addColumn<double>("rowG");

    const QList<QByteArray> base = lines2020();
    // Each case edits its own copy of the published lines, so changes never add up from one case
    // to the next. The edit gets the list by reference and the result is joined back into file
    // bytes.
    auto with = [&base](auto change) {
        QList<QByteArray> lines = base;
        change(lines);
        return joined(lines);
    };

    QTest::newRow("published 2020") << joined(base) << true << 2020.0 << "WMM-2020" << 1 << -1450.7;
    QTest::newRow("published 2025") << dataFile(QStringLiteral("WMM2025.COF")) << true << 2025.0 << "WMM-2025"
                                    << 89 << -0.7;
    // Dropping the last line leaves one line of nines, which is enough to end the table.
    QTest::newRow("one line of nines") << with([](QList<QByteArray> &l) { l.removeLast(); }) << true << 2020.0
                                       << "WMM-2020" << 89 << -0.3;
    QTest::newRow("anything after the nines")
        << with([](QList<QByteArray> &l) { l << "garbage" << "" << "1 2 3"; }) << true << 2020.0 << "WMM-2020"
        << 0 << -29404.5;
    QTest::newRow("tabs, runs of blanks, CR LF")
        << with([](QList<QByteArray> &l) {
               // Every blank becomes two blanks and a tab, and the added "\r" ends up before the
               // line feed. Any mix of white space must part words, and a carriage return must not
               // stick to the last one.
               for (QByteArray &line : l)
                   line = "\t " + QByteArray(line).replace(' ', "  \t") + "  \r";
           })
        << true << 2020.0 << "WMM-2020" << 2 << -2500.0;
    QTest::newRow("UTF-8 mark before the header")
        << with([](QList<QByteArray> &l) { l[0].prepend("\xEF\xBB\xBF"); }) << true << 2020.0 << "WMM-2020" << 0
        << -29404.5;
    QTest::newRow("epoch with decimals") << with([](QList<QByteArray> &l) { l[0] = "2020.5 WMM-X 12/10/2019"; })
                                         << true << 2020.5 << "WMM-X" << 0 << -29404.5;

    // A coefficient row holds six finite numbers, a whole degree 1 to 12 and an order 0 to the
    // degree, each (n, m) once; a corrupted row must not pass as a model.
    const QList<QPair<const char *, QByteArray>> badRows = {
        {"word that is no number", "  2  0  abc  0.0  -11.5  0.0"},
        {"one wrong character", "  2  0  -2499.O  0.0  -11.5  0.0"},
        {"nan coefficient", "  2  0  nan  0.0  -11.5  0.0"},
        {"inf yearly change", "  2  0  -2500.0  0.0  inf  0.0"},
        {"six words of text", "a b c d e f"},
        {"degree 99", " 99  0  -2500.0  0.0  -11.5  0.0"},
        {"degree 0", "  0  0  -2500.0  0.0  -11.5  0.0"},
        {"order above the degree", "  2  3  -2500.0  0.0  -11.5  0.0"},
        {"negative order", "  2 -1  -2500.0  0.0  -11.5  0.0"},
        {"degree not whole", "  2.5  0  -2500.0  0.0  -11.5  0.0"},
        {"repeated degree and order", "  1  1  -1586.3  4944.4  10.4  -26.6"},
    };
    // l[3] is the row for n = 2, m = 0. Replacing it keeps the count at 90, so the content of the
    // row has to cause the rejection; in the last case "1 1" repeats l[2]. The capture is written
    // row = row because C++17 does not let a lambda capture a structured binding by its plain
    // name.
    for (const auto &[tag, row] : badRows)
        QTest::newRow(tag) << with([row = row](QList<QByteArray> &l) { l[3] = row; }) << false << 0.0 << QString()
                           << 0 << 0.0;

    QTest::newRow("empty file") << QByteArray() << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("header only") << QByteArray(base[0] + '\n') << false << 0.0 << QString() << 0 << 0.0;
    // The count must be exactly 90: one row fewer puts the nines where a row is due, and one row
    // more puts a row where the nines are due.
    QTest::newRow("89 rows") << with([](QList<QByteArray> &l) { l.removeAt(45); }) << false << 0.0 << QString()
                             << 0 << 0.0;
    QTest::newRow("91 rows") << with([](QList<QByteArray> &l) { l.insert(45, l[45]); }) << false << 0.0
                             << QString() << 0 << 0.0;
    // 90 rows plus 110 copies make 200, far past the fixed row array, so the reader must stop by
    // its own count and not by the end of the table.
    QTest::newRow("200 rows") << with([](QList<QByteArray> &l) {
        for (int i = 0; i < 110; ++i)
            l.insert(45, l[45]);
    }) << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("blank line in the table") << with([](QList<QByteArray> &l) { l.insert(30, ""); }) << false
                                             << 0.0 << QString() << 0 << 0.0;
    // Index 91 is the place between the last row and the first line of nines. The nines must
    // follow the rows directly.
    QTest::newRow("blank line before the nines") << with([](QList<QByteArray> &l) { l.insert(91, ""); }) << false
                                                 << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("no line of nines") << with([](QList<QByteArray> &l) { l.removeLast(); l.removeLast(); })
                                      << false << 0.0 << QString() << 0 << 0.0;
    // The second line of nines is still whole here, yet the read must fail: the line right after
    // row 90 is the one that counts.
    QTest::newRow("47 nines") << with([](QList<QByteArray> &l) { l[91].chop(1); }) << false << 0.0 << QString()
                              << 0 << 0.0;
    QTest::newRow("nines and a word") << with([](QList<QByteArray> &l) { l[91] += " end"; }) << false << 0.0
                                      << QString() << 0 << 0.0;
    // There is no comment syntax in a row. "# comment" simply adds two words to the six.
    QTest::newRow("seventh word in a row")
        << with([](QList<QByteArray> &l) { l[10] += " # comment"; }) << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("five words in a row") << with([](QList<QByteArray> &l) { l[10] = "  3  3  1.0  2.0  3.0"; })
                                         << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("header of two words") << with([](QList<QByteArray> &l) { l[0] = "2020.0 12/10/2019"; })
                                         << false << 0.0 << QString() << 0 << 0.0;
    // The header is exactly three words, so a blank inside the model name makes four and is
    // rejected rather than guessed at.
    QTest::newRow("model name with a blank") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM 2020 12/10/2019"; })
                                             << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("blank first line") << with([](QList<QByteArray> &l) { l.prepend(""); }) << false << 0.0
                                      << QString() << 0 << 0.0;
    // The date must be a real calendar day written as two-digit month, two-digit day and
    // four-digit year. This case and the next fail on the calendar, the later ones on the form.
    QTest::newRow("month 13") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM-2020 13/10/2019"; }) << false
                              << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("30 February") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM-2020 02/30/2019"; })
                                 << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("one-digit month") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM-2020 1/10/2019"; })
                                     << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("two-digit year") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM-2020 12/10/19"; })
                                    << false << 0.0 << QString() << 0 << 0.0;
    // The text under test has the year first, 2019/12/10.
    QTest::newRow("day first") << with([](QList<QByteArray> &l) { l[0] = "2020.0 WMM-2020 2019/12/10"; }) << false
                               << 0.0 << QString() << 0 << 0.0;
    // An epoch that is no number would put a model of epoch 0 in force at start-up.
    QTest::newRow("epoch not a number") << with([](QList<QByteArray> &l) { l[0] = "WMM WMM-2020 12/10/2019"; })
                                        << false << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("epoch nan") << with([](QList<QByteArray> &l) { l[0] = "nan WMM-2020 12/10/2019"; }) << false
                               << 0.0 << QString() << 0 << 0.0;
    QTest::newRow("epoch inf") << with([](QList<QByteArray> &l) { l[0] = "inf WMM-2020 12/10/2019"; }) << false
                               << 0.0 << QString() << 0 << 0.0;
    // The second line has 200000 characters and no line end, well over the length limit, so the
    // read has to give up.
    QTest::newRow("endless line") << QByteArray(base[0] + '\n' + QByteArray(200000, '1')) << false << 0.0
                                  << QString() << 0 << 0.0;
    // A line is read whole up to 64 KiB less one byte, its line end included; trailing blanks
    // are no words.
    QTest::newRow("longest line read")
        << with([](QList<QByteArray> &l) { l[0] += QByteArray(65534 - l[0].size(), ' '); }) << true << 2020.0
        << "WMM-2020" << 0 << -29404.5;
    QTest::newRow("line a byte too long")
        << with([](QList<QByteArray> &l) { l[0] += QByteArray(65535 - l[0].size(), ' '); }) << false << 0.0
        << QString() << 0 << 0.0;
    QTest::newRow("binary bytes") << QByteArray(3000, '\0') << false << 0.0 << QString() << 0 << 0.0;
}

void TstWmmCoeffs::readCofFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(double, epoch);
    QFETCH(QString, modelName);
    QFETCH(int, rowIndex);
    QFETCH(double, rowG);

    const QString path = writeFile(QStringLiteral("case.COF"), content);
    // Starting from the sentinel makes both outcomes visible: a good read must replace its values,
    // a failed one must leave all of them.
    WmmCoeffs2020 set = sentinelSet();
    QCOMPARE(set.readCofFile(path), ok);
    if (!ok) {
        QVERIFY(sameSet(set, sentinelSet()));
        return;
    }
    QCOMPARE(set.epoch, epoch);
    QCOMPARE(set.modelName, modelName);
    QCOMPARE(set.rows[rowIndex].g, rowG);
    // Rows stand in file order: degree by degree, order by order.
    int i = 0;
    // Degree n has n + 1 orders, and 2 + 3 + ... + 13 = 90, so i walks every row exactly once.
    // Code that finds a row by its position depends on this order.
    for (int n = 1; n <= 12; ++n) {
        for (int m = 0; m <= n; ++m, ++i) {
            QCOMPARE(set.rows[i].n, double(n));
            QCOMPARE(set.rows[i].m, double(m));
        }
    }
}

void TstWmmCoeffs::readCofFileMissing()
{
    // One set goes through all the failing reads, so the single comparison at the end covers every
    // one of them.
    WmmCoeffs2020 set = sentinelSet();
    QVERIFY(!set.readCofFile(m_dir.filePath(QStringLiteral("no such file.COF"))));
    QVERIFY(!set.readCofFile(m_dir.path())); // a folder
    QVERIFY(!set.readCofFile(QString()));
    // A pipe would block the reader until a writer came.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.COF"));
    // encodeName turns the path into the bytes the system call expects. mkfifo is POSIX, so this
    // test needs a Unix-like platform.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    // The call must come back with a reason instead of waiting in open. The error text is compared
    // word for word, so changing it in the reader means changing it here.
    QVERIFY(!set.readCofFile(fifo, &error));
    QCOMPARE(error, QStringLiteral("not a plain file"));
    QVERIFY(sameSet(set, sentinelSet()));
}

void TstWmmCoeffs::fromCofFile()
{
    // The caller owns the returned object, hence the unique_ptr. On failure the result is null, so
    // the two checks at the end leave nothing to free.
    std::unique_ptr<WmmCoeffs2020> set(WmmCoeffs2020::fromCofFile(kDataDir + QStringLiteral("WMM2025.COF")));
    QVERIFY(set);
    QCOMPARE(set->epoch, 2025.0);
    QCOMPARE(set->epochText, QStringLiteral("2025.0"));
    QCOMPARE(set->modelName, QStringLiteral("WMM-2025"));
    QCOMPARE(set->dateText, QStringLiteral("11/13/2024"));
    QVERIFY(rowEquals(set->rows.front(), {1, 0, -29351.8, 0.0, 12.0, 0.0}));
    QVERIFY(rowEquals(set->rows.back(), {12, 12, -0.7, 0.2, -0.1, -0.1}));

    QVERIFY(!WmmCoeffs2020::fromCofFile(m_dir.filePath(QStringLiteral("missing.COF"))));
    QList<QByteArray> lines = lines2020();
    // Removes one row, which leaves 89. A file that exists but is malformed must give null just
    // like a missing one.
    lines.removeAt(5);
    QVERIFY(!WmmCoeffs2020::fromCofFile(writeFile(QStringLiteral("short.COF"), joined(lines))));
}

void TstWmmCoeffs::cofText()
{
    // The built-in set: three empty texts make a header of 48 blanks, and every row line is
    // the published file's line, character for character ("-0.0" included).
    const QStringList text = WmmCoeffs2020::builtIn().toCofText().split(QLatin1Char('\n'));
    QCOMPARE(text.size(), 1 + 90 + 1); // the last line ends with a line feed
    // Three empty texts, each padded to 16 characters, give 48 blanks.
    QCOMPARE(text[0], QString(48, QLatin1Char(' ')));
    // The columns are 3, 3, 10, 10, 11 and 11 characters wide, together 48, the same width as the
    // header. "-29404.5" has 8 characters and so gets two blanks in its field of 10.
    QCOMPARE(text[1], QStringLiteral("  1  0  -29404.5       0.0        6.7        0.0"));
    QVERIFY(text.last().isEmpty());
    const QList<QByteArray> lines = lines2020();
    for (int i = 1; i <= 90; ++i)
        QCOMPARE(text[i], QString::fromLatin1(lines[i]));

    // A set read from the file right-aligns its three words in 16 characters each.
    WmmCoeffs2020 read;
    QVERIFY(read.readCofFile(kDataDir + QStringLiteral("WMM2020.COF")));
    QCOMPARE(read.toCofText().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("          2020.0        WMM-2020      12/10/2019"));
}

void TstWmmCoeffs::cofTextFields_data()
{
    QTest::addColumn<QString>("epochText");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("gdot");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");

    const QString blanks32(32, QLatin1Char(' '));
    // Numbers are written with one decimal: 2.26 becomes 2.3 and -0.26 becomes -0.3. "2020.0" has
    // 6 characters and gets 10 blanks; the two empty texts add 32 more.
    QTest::newRow("plain") << "2020.0" << 1.0 << 2.26 << -0.26 << QString(10, QLatin1Char(' ')) + "2020.0" + blanks32
                           << "  1  0       2.3       0.0       -0.3        0.0";
    // -0.04 rounds to zero but keeps its minus sign, and a stored -0.0 prints the same way.
    QTest::newRow("small negative keeps its sign") << "" << 12.0 << -0.04 << -0.0 << QString(48, QLatin1Char(' '))
                                                   << " 12  0      -0.0       0.0       -0.0        0.0";
    // Widths are minimums. The 17-character text overruns its 16, and 1234567890.3 needs 12
    // characters in a field of 11. 12345678.5 fills its 10 exactly, so it touches the order before
    // it and the line can no longer be split into words.
    QTest::newRow("long text and wide number not cut")
        << "12345678901234567" << 123.0 << 12345678.5 << 1234567890.3
        << "12345678901234567" + blanks32 << "123  012345678.5       0.01234567890.3        0.0";
}

void TstWmmCoeffs::cofTextFields()
{
    QFETCH(QString, epochText);
    QFETCH(double, n);
    QFETCH(double, g);
    QFETCH(double, gdot);
    QFETCH(QString, header);
    QFETCH(QString, row);

    WmmCoeffs2020 set;
    set.epochText = epochText;
    // The other 89 rows and two texts stay at their defaults, since the test looks at nothing but
    // the header and the first row line.
    set.rows[0] = {n, 0.0, g, 0.0, gdot, 0.0};
    const QStringList text = set.toCofText().split(QLatin1Char('\n'));
    QCOMPARE(text[0], header);
    QCOMPARE(text[1], row);
}

// The image is stored by column, not by row: 40 header bytes, 90 bytes of n from 40, 90 bytes of m
// from 130, then 90 four-byte singles each for g from 220, h from 580, gdot from 940 and hdot from
// 1300. That is 40 + 180 + 4 * 360 = 1660.
void TstWmmCoeffs::imageLayout()
{
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = QStringLiteral("2020.0");
    set.modelName = QStringLiteral("WMM-2020");
    set.dateText = QStringLiteral("12/10/2019");
    const QByteArray image = set.toDeviceImage();
    QCOMPARE(image.size(), 1660);
    // The three texts are joined by single blanks, 6 + 1 + 8 + 1 + 10 = 26 characters, and 14 zero
    // bytes fill the rest of the 40.
    QCOMPARE(image.left(40), QByteArray("2020.0 WMM-2020 12/10/2019") + QByteArray(14, '\0'));
    // First row (1 0 -29404.5 0.0 6.7 0.0) and last row (12 12 -0.3 0.5 -0.1 -0.1).
    QCOMPARE(int(image[40]), 1);
    QCOMPARE(int(image[130]), 0);
    // The single is 0xC6E5B900, stored lowest byte first.
    QCOMPARE(image.mid(220, 4), QByteArray::fromHex("00b9e5c6")); // -29404.5f
    QCOMPARE(singleAt(image, 940), 6.7f);
    // Row i has its bytes at 40 + i and 130 + i and its singles at the column start + 4 * i. Row
    // 89 is the last, so its g starts at byte 576.
    QCOMPARE(int(image[40 + 89]), 12);
    QCOMPARE(int(image[130 + 89]), 12);
    QCOMPARE(singleAt(image, 220 + 4 * 89), -0.3f);
    QCOMPARE(singleAt(image, 580 + 4 * 89), 0.5f);
    QCOMPARE(singleAt(image, 940 + 4 * 89), -0.1f);
    QCOMPARE(singleAt(image, 1300 + 4 * 89), -0.1f);
    // The published "-0.0" of h(12,11) is a negative zero, and so is its single.
    QCOMPARE(image.mid(580 + 4 * 88, 4), QByteArray::fromHex("00000080"));

    // The built-in set's empty texts give a header of two blanks.
    QCOMPARE(WmmCoeffs2020::builtIn().toDeviceImage().left(40), QByteArray("  ") + QByteArray(38, '\0'));
}

void TstWmmCoeffs::imageOfPublishedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("sha256");
    // WMM2020.COF writes 36 coefficients as "-0.0"; read as doubles they are negative zeros
    // and stay so in the singles. An image that turns them into positive zeros hashes to
    // 07c32c2f...; with the signs kept, as here, it is this one.
    QTest::newRow("WMM2020") << "WMM2020.COF"
                             << QByteArray("e7f14d9e15519ba4782d93513f74fd15bac9fcbf4afb0c449f5aa1b662702c2b");
    QTest::newRow("WMM2025") << "WMM2025.COF"
                             << QByteArray("fef2f4ef8977b886ad28c82ca232508e26fe379ba70ae6740566ef730386db7d");
}

void TstWmmCoeffs::imageOfPublishedFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, sha256);
    WmmCoeffs2020 set;
    QVERIFY(set.readCofFile(kDataDir + file));
    const QByteArray image = set.toDeviceImage();
    QCOMPARE(image.size(), 1660);
    // The hash covers all 1660 bytes, so a change in padding, rounding, byte order or sign of zero
    // shows up here. toHex writes lower case, and the expected text must do so too.
    QCOMPARE(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex(), sha256);
}

void TstWmmCoeffs::imageRoundTrip()
{
    WmmCoeffs2020 set;
    QVERIFY(set.readCofFile(kDataDir + QStringLiteral("WMM2025.COF")));
    // These two values do not come from a file with one decimal. They show that the image keeps
    // single precision; 1e-30 is small but well within the range of a single and must not become
    // zero.
    set.rows[7].g = 1.0 / 3.0; // not a single: comes back as the nearest single
    set.rows[8].hdot = 1e-30;
    const QByteArray image = set.toDeviceImage();

    WmmCoeffs2020 back = sentinelSet();
    QVERIFY(back.fromDeviceImage(image));
    QCOMPARE(back.epoch, 2025.0);
    QCOMPARE(back.epochText, QStringLiteral("2025.0"));
    QCOMPARE(back.modelName, QStringLiteral("WMM-2025"));
    QCOMPARE(back.dateText, QStringLiteral("11/13/2024"));
    for (int i = 0; i < WmmCoeffs2020::RowCount; ++i) {
        const WmmCoeffRow &r = set.rows[i];
        // Degree and order are whole numbers that fit a byte and come back exact. The four
        // coefficients are expected as the double nearest to their single, not as the double that
        // went in.
        QVERIFY(rowEquals(back.rows[i], {r.n, r.m, double(float(r.g)), double(float(r.h)), double(float(r.gdot)),
                                         double(float(r.hdot))}));
    }
    QVERIFY(back.rows[7].g != 1.0 / 3.0);
    // All precision is lost in the first conversion, so writing the set read back must give the
    // same bytes again.
    QCOMPARE(back.toDeviceImage(), image);
}

void TstWmmCoeffs::imageDegreeAndOrderBytes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("byte"); // as a signed byte
    QTest::newRow("whole") << 7.0 << 7;
    // The results follow floor(x + 0.5): 2.5 gives 3, 2.49 gives 2 and -1.5 gives -1, so halves go
    // up and not away from zero.
    QTest::newRow("half rounds up") << 2.5 << 3;
    QTest::newRow("just below half") << 2.49 << 2;
    QTest::newRow("negative half rounds up") << -1.5 << -1;
    QTest::newRow("negative") << -3.0 << -3;
    // Only the low 8 bits are kept: 300 - 256 = 44, 200 - 256 = -56, and -257 + 256 = -1.
    QTest::newRow("low byte of 300") << 300.0 << 44;
    QTest::newRow("low byte of 200") << 200.0 << -56;
    QTest::newRow("low byte of -257") << -257.0 << -1;
    // Converting 1e300 or a NaN directly to an integer type is undefined behaviour in C++, so the
    // byte 0 for these two has to be produced on purpose.
    QTest::newRow("huge") << 1e300 << 0;
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TstWmmCoeffs::imageDegreeAndOrderBytes()
{
    QFETCH(double, value);
    QFETCH(int, byte);
    WmmCoeffs2020 set;
    // The value goes into different rows for n and m, so the bytes at 45 and 136 show both the
    // conversion and that each column has its own place.
    set.rows[5].n = value;
    set.rows[6].m = value;
    const QByteArray image = set.toDeviceImage();
    // Whether plain char is signed depends on the platform. The cast to qint8 makes a byte such as
    // 0xFF read as -1 everywhere.
    QCOMPARE(int(qint8(image[40 + 5])), byte);
    QCOMPARE(int(qint8(image[130 + 6])), byte);
}

void TstWmmCoeffs::fromDeviceImageRejects_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("epoch");

    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = QStringLiteral("2020.0");
    set.modelName = QStringLiteral("WMM-2020");
    set.dateText = QStringLiteral("12/10/2019");
    const QByteArray good = set.toDeviceImage();
    // Pads the header with zero bytes to 40, or cuts it there, and leaves the 1620 bytes behind it
    // as in the good image. A rejection can then come from the header alone.
    auto withHeader = [&good](const QByteArray &header) {
        QByteArray image = good;
        image.replace(0, 40, header.leftJustified(40, '\0', true));
        return image;
    };

    QTest::newRow("good") << good << true << 2020.0;
    // 6 + 1 + 22 + 1 + 10 = 40 characters leave no room for a closing zero byte. The reader must
    // stop at byte 40, or the first degree byte would run into the date.
    QTest::newRow("header fills 40 bytes") << withHeader("2025.5 WMM-with-a-long-name-- 01/31/2024") << true
                                           << 2025.5;
    QTest::newRow("bytes after the first zero ignored")
        << withHeader(QByteArray("2021 W 02/28/2021\0junk", 22)) << true << 2021.0;
    QTest::newRow("1659 bytes") << good.left(1659) << false << 0.0;
    QTest::newRow("1661 bytes") << good + '\0' << false << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0;
    QTest::newRow("epoch not a number") << withHeader("WMM WMM-2020 12/10/2019") << false << 0.0;
    QTest::newRow("two words") << withHeader("2020.0 12/10/2019") << false << 0.0;
    QTest::newRow("four words") << withHeader("2020.0 WMM 2020 12/10/2019") << false << 0.0;
    // The header of an image allows exactly one blank between words, stricter than the file
    // reader, which accepts any run of white space.
    QTest::newRow("two blanks") << withHeader("2020.0  WMM-2020 12/10/2019") << false << 0.0;
    QTest::newRow("bad date") << withHeader("2020.0 WMM-2020 12/32/2019") << false << 0.0;
    // This is the header toDeviceImage writes for a set with empty texts, so the image of the
    // built-in set does not read back.
    QTest::newRow("empty texts") << withHeader("  ") << false << 0.0;
    QTest::newRow("all zero") << QByteArray(1660, '\0') << false << 0.0;
}

void TstWmmCoeffs::fromDeviceImageRejects()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, ok);
    QFETCH(double, epoch);
    WmmCoeffs2020 set = sentinelSet();
    QCOMPARE(set.fromDeviceImage(image), ok);
    if (ok) {
        QCOMPARE(set.epoch, epoch);
        // All the good cases share the same rows. 6.7 has no exact single, so the expected value
        // passes through a float; -29404.5 is exact as it stands.
        QVERIFY(rowEquals(set.rows.front(), {1, 0, -29404.5, 0.0, double(6.7f), 0.0}));
    } else {
        QVERIFY(sameSet(set, sentinelSet()));
    }
}

void TstWmmCoeffs::imageHeaderCut()
{
    // Texts longer than the 40-byte header are cut; when the cut takes the date, the image is
    // still written but does not read back.
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = QStringLiteral("2020.0");
    // The name has 33 characters, so epoch, blank and name fill 6 + 1 + 33 = 40 bytes exactly. The
    // blank and the date, 11 more characters, are lost.
    set.modelName = QStringLiteral("A-model-name-of-thirty-characters");
    set.dateText = QStringLiteral("12/10/2019");
    const QByteArray image = set.toDeviceImage();
    QCOMPARE(image.size(), 1660);
    QCOMPARE(image.left(40), QByteArray("2020.0 A-model-name-of-thirty-characters"));
    QCOMPARE(int(image[40]), 1); // the rows are where they belong
    WmmCoeffs2020 back = sentinelSet();
    // Two words are left in the header, so the read is refused and the sentinel set must stay as
    // it was.
    QVERIFY(!back.fromDeviceImage(image));
    QVERIFY(sameSet(back, sentinelSet()));
}

// The GUILESS form starts a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstWmmCoeffs)
#include "tst_wmmcoeffs.moc"
