/*
 * Checks how TMUI fills its table of 700 texts: from the built-in ones alone, from a language file
 * laid over them, and from a file it has saved itself. The data rows carry file contents as hex
 * strings; languageFiles() turns them back into bytes in a temporary folder, builds a TMUI on that
 * folder and compares the whole table with the built-in one plus the row's changes. The last test
 * ties the default path to the folder above the one the program lies in.
 */
#include "plugins/common/tmui.h"
#include "plugins/common/vistrelservices.h"

#include <QtTest>

namespace {

// One language-file record: the length in UTF-16 code units, then the units, low byte first.
QByteArray record(const QString &text)
{
    // The length takes one byte, so the helper suits texts of up to 255 units; "Menu" gives 1 + 4
    // x 2 = 9 bytes.
    QByteArray r(1, char(text.size()));
    for (QChar c : text) {
        r.append(char(c.unicode() & 0xFF));
        r.append(char(c.unicode() >> 8));
    }
    return r;
}

// Returns its result instead of checking it here: QVERIFY leaves only the function it stands in,
// so the test itself must make the check.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Neither marker can be mistaken for a file's content, which is hex digits or, for an empty file,
// nothing.
const QString kNoFile = QStringLiteral("<none>");
const QString kFolder = QStringLiteral("<folder>");

} // namespace

typedef QMap<int, QString> TextMap;
// The macro takes one argument, and the comma in QMap<int, QString> would split it; hence the
// typedef.
Q_DECLARE_METATYPE(TextMap)

class TstMui : public QObject
{
    Q_OBJECT
private slots:
    void builtInTexts();
    void languageFiles_data();
    void languageFiles();
    void saveThenCreate();
    void hostFolderOfTheProgram();
};

void TstMui::builtInTexts()
{
    TMUI mui(QStringLiteral("/nonexistent/"));
    QCOMPARE(mui.Text.size(), 700);
    QList<int> empty;
    for (int i = 0; i < mui.Text.size(); ++i)
        if (mui.Text[i].isEmpty())
            empty << i;
    // 26 texts have no built-in wording: 14 from 668 to 681, then 684 and 685, and 10 from 690 to
    // 699.
    QList<int> expected;
    for (int i = 668; i <= 681; ++i)
        expected << i;
    expected << 684 << 685;
    for (int i = 690; i <= 699; ++i)
        expected << i;
    QCOMPARE(empty, expected);
    QCOMPARE(mui.Text[0], QStringLiteral("Calvoran Vistrel"));
    QCOMPARE(mui.Text[20], QStringLiteral("Angular rate is exceeded "));
    QCOMPARE(mui.Text[80], QStringLiteral("Soft\\Hard Iron Corrected"));
    QCOMPARE(mui.Text[136], QStringLiteral("Please update parameter  \"Measurement rate (Hz)\"!"));
    QCOMPARE(mui.Text[580], QStringLiteral("Prm -> Hdr"));
    QCOMPARE(mui.Text[667], QStringLiteral("Off"));
    QCOMPARE(mui.Text[682], QStringLiteral("FinishClb"));
    QCOMPARE(mui.Text[689], QStringLiteral("Use Theodolite` Output"));
}

void TstMui::languageFiles_data()
{
    QTest::addColumn<QString>("plugins"); // content of configs/plugins.lng, or kNoFile / kFolder
    QTest::addColumn<QString>("mui");     // content of languages/MUI.lng, or kNoFile
    QTest::addColumn<TextMap>("changed");  // the texts that differ from the built-in ones

    const QString none = kNoFile;
    auto bytes = [](const QByteArray &b) { return QString::fromLatin1(b.toHex()); };
    QTest::newRow("no file") << none << none << TextMap();
    QTest::newRow("empty file") << bytes("") << none << TextMap();
    QTest::newRow("nine bytes: Menu") << bytes(record("Menu")) << none << TextMap{{0, "Menu"}};
    QTest::newRow("N = 0 empties a text") << bytes(record("") + record("Run")) << none << TextMap{{0, ""}, {1, "Run"}};
    QTest::newRow("both files: plugins.lng") << bytes(record("A")) << bytes(record("B")) << TextMap{{0, "A"}};
    QTest::newRow("only MUI.lng") << none << bytes(record("B")) << TextMap{{0, "B"}};
    // The second record is 1 + 5 x 2 = 11 bytes, and the six kept are its length and two and a
    // half units. Text 1 must keep its built-in wording, not take a part of the new one.
    QTest::newRow("cut inside a record") << bytes(record("Menu") + record("Abcde").left(6)) << none
                                         << TextMap{{0, "Menu"}};
    QTest::newRow("cut after a length") << bytes(record("Menu") + QByteArray(1, '\x05')) << none
                                        << TextMap{{0, "Menu"}};
    // The first letter is U+041A, stored as 1A 04, so dropping the high byte or swapping the two
    // would show here.
    QTest::newRow("not Latin-1") << bytes(record(QString::fromUtf8("Курс °"))) << none
                                 << TextMap{{0, QString::fromUtf8("Курс °")}};
    QByteArray many;
    for (int i = 0; i < 701; ++i)
        many += record(QString::number(i));
    TextMap all;
    for (int i = 0; i < 700; ++i)
        all.insert(i, QString::number(i));
    QTest::newRow("records beyond 700") << bytes(many) << none << all;
    // A folder of that name exists but cannot be read as a file. MUI.lng does not step in for it:
    // text 0 stays built-in and does not become B.
    QTest::newRow("cannot be read") << kFolder << bytes(record("B")) << TextMap();
}

void TstMui::languageFiles()
{
    QFETCH(QString, plugins);
    QFETCH(QString, mui);
    QFETCH(TextMap, changed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString app = dir.path() + QLatin1Char('/');
    if (plugins == kFolder)
        QVERIFY(QDir().mkpath(app + "configs/plugins.lng"));
    else if (plugins != kNoFile)
        QVERIFY(writeFile(app + "configs/plugins.lng", QByteArray::fromHex(plugins.toLatin1())));
    if (mui != kNoFile)
        QVERIFY(writeFile(app + "languages/MUI.lng", QByteArray::fromHex(mui.toLatin1())));

    const TMUI builtIn(QStringLiteral("/nonexistent/"));
    const TMUI loaded(app);
    QCOMPARE(loaded.appPath(), app);
    QCOMPARE(loaded.Text.size(), 700);
    for (int i = 0; i < 700; ++i) {
        // An emptied text is a change too; value() alone would give the same empty string for a
        // text the row does not name.
        const QString want = changed.contains(i) ? changed.value(i) : builtIn.Text[i];
        QVERIFY2(loaded.Text[i] == want, qPrintable(QStringLiteral("text %1: %2").arg(i).arg(loaded.Text[i])));
    }
}

void TstMui::saveThenCreate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString app = dir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(app + "configs"));
    TMUI mui(app);
    mui.Text[0] = QString::fromUtf8("Меню");
    // It may come back null or merely empty: QString's == holds the two equal.
    mui.Text[5] = QString();
    mui.Text[699] = QStringLiteral("last");
    // 300 code units are written as 300 mod 256 = 44 of them.
    mui.Text[7] = QString(300, QLatin1Char('w'));
    QVERIFY(mui.SaveToFile(QStringLiteral("configs/plugins.lng")));
    // Saving creates no folder: configs was made above, missing was not, so this call must report
    // failure.
    QVERIFY(!mui.SaveToFile(QStringLiteral("missing/plugins.lng")));

    const TMUI back(app);
    for (int i = 0; i < 700; ++i) {
        const QString want = i == 7 ? QString(44, QLatin1Char('w')) : mui.Text[i];
        QVERIFY2(back.Text[i] == want, qPrintable(QString::number(i)));
    }
}

void TstMui::hostFolderOfTheProgram()
{
    // The tests are linked into the program, which lies in a folder named plugins.
    const QString host = HostFolderOf(QCoreApplication::applicationFilePath());
    QVERIFY(host.endsWith(QStringLiteral("/tests/")));
    QCOMPARE(GetProgramFolder(), host);
    QCOMPARE(GetDataFolder(), host + QStringLiteral("data/"));
    QCOMPARE(TMUI().appPath(), host);
}

QTEST_GUILESS_MAIN(TstMui)
#include "tst_mui.moc"
