// The option dialogs of the IMU, IMR and DMR conversions, driven by QTest: the spin box, the
// title, OK and the DMR presets of each kind of recording.
#include "convert/dialogs/convertdmrdataoptions.h"
#include "convert/dialogs/convertimrdataoptions.h"
#include "convert/dialogs/convertrawimudataoptions.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/convert/exportfixture.h"
#include "udd/uddpacketlayout.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <memory>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace exportfixture;

// The test functions with a _data partner run once for each of its rows, and all of them write
// into one temporary folder. The recordings are therefore named after the row's format and item
// ids, so that no row picks up the files of another.
class TstConversionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void timeShiftDialogs_data();
    void timeShiftDialogs();
    void dmrPresets_data();
    void dmrPresets();
    void dmrChoices();
    void dmrCompatibleFiles_data();
    void dmrCompatibleFiles();

private:
    // A recording of one record: format 36, or user-defined data of the given item ids.
    QString recording(const QString &name, int format, const QByteArray &uddIds = QByteArray());
    QTemporaryDir m_dir;
};

void TstConversionDialogs::initTestCase()
{
    // A failure here keeps QTest from running the other tests, none of which could write its
    // recording.
    QVERIFY(m_dir.isValid());
}

// Writes the .bin and its parameter file through the fixture and gives the path of the .bin, or an
// empty text when writing failed. The record's values are all zero: the tests here depend on the
// format and the item ids, not on measured data.
QString TstConversionDialogs::recording(const QString &name, int format, const QByteArray &uddIds)
{
    PParam param;
    prepareParam(param, format);
    QByteArray record;
    // A user-defined record describes itself: a count byte, the ids, then the items' bytes. The
    // ids 01 60 61 give 03 01 60 61 and as many zeros as the layout asks for these three. The cast
    // to char makes the count a single byte in front of the ids.
    if (format == 46)
        record = char(uddIds.size()) + uddIds + QByteArray(UddPacketLayout::itemBytesOf(uddIds.constData(), int(uddIds.size())), '\0');
    else
        record = QByteArray(PParam::payloadSize(format), '\0');
    const QString base = m_dir.filePath(name);
    return writeRecording(base, param, {record}) ? base + ".bin" : QString();
}

void TstConversionDialogs::timeShiftDialogs_data()
{
    QTest::addColumn<bool>("imr");
    QTest::newRow("IMU") << false;
    QTest::newRow("IMR") << true;
}

// Both dialogs have the same time shift controls, so one test drives either of them through
// QDialog and goes back to the real type only for options(). The path is just a name here: the
// test writes no recording under it, and the title is expected to be its last part.
void TstConversionDialogs::timeShiftDialogs()
{
    QFETCH(bool, imr);
    const QString file = m_dir.filePath("TELV-2026-12-14-10-00-00.bin");
    // The casts give both branches one pointer type; without them the conditional expression does
    // not compile, as neither dialog class converts to the other.
    std::unique_ptr<QDialog> dialog(imr ? static_cast<QDialog *>(new ConvertIMRDataOptions(file))
                                        : static_cast<QDialog *>(new ConvertRawIMUDataOptions(file)));
    QCOMPARE(dialog->windowTitle(), QString("TELV-2026-12-14-10-00-00.bin"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog->minimumWidth(), 260);
    auto *label = dialog->findChild<QLabel *>("gpsTimeShift_LB");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("GPS Time Shift (ms)"));
    auto *spin = dialog->findChild<QDoubleSpinBox *>("gpsTimeShift_DSB");
    QVERIFY(spin);
    QCOMPARE(spin->decimals(), 1);
    QCOMPARE(spin->minimum(), -100.0);
    QCOMPARE(spin->maximum(), 100.0);
    QCOMPARE(spin->singleStep(), 0.1);
    QCOMPARE(spin->value(), 0.0);
    auto *box = dialog->findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(box);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok);
    QVERIFY(box->centerButtons());

    // Typed in: a value beyond the range is not taken; steps of 0.1.
    dialog->show();
    // Selecting everything first makes the typed text replace the old value, and interpretText
    // turns it into the value without waiting for Enter or a change of focus. How much of "-150"
    // the box keeps is left open; only the lower bound is checked.
    spin->selectAll();
    QTest::keyClicks(spin, "-150");
    spin->interpretText();
    QVERIFY(spin->value() >= -100.0);
    spin->selectAll();
    QTest::keyClicks(spin, "-100");
    spin->interpretText();
    QCOMPARE(spin->value(), -100.0);
    // One step up from the minimum: -100 + 0.1 = -99.9. This is also the value that options() must
    // hand back after OK.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), -99.9);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The cast follows the same flag that chose the class above, so it matches the object that was
    // made.
    const double shift = imr ? static_cast<ConvertIMRDataOptions *>(dialog.get())->options().gpsTimeShiftMs
                             : static_cast<ConvertRawIMUDataOptions *>(dialog.get())->options().gpsTimeShiftMs;
    QCOMPARE(shift, -99.9);
    // Nothing in this test sets these fields, so they are what the dialog fills in by itself.
    if (imr) {
        const P_IMR_ConversionOptions o = static_cast<ConvertIMRDataOptions *>(dialog.get())->options();
        QCOMPARE(o.gyroScaleFactor, 0.0001);
        QCOMPARE(o.accelScaleFactor, 0.0001);
        QCOMPARE(int(o.leverArmValid), 0);
        QCOMPARE(o.rotationSwitch, 0);
    }

    // Escape closes it without OK.
    dialog->show();
    // The result was Accepted until now, so Rejected can only come from this key and not from a
    // new dialog's initial 0.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

// In these rows item 60 is the odometer and 61 the air speed. With both present distance is preset
// and speed can still be chosen; with only one, its button is checked and the other disabled; with
// neither, no button is checked and none disabled. Low resolution is preset for format 36 alone.
void TstConversionDialogs::dmrPresets_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<QString>("checked");   // D distance, S speed, L low
    QTest::addColumn<QString>("disabled");
    QTest::newRow("36") << 36 << QByteArray() << "DL" << "";
    QTest::newRow("46 odometer and air speed") << 46 << QByteArray::fromHex("016061") << "D" << "";
    QTest::newRow("46 odometer") << 46 << QByteArray::fromHex("0160") << "D" << "S";
    QTest::newRow("46 air speed") << 46 << QByteArray::fromHex("0161") << "S" << "D";
    QTest::newRow("46 neither") << 46 << QByteArray::fromHex("012022") << "" << "";
    QTest::newRow("13 not read") << 13 << QByteArray() << "" << "";
}

void TstConversionDialogs::dmrPresets()
{
    QFETCH(int, format);
    QFETCH(QByteArray, ids);
    QFETCH(QString, checked);
    QFETCH(QString, disabled);
    const QString file = recording(QStringLiteral("presets-%1-%2").arg(format).arg(QString(ids.toHex())), format, ids);
    QVERIFY(!file.isEmpty());
    ConvertDMRDataOptions dialog(file);
    QCOMPARE(dialog.windowTitle(), QFileInfo(file).fileName());
    // Format 13 is the row whose presets cannot be read; the dialog still opens, with nothing
    // checked and nothing disabled.
    QCOMPARE(dialog.presetsRead(), format != 13);
    auto *distance = dialog.findChild<QRadioButton *>("measurementTypeDistance_RB");
    auto *speed = dialog.findChild<QRadioButton *>("measurementTypeSpeed_RB");
    auto *low = dialog.findChild<QRadioButton *>("measurementResolutionLow_RB");
    auto *high = dialog.findChild<QRadioButton *>("measurementResolutionHight_RB");
    QVERIFY(distance && speed && low && high);
    // The letters are a set: "DL" expects distance and low checked and speed not, and an empty
    // text expects no button checked.
    QCOMPARE(distance->isChecked(), checked.contains('D'));
    QCOMPARE(speed->isChecked(), checked.contains('S'));
    QCOMPARE(low->isChecked(), checked.contains('L'));
    QVERIFY(!high->isChecked());
    QCOMPARE(distance->isEnabled(), !disabled.contains('D'));
    QCOMPARE(speed->isEnabled(), !disabled.contains('S'));
    const P_DMR_ConversionOptions o = dialog.options();
    // The options have a value even where no button is checked: the type falls back to 1, as for
    // distance, and the resolution to 1. For "46 neither" that gives 1 and 1 from four unchecked
    // buttons.
    QCOMPARE(o.measurementType, checked.contains('S') ? 2 : 1);
    QCOMPARE(o.measurementResolution, 1);
    QCOMPARE(o.word12, 1);
    QCOMPARE(int(o.word16), 1);
    QCOMPARE(o.word20, 2);
    QCOMPARE(o.word22, 1);
    QCOMPARE(o.value24, 0.0);
    QCOMPARE(int(o.gpsWeek), 0xFFFF);
}

void TstConversionDialogs::dmrChoices()
{
    // The recording has both 60 and 61, because click() does nothing on a disabled button and the
    // switch to speed needs that button enabled.
    const QString file = recording("choices", 46, QByteArray::fromHex("016061"));
    ConvertDMRDataOptions dialog(file);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = dialog.findChild<QGroupBox *>("measurementType_GB");
    QVERIFY(box);
    QCOMPARE(box->title(), QString("Measurement type "));
    dialog.findChild<QRadioButton *>("measurementTypeSpeed_RB")->click();
    dialog.findChild<QRadioButton *>("measurementResolutionHight_RB")->click();
    // Distance was the preset; choosing speed must clear it, as the two exclude each other.
    QVERIFY(!dialog.findChild<QRadioButton *>("measurementTypeDistance_RB")->isChecked());
    auto *spin = dialog.findChild<QDoubleSpinBox *>("gpsTimeShift_DSB");
    QCOMPARE(spin->decimals(), 1);
    QCOMPARE(spin->minimum(), -100.0);
    QCOMPARE(spin->maximum(), 100.0);
    QCOMPARE(spin->singleStep(), 0.1);
    // 12.3 fits the box's one decimal, so it is not rounded and must come back unchanged in the
    // options.
    spin->setValue(12.3);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const P_DMR_ConversionOptions o = dialog.options();
    QCOMPARE(o.measurementType, 2);
    QCOMPARE(o.measurementResolution, 2);
    QCOMPARE(o.gpsTimeShiftMs, 12.3);
}

// The compatible user-defined rows pair a time item, 02 or 03, with one of 60 and 61. Leaving out
// either half makes the file incompatible: 60 and 61 without a time, or 01 20 22 without a
// measurement.
void TstConversionDialogs::dmrCompatibleFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<bool>("compatible");
    QTest::newRow("36") << 36 << QByteArray() << true;
    QTest::newRow("46 time and odometer") << 46 << QByteArray::fromHex("0260") << true;
    QTest::newRow("46 IMU time and air speed") << 46 << QByteArray::fromHex("0361") << true;
    QTest::newRow("46 no time") << 46 << QByteArray::fromHex("6061") << false;
    QTest::newRow("46 neither odometer nor air speed") << 46 << QByteArray::fromHex("012022") << false;
    QTest::newRow("13") << 13 << QByteArray() << false;
}

void TstConversionDialogs::dmrCompatibleFiles()
{
    QFETCH(int, format);
    QFETCH(QByteArray, ids);
    QFETCH(bool, compatible);
    const QString file = recording(QStringLiteral("compatible-%1-%2").arg(format).arg(QString(ids.toHex())), format, ids);
    QCOMPARE(ConvertDMRDataOptions::isCompatibleFile(file, kProgramType), compatible);
    if (compatible) {
        // A compatible recording must stop being so once its parameter file is gone, with the .bin
        // itself untouched. The path is copied first because replace changes the string it is
        // called on.
        QVERIFY(QFile::remove(QString(file).replace(".bin", ".prm")));
        QVERIFY(!ConvertDMRDataOptions::isCompatibleFile(file, kProgramType));
    }
}

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstConversionDialogs)
#include "tst_conversiondialogs.moc"
