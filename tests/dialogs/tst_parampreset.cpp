// The preset dialog: what each edition sees, the vehicle preset it stores, and that a merge
// takes exactly the chosen groups' bytes of a parameter file and nothing else.

#include "dialogs/parampreset.h"
#include "dialogs/parampresetform.h"
#include "options/presetgroups.h"
#include "tests/dialogs/dialogfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using namespace appfixture;
using namespace dialogfixture;
using namespace kernelfixture;

// merge_data passes a QList<PresetGroup> as a column. Qt makes a QList a metatype by itself once
// its element type is one, so declaring the enum is enough.
Q_DECLARE_METATYPE(PresetGroup)

namespace {

// Byte offset of the stored preset in the record. image() starts at offset 0, so the same number
// indexes the byte arrays compared below.
constexpr int kPreset = 1411;

// Opens the preset dialog on a desk of the given program type. The desk is declared first and so
// destroyed last: the dialog holds its kernel and window and must go before them.
struct Preset
{
    Desk desk;
    std::unique_ptr<ParamPreset> dialog;
    explicit Preset(int type, int presetByte = 0) : desk(type)
    {
        // Written before the dialog is built, since the tests expect it to open on this stored
        // value.
        desk.settings()->setU8(kPreset, quint8(presetByte));
        dialog = std::make_unique<ParamPreset>(desk.kernel(), &desk.window);
        // The dialog is built here directly, not through the window's action, so its messages are
        // wired to the window by hand. The tests then look for them in desk.prompts.
        QObject::connect(dialog.get(), &ParamPreset::info, &desk.window, &MainWindow::showInfo);
        dialog->show();
    }
    Ui_ParamPreset &ui() { return *dialog->form(); }
    void ok() { QTest::mouseClick(ui().buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton); }
    // Copies the whole record from offset 0, so an index in the result is a record offset and two
    // copies can be compared byte for byte.
    QByteArray image() { return desk.settings()->bytes(0, int(sizeof desk.settings()->image)); }
};

// A device block of random bytes as a parameter file.
QByteArray randomBlock(quint32 seed)
{
    // The fixed seed gives the same bytes on each run, so a failing offset can be reproduced.
    QRandomGenerator rng(seed);
    QByteArray b(2048, '\0');
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

} // namespace

class TstParamPreset : public QObject
{
    Q_OBJECT

private slots:
    void visibility_data();
    void visibility();
    void storesVariant_data();
    void storesVariant();
    void merge_data();
    void merge();
    void nothingToMerge_data();
    void nothingToMerge();
    void unreadableFile();
    void commandForTelvSendsNothing();
};

// The last two columns are separate because a box can be hidden and still ticked: type 173 loads
// with both groups chosen and no way to untick them, while type 5 shows no box and ticks none, so
// it has nothing to merge.
void TstParamPreset::visibility_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("variants");
    QTest::addColumn<bool>("boxesAfterLoad");
    QTest::addColumn<bool>("tickedAfterLoad");
    QTest::newRow("117 TELV") << 117 << true << true << false;
    QTest::newRow("96 INS") << 96 << false << true << false;
    QTest::newRow("173 Solvane") << 173 << false << false << true;
    QTest::newRow("5 unknown") << 5 << false << false << false;
}

void TstParamPreset::visibility()
{
    QFETCH(int, type);
    QFETCH(bool, variants);
    QFETCH(bool, boxesAfterLoad);
    QFETCH(bool, tickedAfterLoad);
    Preset p(type);
    Ui_ParamPreset &u = p.ui();
    QCOMPARE(p.dialog->windowTitle(), QStringLiteral("Preset parameters"));
    // isVisible() is true only when the parents are shown too, which is why the fixture shows the
    // dialog before these checks.
    QCOMPARE(u.paramPresetVariants->isVisible(), variants);
    QCOMPARE(u.parameters_GB->isVisible(), !variants);
    // An edition without vehicle variants has only the file to offer, so it opens with loading
    // from a file already chosen.
    QCOMPARE(u.loadFromFile->isChecked(), !variants);
    QVERIFY(!u.accParameters_GB->isVisible());
    if (variants) {
        QVERIFY(u.ordinaryParameters->isChecked());
        // Only the TELV edition offers a second file, the accelerometer calibration's.
        u.loadFromFile->setChecked(true);
        QVERIFY(u.parameters_GB->isVisible());
        QVERIFY(u.accParameters_GB->isVisible());
    }
    QVERIFY(!u.AHRS_CB->isVisible());
    const QString file = p.desk.folder.file(QStringLiteral("a.prm"));
    QVERIFY(writeFile(file, randomBlock(1)));
    // The answer to the file prompt must be queued before the click, which asks for it at once.
    p.desk.prompts.fileNames << file;
    QTest::mouseClick(u.loadParametersButton, Qt::LeftButton);
    QVERIFY(p.desk.prompts.boxes.isEmpty());
    QCOMPARE(p.desk.prompts.fileCaptions, QStringList{"Open file"});
    QCOMPARE(u.AHRS_CB->isVisible(), boxesAfterLoad);
    QCOMPARE(u.INS_Tessary_CB->isVisible(), boxesAfterLoad);
    QCOMPARE(u.AHRS_CB->isChecked(), tickedAfterLoad);
    QCOMPARE(u.INS_Tessary_CB->isChecked(), tickedAfterLoad);
    QVERIFY(!u.Glintara_CB->isVisible() && !u.Glintara_CB->isChecked());
    QVERIFY(!u.HalvoryCompass_CB->isVisible() && !u.HalvoryCompass_CB->isChecked());
}

// An empty "choose" leaves the button the dialog opened with. Byte 7 matches no variant, so OK
// replaces it with 0, the code of ordinaryParameters.
void TstParamPreset::storesVariant_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("opensWith");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<int>("result");
    QTest::newRow("land vehicle, then marine vessel") << 2 << "landVehicle" << "marineVessel" << 1;
    QTest::newRow("tracked kept") << 3 << "trackedLandVehicle" << "" << 3;
    QTest::newRow("7 opens as ordinary, stores 0") << 7 << "ordinaryParameters" << "" << 0;
}

void TstParamPreset::storesVariant()
{
    QFETCH(int, stored);
    QFETCH(QString, opensWith);
    QFETCH(QString, choose);
    QFETCH(int, result);
    Preset p(117, stored);
    QVERIFY(p.dialog->findChild<QRadioButton *>(opensWith)->isChecked());
    if (!choose.isEmpty())
        QTest::mouseClick(p.dialog->findChild<QRadioButton *>(choose), Qt::LeftButton);
    // Taken after the choice but before OK, so the comparison shows what OK alone writes.
    const QByteArray before = p.image();
    p.ok();
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(p.desk.settings()->u8(kPreset), quint8(result));
    // Nothing else of the record moves.
    QByteArray after = p.image();
    // Putting the old preset byte back leaves the two images equal only if no other offset
    // changed.
    after[kPreset] = before[kPreset];
    QCOMPARE(after, before);
    QVERIFY(p.desk.prompts.boxes.isEmpty());
}

void TstParamPreset::merge_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ahrs");
    QTest::addColumn<bool>("ins");
    QTest::addColumn<bool>("accFile");
    QTest::addColumn<QList<PresetGroup>>("groups");
    QTest::newRow("AHRS, INS edition") << 96 << true << false << false << QList<PresetGroup>{PresetGroup::Ahrs};
    QTest::newRow("INS, WS edition") << 107 << false << true << false << QList<PresetGroup>{PresetGroup::Ins};
    QTest::newRow("Solvane: both, boxes hidden") << 173 << false << false << false
                                                 << QList<PresetGroup>{PresetGroup::Ahrs, PresetGroup::Ins};
    QTest::newRow("accelerometer file alone, TELV") << 117 << false << false << true
                                                     << QList<PresetGroup>{PresetGroup::Accelerometer};
}

void TstParamPreset::merge()
{
    QFETCH(int, type);
    QFETCH(bool, ahrs);
    QFETCH(bool, ins);
    QFETCH(bool, accFile);
    QFETCH(QList<PresetGroup>, groups);
    // The dialog opens on preset 2, but the loop below runs over offset 1411 as well. At OK the
    // record therefore holds the complement of the file's byte there, and the test expects that
    // byte kept unless a chosen group covers it.
    Preset p(type, 2);
    Ui_ParamPreset &u = p.ui();
    // The record's bytes all differ from the file's, so every byte taken or left shows.
    const QByteArray file = randomBlock(42);
    // A byte and its complement differ in all eight bits, for example 0x3C and 0xC3, so a byte
    // taken from the file can't pass for one left alone.
    for (int i = 0; i < 2048; ++i)
        p.desk.settings()->setU8(i, quint8(~quint8(file.at(i))));
    const QByteArray before = p.image();

    const QString path = p.desk.folder.file(QStringLiteral("source.prm"));
    QVERIFY(writeFile(path, file));
    // TELV opens on a vehicle variant with the file boxes hidden, so loading from a file has to be
    // chosen before a load button can be clicked.
    if (type == 117)
        QTest::mouseClick(u.loadFromFile, Qt::LeftButton);
    p.desk.prompts.fileNames << path;
    QTest::mouseClick(accFile ? u.loadAccParametersButton : u.loadParametersButton, Qt::LeftButton);
    // On the box's indicator: a short text leaves the middle of the widget outside its click area.
    if (ahrs)
        QTest::mouseClick(u.AHRS_CB, Qt::LeftButton, {}, QPoint(6, u.AHRS_CB->height() / 2));
    if (ins)
        QTest::mouseClick(u.INS_Tessary_CB, Qt::LeftButton, {}, QPoint(6, u.INS_Tessary_CB->height() / 2));
    QCOMPARE(u.AHRS_CB->isChecked(), ahrs || type == 173);
    QCOMPARE(u.INS_Tessary_CB->isChecked(), ins || type == 173);
    p.ok();
    QVERIFY2(p.desk.prompts.boxes.isEmpty(), qPrintable(p.desk.prompts.texts().join(" / ")));
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));

    // Offsets expected from the file. Ranges include both ends: first 10 and last 12 give 10, 11
    // and 12. An offset shared by two groups would enter the set once.
    QSet<int> taken;
    for (PresetGroup g : groups)
        for (const PresetByteRange &r : presetGroupRanges(g))
            for (int b = r.first; b <= r.last; ++b)
                taken.insert(b);
    const QByteArray after = p.image();
    int changed = 0;
    // Runs to the end of the record, past the file's 2048 bytes, so a write beyond the block is
    // caught too.
    for (int i = 0; i < after.size(); ++i) {
        const char expected = taken.contains(i) ? file.at(i) : before.at(i);
        if (after.at(i) != expected)
            QFAIL(qPrintable(QString("byte %1").arg(i)));
        changed += after.at(i) != before.at(i);
    }
    int size = 0;
    for (PresetGroup g : groups)
        size += presetGroupSize(g);
    // Compares the count of changed bytes with the summed group sizes, which ties
    // presetGroupRanges to presetGroupSize.
    QCOMPARE(changed, size);
}

void TstParamPreset::nothingToMerge_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("loadFile");
    QTest::newRow("INS, OK without a file") << 96 << false;
    QTest::newRow("INS, file loaded, no box ticked") << 96 << true;
    QTest::newRow("unknown edition: boxes never offered") << 5 << true;
    QTest::newRow("TELV, load from file chosen, nothing loaded") << 117 << false;
}

void TstParamPreset::nothingToMerge()
{
    QFETCH(int, type);
    QFETCH(bool, loadFile);
    Preset p(type, 2);
    if (type == 117)
        QTest::mouseClick(p.ui().loadFromFile, Qt::LeftButton);
    if (loadFile) {
        const QString path = p.desk.folder.file(QStringLiteral("x.prm"));
        QVERIFY(writeFile(path, randomBlock(3)));
        p.desk.prompts.fileNames << path;
        QTest::mouseClick(p.ui().loadParametersButton, Qt::LeftButton);
    }
    const QByteArray before = p.image();
    p.ok();
    QCOMPARE(p.desk.prompts.texts(), QStringList{"No one parameter has been changed!"});
    QCOMPARE(p.desk.prompts.boxes.first().title, QStringLiteral("Information"));
    // A QDialog's result starts as Rejected, so this holds for a dialog that stays open after the
    // message as well as for one closed by Cancel.
    QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(p.image(), before);
}

void TstParamPreset::unreadableFile()
{
    Preset p(96);
    const QString path = p.desk.folder.file(QStringLiteral("short.prm"));
    // 100 bytes are far short of the 2048 of the blocks the other tests load, so the load has to
    // be refused.
    QVERIFY(writeFile(path, QByteArray(100, '\x01')));
    p.desk.prompts.fileNames << path;
    QTest::mouseClick(p.ui().loadParametersButton, Qt::LeftButton);
    QCOMPARE(p.desk.prompts.texts(), QStringList{"Cannot load parameters!"});
    QCOMPARE(p.desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(!p.ui().AHRS_CB->isVisible());
    // A cancelled dialog changes nothing and says nothing.
    QTest::mouseClick(p.ui().loadParametersButton, Qt::LeftButton);
    QCOMPARE(p.desk.prompts.boxes.size(), 1);
    // The failed load must leave no data behind: OK still finds nothing to merge.
    p.ok();
    QCOMPARE(p.desk.prompts.texts().last(), QStringLiteral("No one parameter has been changed!"));
}

void TstParamPreset::commandForTelvSendsNothing()
{
    // Declared before the desk, so the device host outlives the desk that talks to it.
    DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(device->isRunning());
    Desk desk(117, device);
    desk.settings()->setU8(kPreset, 0);
    // 1 is QDialog::Accepted, the result the command gets for the dialog it shows.
    desk.prompts.dialogResults << 1;
    // Stands in for the operator. QVERIFY inside the lambda returns from the lambda only, so the
    // checks after the command still run.
    desk.prompts.onDialog = [](QDialog *d) {
        auto *preset = qobject_cast<ParamPreset *>(d);
        QVERIFY(preset);
        preset->form()->marineVessel->setChecked(true);
        preset->accept();
    };
    desk.window.triggerAction(QStringLiteral("actionParamPreset"));
    QCOMPARE(desk.prompts.dialogsShown, QStringList{"ParamPreset"});
    QCOMPARE(desk.settings()->u8(kPreset), quint8(1));
    // TELV: no parameter update before, no load after.
    QVERIFY(!QTest::qWaitFor([&] { return !device->commands().isEmpty(); }, 300));
    // The negative check above waits 300 ms with events running, so that a late command would be
    // seen. The action must then be usable again.
    QVERIFY(desk.window.action(QStringLiteral("actionParamPreset"))->isEnabled());
    hosts.release();
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here for the test
// slots to be found.
QTEST_MAIN(TstParamPreset)
#include "tst_parampreset.moc"
