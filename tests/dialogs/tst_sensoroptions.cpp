// The correction, sensors, magnetometer calibration and motion options dialogs on a record:
// OK stores exactly what the operator changed (and what a visible chooser left untouched stores
// by its own rule, such as range code 0 shown and stored as the last ranges), Cancel nothing;
// what each program type keeps; the editors' limits; the mirrored thresholds; and the sensors
// dialog's derived calibration values, refused where the block could not take them.

#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionscorrection.h"
#include "dialogs/optionsmagclb.h"
#include "dialogs/optionsmagneticdisturbance.h"
#include "dialogs/optionsmultimodes.h"
#include "dialogs/optionsrollingcompensation.h"
#include "dialogs/optionssensors.h"
#include "dialogs/optionsshotshockdetection.h"
#include "dialogs/optionsvrsensor.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/testdevice/testdeviceengine.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include <map>
#include <memory>
#include <utility>

namespace {

// It still fits the one-byte program type, so the dialogs read it back as 255 and must take their
// path for an unknown type.
constexpr int kOther = 0xFF; // a program-type byte outside the ten editions

// These names are keys in three places: makeDialog's branches, the row tags and the table map of
// everyRowHasItsWidget. A new dialog needs an entry in each; a name absent from that map yields an
// empty list there, and the loop over it would check nothing.
const QStringList kDialogs{"correction", "sensors",  "magclb",       "magdisturbance",
                           "multimodes", "rolling",  "shotshock",    "vr"};
// Eleven types, so crossed with the eight dialogs they make 88 rows in acceptedUnchanged and as
// many in the test that reuses its data.
const int kTypes[] = {ptIMU, ptINS, ptBrevant, ptWS, ptTELV, ptSolvane, ptMRU, ptPelmar, ptTessary, ptOndrel, kOther};

// The dialog works on the caller's record through the pointer, so the tests declare the record
// before the dialog and it is destroyed after it. A name without a branch gives a null pointer,
// which the callers use without a check.
std::unique_ptr<QDialog> makeDialog(const QString &name, PParam *p)
{
    if (name == "correction") return std::make_unique<OptionsCorrection>(p);
    if (name == "sensors") return std::make_unique<OptionsSensors>(p);
    if (name == "magclb") return std::make_unique<OptionsMagClb>(p);
    if (name == "magdisturbance") return std::make_unique<OptionsMagneticDisturbance>(p);
    if (name == "multimodes") return std::make_unique<OptionsMultimodes>(p);
    if (name == "rolling") return std::make_unique<OptionsRollingCompensation>(p);
    if (name == "shotshock") return std::make_unique<OptionsShotShockDetection>(p);
    if (name == "vr") return std::make_unique<OptionsVrSensor>(p);
    return nullptr;
}

// One dialog of each kind on a TELV record of zeros, for the cases that only read what such a
// dialog shows (its editors' limits, its widgets): building it is what costs, not the reading.
struct SharedDialog
{
    // Declared before the dialog, which points at it, so that the dialog is destroyed first.
    PParam record;
    std::unique_ptr<QDialog> dialog;
};
// A std::map leaves its elements where they are when others are added, so the pointer to the
// record held by a dialog stays valid as further names come in. A container that moves its
// elements would break that.
std::map<QString, SharedDialog> g_shared;

// Builds the dialog at the first request for a name and returns the same one afterwards. Rows
// share it, so a caller may read widgets but must not enter values or accept: a later row would
// see the change.
QDialog *sharedTelvDialog(const QString &name)
{
    SharedDialog &s = g_shared[name];
    if (!s.dialog) {
        // The type has to be in the record before the dialog is built, because the constructor
        // already decides by it what to offer.
        s.record.setU8(ParamOffset::programType, ptTELV);
        s.dialog = makeDialog(name, &s.record);
    }
    return s.dialog.get();
}

// The value is the one the field stores, not the one an editor shows: -1500 for a time stamp
// correction shown as -1.5. An unknown name fails the test through QVERIFY2, which returns from
// this helper only, so the calling test runs on.
void setField(PParam &p, const QString &name, double value)
{
    // "name" or "name[element]"
    const int bracket = name.indexOf('[');
    const QByteArray field = (bracket < 0 ? name : name.left(bracket)).toLatin1();
    // For "ro_tp[2]" the bracket is at 5: the name is the first five characters, mid(6) gives
    // "2]", and dropping the last character leaves "2". A name without a bracket means element 0.
    const int element = bracket < 0 ? 0 : name.mid(bracket + 1).chopped(1).toInt();
    const ParamField *f = PParam::blockField(field.constData());
    QVERIFY2(f, field.constData());
    p.setFieldValue(*f, element, value);
}

// Parses the name as setField does. The field must exist, since the lookup is dereferenced at
// once: QVERIFY2 can't be used in a function that returns a value.
double fieldOf(const PParam &p, const QString &name)
{
    const int bracket = name.indexOf('[');
    const QByteArray field = (bracket < 0 ? name : name.left(bracket)).toLatin1();
    const int element = bracket < 0 ? 0 : name.mid(bracket + 1).chopped(1).toInt();
    return p.fieldValue(*PParam::blockField(field.constData()), element);
}

// "a=1;b[2]=-3"
void setFields(PParam &p, const QString &list)
{
    // Items are applied from left to right, so a later one wins for the same field. An empty list
    // sets nothing, but an item must hold an equals sign, as the part after it is read unchecked.
    for (const QString &item : list.split(';', Qt::SkipEmptyParts)) {
        const QStringList kv = item.split('=');
        setField(p, kv.at(0), kv.at(1).toDouble());
    }
}

// Any bytes, the same for a seed: what a file or a device may hold.
void fillRandom(PParam &p, quint32 seed)
{
    // The steps below are an xorshift, which would stay at zero forever if it started there. The
    // added 1 gives seed 0 a starting state of 1.
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < int(sizeof(P_ParamImage)); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Overwrites the whole image, the program type included, so callers must set the type and
        // valid codes after this and not before.
        reinterpret_cast<char *>(&p.image)[i] = char(x >> 24);
    }
}

// As the record holds it: single precision.
PMatrix matrix(float a, float b, float c)
{
    // The small off-diagonal elements differ between mirrored places, 0.01 against 0.015 for
    // example, so a matrix written with rows and columns exchanged would not compare equal. The
    // diagonals passed in are large beside them, which keeps the matrix invertible.
    const float v[9] = {a, 0.01f, -0.02f, 0.015f, b, 0.005f, -0.01f, 0.02f, c};
    return PMatrix(3, 3, v);
}

// Valid values for every chooser the dialog shows to that type; the rest stays random. The
// sensors record's derived values are made through the matrix setters, as a device's are.
void makeValid(PParam &p, const QString &dialog, int type)
{
    // Dialogs without a branch below get the type alone. acceptedUnchanged runs them on otherwise
    // random bytes and still expects nothing to change.
    p.setU8(ParamOffset::programType, quint8(type));
    if (dialog == "correction") {
        // An OK without edits can only keep a code the chooser has an entry for. A random cor_H of
        // 7 would check no button and come back as 0, which acceptedUnchanged would report as a
        // change.
        setFields(p, "cor_H=3;cor_A=4;Estimator=1;A_abs=1;KF_H_meas=2;OSTREL1_data=1;Heave_var=1;MotionType=2");
    } else if (dialog == "sensors") {
        // sensorsSet packs two codes in one byte, gyro in the high half and accelerometer in the
        // low half. 37 is 0x25: gyro code 2, accelerometer code 5.
        setFields(p, "ThermoCompType=1;sensorsSet=37;Accel_var=1;Mag_var=4;Gyro_Bandwidth=4;Sensors_output_var=2;"
                     "IMU_type=1;ProcPCB_type=1;IMUP_LPF_frq=2;Algorithm_type=1");
        // The setters also write the values the block derives from a matrix, so matrix and block
        // agree. Writing the elements as plain fields would leave the random derived values beside
        // them.
        p.setGyroMatrix(matrix(1.1, 0.9, 1.05));
        p.setAccelMatrix(matrix(0.98, 1.02, 1.01));
        p.setMagMatrix(matrix(1.2, 0.8, 1.0));
    } else if (dialog == "magclb") {
        setFields(p, "InitClbType=1;Mag_auto_clb=2");
    }
}

// A TELV record of one of the kinds whose gyro scale factors N_c are no usable matrix (zeros):
// "fresh", the "test device" block, a block whose gyro scale is infinite ("derived no
// numbers"); or "usable", a record made through the matrix setters.
void setUpRecord(PParam &p, const QString &record)
{
    // Loading a block goes through setDeviceBlock, so the matrices come from what the block holds.
    // defaultBlock must supply at least kDeviceBlockSize bytes for the copy.
    if (record == "test device") {
        P_DeviceBlock block;
        const QByteArray bytes = TestDeviceEngine::defaultBlock();
        memcpy(block.bytes, bytes.constData(), kDeviceBlockSize);
        p.setDeviceBlock(block);
    } else if (record == "derived no numbers") {
        // A gyro scale of +inf, as files saved by an old matrix setter hold, after another
        // device's block.
        makeValid(p, "sensors", ptTELV);
        // Starts as a copy of the valid record, so what is spoiled below is confined to the gyro
        // values and the accelerometer matrix stays usable. matricesLeftAloneKeepTheBlock relies
        // on that when it expects no tooltip on Q_c_11.
        PParam other;
        other.image = p.image;
        other.setF32(ParamOffset::R_cm0, std::numeric_limits<float>::infinity());
        other.setF32(ParamOffset::R_cp + 4, 0.2f);
        p.setDeviceBlock(other.deviceBlock());
    } else if (record == "usable") {
        makeValid(p, "sensors", ptTELV);
    }
    // Set last, so the type is TELV whichever branch ran. "fresh" matches none of them and gets
    // nothing but this byte.
    p.setU8(ParamOffset::programType, ptTELV);
}

// Gives a widget's state as the text used in the test rows. Check boxes and radio buttons both
// come through QAbstractButton. A widget of another kind gives "?", which no row expects, so the
// comparison fails instead of passing unnoticed.
QString shownText(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    // Formats the number itself and not the editor's text, so decimals padded with zeros and a
    // unit suffix stay out: a row says "-2.5" whatever the editor displays.
    if (auto *d = qobject_cast<const QDoubleSpinBox *>(w))
        return QString::number(d->value());
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked() ? "on" : "off";
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->isChecked() ? "on" : "off";
    return "?";
}

// Sets the value through the widget's own setter, so its limits and signals apply as they do for
// typed input: 400 in an editor that ends at 327.67 becomes 327.67. Checking one button of an
// exclusive group also unchecks the others.
void enter(QWidget *w, const QString &text)
{
    // A text the list doesn't have gives index -1, which leaves the box with no selection.
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(c->findText(text));
    else if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
        d->setValue(text.toDouble());
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(text.toInt());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(text == "on");
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setChecked(text == "on");
}

// This QByteArray constructor copies the bytes, so a result kept as "before" doesn't follow later
// changes of the record.
QByteArray imageOf(const PParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(&p.image), int(sizeof(P_ParamImage)));
}

// The first differing offset, for a readable failure.
QByteArray firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Both arrays must have the same length, as two images do: the loop runs over the first and
    // reads the second at the same offset.
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return QStringLiteral("offset %1: %2 -> %3").arg(i).arg(quint8(a.at(i))).arg(quint8(b.at(i))).toLatin1();
    return "none";
}

} // namespace

// One m_prompts serves the whole run, so its boxes pile up from row to row. A test that compares
// the messages in it clears them first.
class TstSensorOptions : public QObject
{
    Q_OBJECT

    // A refused OK tells it in a box, which must not wait for a person.
    appfixture::FakePrompts m_prompts;

private slots:
    void cleanupTestCase();
    void acceptedUnchanged_data();
    void acceptedUnchanged();
    void anyBytesLoadAndCancelChangesNothing_data();
    void anyBytesLoadAndCancelChangesNothing();
    void fields_data();
    void fields();
    void editorLimits_data();
    void editorLimits();
    void availability_data();
    void availability();
    void mirroredThresholds_data();
    void mirroredThresholds();
    void sensorsDeriveFromTheMatrices_data();
    void sensorsDeriveFromTheMatrices();
    void unusableScaleMatrixRefusedAtOk_data();
    void unusableScaleMatrixRefusedAtOk();
    void hiddenUnusableMatrixKeepsTheBlock();
    void matricesLeftAloneKeepTheBlock_data();
    void matricesLeftAloneKeepTheBlock();
    void changedBcNeedsAUsableNc_data();
    void changedBcNeedsAUsableNc();
    void refusalWithoutOkIsSaid();
    void everyRowHasItsWidget_data();
    void everyRowHasItsWidget();
};

// The shared dialogs are widgets and must be destroyed while the QApplication still exists. Left
// in the global map, they would be destroyed after main has returned.
void TstSensorOptions::cleanupTestCase()
{
    g_shared.clear();
}

void TstSensorOptions::acceptedUnchanged_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("type");
    for (const QString &d : kDialogs)
        for (int type : kTypes)
            QTest::addRow("%s type %d", qPrintable(d), type) << d << type;
}

// An OK without edits must give back the whole image bit for bit, random bytes that the dialog
// doesn't show included. A field written back rounded, clamped or from a hidden widget's default
// would show up here.
void TstSensorOptions::acceptedUnchanged()
{
    QFETCH(QString, dialog);
    QFETCH(int, type);
    PParam p;
    // The seed varies with the type and the length of the name but is the same on each run: type
    // 255 with "vr" gives 255 * 7 + 2 = 1787.
    fillRandom(p, quint32(type) * 7 + quint32(dialog.size()));
    makeValid(p, dialog, type);
    const QByteArray before = imageOf(p);
    auto d = makeDialog(dialog, &p);
    QCOMPARE(imageOf(p), before); // loading writes nothing
    d->accept();
    QVERIFY2(imageOf(p) == before, firstDifference(before, imageOf(p)).constData());
}

void TstSensorOptions::anyBytesLoadAndCancelChangesNothing_data()
{
    acceptedUnchanged_data();
}

// Unlike acceptedUnchanged it leaves the random codes as they are, so choosers meet values they
// have no entry for. Only Cancel is compared with the old image. OK may rewrite such codes, so the
// test asks no more of it than that it returns.
void TstSensorOptions::anyBytesLoadAndCancelChangesNothing()
{
    QFETCH(QString, dialog);
    QFETCH(int, type);
    for (quint32 seed : {1u, 2u, 3u}) {
        PParam p;
        fillRandom(p, seed * 1000 + quint32(type));
        // Must follow fillRandom, which has just overwritten the type byte. The type also shifts
        // the seed: seed 2 with type 255 fills from 2255.
        p.setU8(ParamOffset::programType, quint8(type));
        const QByteArray before = imageOf(p);
        auto d = makeDialog(dialog, &p);
        d->reject();
        QVERIFY2(imageOf(p) == before, firstDifference(before, imageOf(p)).constData());
        // And OK on the same bytes finishes, whatever they hold: Cancel left the dialog's
        // widgets as it loaded them from these bytes.
        d->accept();
    }
}

// "stored" and "expected" are in the field's own units, "shown" and "entered" in the editor's, so
// a row fixes the scale both ways: -1500 in the field is -1.5 in the editor. An empty "shown"
// skips the check of the display. "expected" lists the fields worth checking, including some that
// must stay.
void TstSensorOptions::fields_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");  // fields set before the dialog opens
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("entered"); // empty: left alone
    QTest::addColumn<QString>("expected"); // fields after OK

    // Correction options.
    QTest::newRow("time stamp correction -1.5") << "correction" << int(ptTELV) << "Time_stamp_corr=-1500"
                                                << "timeStampCorr_DSB" << "-1.5" << "" << "Time_stamp_corr=-1500";
    QTest::newRow("time stamp correction entered") << "correction" << kOther << "Time_stamp_corr=0"
                                                   << "timeStampCorr_DSB" << "0" << "-0.25" << "Time_stamp_corr=-250";
    QTest::newRow("target position -2.5 m") << "correction" << int(ptTELV) << "ro_tp[0]=-250"
                                            << "targetPosRightSB" << "-2.5" << "" << "ro_tp[0]=-250";
    QTest::newRow("target position entered, halves") << "correction" << int(ptTELV) << "ro_tp[2]=0"
                                                     << "targetPosUpSB" << "0" << "-2.35" << "ro_tp[2]=-235";
    // While the new field is 0 the editor takes the old byte, 120. An OK without an edit must not
    // move that value into the new field.
    QTest::newRow("maximum INS time from the old byte")
        << "correction" << int(ptINS) << "t_INS_max_new=0;t_INS_max=120" << "T_Ins_Max_SB" << "120" << ""
        << "t_INS_max_new=0;t_INS_max=120";
    // An edit writes both fields. 300 doesn't fit the old byte, which takes its maximum of 255
    // while the new field holds the full value.
    QTest::newRow("maximum INS time 300") << "correction" << int(ptINS) << "t_INS_max_new=0;t_INS_max=120"
                                          << "T_Ins_Max_SB" << "120" << "300" << "t_INS_max_new=300;t_INS_max=255";
    // Code 5 stands for the constant correction with the estimator on. The dialog shows it as the
    // constant type, and OK stores the two parts separately: cor_H 1 and Estimator 1.
    QTest::newRow("CE horizon: constant, estimator on")
        << "correction" << int(ptTELV) << "cor_H=5;cor_A=0;Estimator=0" << "cor_GConstant" << "on" << ""
        << "cor_H=1;Estimator=1;cor_A=0";
    // The same code on a type without that tab. The button is still loaded, but a page that isn't
    // offered writes nothing, so 5 is not split.
    QTest::newRow("CE kept where the tab is gone") << "correction" << int(ptIMU) << "cor_H=5;Estimator=0"
                                                   << "cor_GConstant" << "on" << "" << "cor_H=5;Estimator=0";
    // Each correction type code loads its own button of either page, and accepting keeps it.
    const char *const typeButtons[] = {"Proportional", "Constant", "Mixed", "PI", "OFK"};
    // The position in typeButtons is the stored code. Five codes on two pages give ten rows, and a
    // button's name is the page's prefix plus the type: code 3 is cor_GPI on the horizon page and
    // cor_API on the azimuth page.
    for (int code = 0; code < 5; ++code) {
        for (const auto &page : {std::pair<const char *, const char *>{"cor_H", "cor_G"}, {"cor_A", "cor_A"}}) {
            const QString field = QStringLiteral("%1=%2").arg(QLatin1String(page.first)).arg(code);
            QTest::addRow("%s %d loads %s", page.first, code, typeButtons[code])
                << "correction" << int(ptTELV) << field + ";Estimator=0"
                << QString::fromLatin1(page.second) + QLatin1String(typeButtons[code]) << "on" << "" << field;
        }
    }
    // With no button checked there is no code to read back, so OK stores 0 even though nothing was
    // touched.
    QTest::newRow("cor_H 7 checks no type") << "correction" << int(ptTELV) << "cor_H=7;Estimator=0"
                                            << "cor_GProportional" << "off" << "" << "cor_H=0";
    QTest::newRow("cut on horizon acceleration") << "correction" << int(ptTELV) << "A_abs=0" << "A_absHorizon"
                                                 << "on" << "" << "A_abs=0";
    QTest::newRow("cut on absolute acceleration") << "correction" << int(ptTELV) << "A_abs=1" << "A_absAbsolute"
                                                  << "on" << "" << "A_abs=1";
    QTest::newRow("cut on absolute chosen") << "correction" << int(ptTELV) << "A_abs=0" << "A_absAbsolute" << "off"
                                            << "on" << "A_abs=1";
    QTest::newRow("cut variant 3 checks neither") << "correction" << int(ptTELV) << "A_abs=3" << "A_absHorizon"
                                                  << "off" << "" << "A_abs=0";
    QTest::newRow("azimuth PI chosen") << "correction" << int(ptTELV) << "cor_A=0" << "cor_API" << "off" << "on"
                                       << "cor_A=3";
    // The Tessary page has its own box for the heading source, with its own object name, bound to
    // the same field as the box of the main page.
    QTest::newRow("Tessary: Dual GNSS stores 3") << "correction" << int(ptTessary) << "KF_H_meas=0"
                                                 << "headingCorrectionType_CB_Tessary" << "Magnetometers"
                                                 << "Dual GNSS" << "KF_H_meas=3";
    // Code 3 has no entry for Brevant, so the box shows its first source and OK stores that
    // source's 0. Use_mags stays 0 here: magnetometers shown in place of an unknown code don't
    // force it on, as a stored 0 does for INS two rows below.
    QTest::newRow("Brevant: Dual GNSS is not offered") << "correction" << int(ptBrevant) << "KF_H_meas=3;Use_mags=0"
                                                       << "headingCorrectionType_CB" << "Magnetometers" << ""
                                                       << "KF_H_meas=0;Use_mags=0";
    QTest::newRow("Brevant: the unknown source leaves Use_mags free")
        << "correction" << int(ptBrevant) << "KF_H_meas=3;Use_mags=0" << "Use_mags_ChB" << "off" << ""
        << "Use_mags=0";
    QTest::newRow("magnetometers force Use_mags") << "correction" << int(ptINS) << "KF_H_meas=0;Use_mags=0"
                                                  << "Use_mags_ChB" << "on" << "" << "Use_mags=1";
    QTest::newRow("inertial heading") << "correction" << int(ptINS) << "KF_H_meas=0" << "headingCorrectionType_CB"
                                      << "Magnetometers" << "Inertial" << "KF_H_meas=5";
    // The integer editor drops the fraction, so 12.7 shows as 12 and not as 13. Entering 13 is
    // therefore a real change and reaches the field.
    QTest::newRow("T_est shown cut") << "correction" << int(ptTELV) << "T_est=12.7" << "T_est" << "12" << "13"
                                     << "T_est=13";
    QTest::newRow("motion type 9 shows Custom") << "correction" << int(ptTELV) << "MotionType=9" << "motionType_CB"
                                                << "Custom" << "Marine" << "MotionType=1";
    QTest::newRow("heave variant 9 shows Autonomous") << "correction" << int(ptWS) << "Heave_var=9"
                                                      << "heaveVariant_CB" << "Autonomous" << ""
                                                      << "Heave_var=0";
    // The byte holds hundredths, so 2.55 is the largest value it can take: 255.
    QTest::newRow("BIff in its byte") << "correction" << int(ptTELV) << "BIff=150" << "BIff" << "1.5" << "2.55"
                                      << "BIff=255";
    // The box has the opposite sense of the field: a stored 0 shows it on, and switching it off
    // stores 1.
    QTest::newRow("round time stamp inverted") << "correction" << int(ptINS) << "Time_stamp_round=0"
                                               << "roundTimeStamp_ChB" << "on" << "off" << "Time_stamp_round=1";
    QTest::newRow("dI_cut on the azimuth tab") << "correction" << int(ptTELV) << "dI_cut=1234" << "dI_cut"
                                               << "1.234" << "" << "dI_cut=1234";

    // Sensors options.
    QTest::newRow("ranges 0: the largest") << "sensors" << int(ptTELV) << "sensorsSet=0" << "gyroSensorSet"
                                           << "Gyro 2000 deg/s" << "" << "sensorsSet=150";
    // 163 is 0xA3. Gyro code 10 has no entry, so the box has no selection and the high half is
    // stored as 0, while the accelerometer's 3 in the low half survives: 0x03. "shown" is empty,
    // so the missing selection itself isn't compared.
    QTest::newRow("gyro code without an item") << "sensors" << int(ptTELV) << "sensorsSet=163" << "gyroSensorSet"
                                               << "" << "" << "sensorsSet=3";
    // 17 is 0x11. Only the accelerometer's half changes, to 6, and the gyro's half must come
    // through the OK untouched: 0x16 is 22.
    QTest::newRow("accelerometer range entered") << "sensors" << int(ptTELV) << "sensorsSet=17" << "accSensorSet"
                                                 << "Accel 2G" << "Accel 40G" << "sensorsSet=22";
    // Together with the two rows that follow: code 0 reads as 50 Hz and is stored under that
    // entry's own code 3, while a code without an entry, such as 9, reads as "No" and is stored as
    // 255.
    QTest::newRow("gyro bandwidth 0 is 50 Hz") << "sensors" << int(ptTELV) << "Gyro_Bandwidth=0;Algorithm_type=1"
                                               << "gyroBandWidth_CB" << "50 Hz" << "" << "Gyro_Bandwidth=3";
    QTest::newRow("gyro bandwidth 255 is No") << "sensors" << int(ptTELV) << "Gyro_Bandwidth=255;Algorithm_type=1"
                                              << "gyroBandWidth_CB" << "No" << "" << "Gyro_Bandwidth=255";
    QTest::newRow("gyro bandwidth 9 is No") << "sensors" << int(ptTELV) << "Gyro_Bandwidth=9;Algorithm_type=1"
                                            << "gyroBandWidth_CB" << "No" << "" << "Gyro_Bandwidth=255";
    QTest::newRow("gyro bandwidth entered") << "sensors" << int(ptTELV) << "Gyro_Bandwidth=1;Algorithm_type=1"
                                            << "gyroBandWidth_CB" << "10 Hz" << "200 Hz" << "Gyro_Bandwidth=6";
    // Position and code part ways in this list: the entry at position 3 carries code 4. Storing
    // the position would turn a 4 into a 3, which the next row shows to be a code without an
    // entry.
    QTest::newRow("Brask10 at position 3 stores 4") << "sensors" << int(ptTELV) << "Mag_var=4"
                                                    << "magSensorVariant" << "Brask10" << "" << "Mag_var=4";
    QTest::newRow("magnetometer type 3") << "sensors" << int(ptTELV) << "Mag_var=3" << "magSensorVariant"
                                         << "IMU internal" << "" << "Mag_var=0";
    QTest::newRow("low-pass 200 is off") << "sensors" << int(ptTELV) << "IMUP_LPF_frq=200;Algorithm_type=5"
                                         << "imuplLPF_CB" << "Disabled" << "" << "IMUP_LPF_frq=255";
    QTest::newRow("low-pass entered") << "sensors" << int(ptIMU) << "IMUP_LPF_frq=255;Algorithm_type=5"
                                      << "imuplLPF_CB" << "Disabled" << "131 Hz" << "IMUP_LPF_frq=3";
    // The fallback differs between choosers: a board type out of range takes the last entry and is
    // stored as 2, whereas the IMU type of the next row takes the first and is stored as 0.
    QTest::newRow("board type 7 shows the last") << "sensors" << int(ptTELV) << "ProcPCB_type=7" << "pcbType_CB"
                                                 << "" << "" << "ProcPCB_type=2";
    QTest::newRow("IMU type 40 shows the first") << "sensors" << int(ptTELV) << "IMU_type=40" << "IMU_Type_CB"
                                                 << "Auto" << "" << "IMU_type=0";
    // Starts at one end of the signed 16-bit range and enters the other, so a sign or range slip
    // in either direction shows.
    QTest::newRow("nominal temperature at the int16 edge") << "sensors" << int(ptTELV) << "T_Nominal_1_8[7]=-32768"
                                                           << "T_Nominal_1_8_7" << "-32768" << "32767"
                                                           << "T_Nominal_1_8[7]=32767";
    QTest::newRow("polynomial thermo compensation") << "sensors" << int(ptTELV) << "ThermoCompType=0"
                                                    << "ThermoCompTypeP" << "off" << "on" << "ThermoCompType=1";
    // At a scale of 100 the entered value lies halfway between 1000 and 1001, and the upper one is
    // expected.
    QTest::newRow("input voltage threshold") << "sensors" << int(ptTELV) << "Volt1min=0" << "volt1min_DSB" << "0"
                                             << "10.005" << "Volt1min=1001";

    // Magnetometer calibration options.
    QTest::newRow("INS: previous auto calibration") << "magclb" << int(ptINS) << "InitClbType=4" << "InitClbType"
                                                    << "Previous Auto Clb" << "" << "InitClbType=4";
    // The list depends on the type: INS offers code 4 and keeps it, Solvane doesn't, so its box
    // falls back to the entry stored as 0.
    QTest::newRow("Solvane: previous auto is not offered") << "magclb" << int(ptSolvane) << "InitClbType=4"
                                                           << "InitClbType" << "Last TELV Clb" << ""
                                                           << "InitClbType=0";
    QTest::newRow("inclination threshold 12.3") << "magclb" << int(ptTELV) << "ClbInclinationThreshold=0"
                                                << "ClbInclinationThreshold" << "0" << "12.3"
                                                << "ClbInclinationThreshold=1230";
    // In doubles 0.29 * 100 comes out as 28.999999999999996. Cutting the fraction would store 28,
    // so the row demands rounding. The next row checks that a stored 29 survives being shown and
    // read back.
    QTest::newRow("STmc_ii 0.29 stores 29") << "magclb" << int(ptTELV) << "STmc_ii=0" << "STmc_ii_DSB" << "0"
                                            << "0.29" << "STmc_ii=29";
    QTest::newRow("STmc_ii 29 stays 29") << "magclb" << int(ptTELV) << "STmc_ii=29" << "STmc_ii_DSB" << "0.29"
                                         << "" << "STmc_ii=29";
    QTest::newRow("QTmc_ij 0.007 stores 7") << "magclb" << int(ptTELV) << "QTmc_ij=0" << "QTmc_ij_DSB" << "0"
                                            << "0.007" << "QTmc_ij=7";
    QTest::newRow("automatic calibration 2D") << "magclb" << int(ptBrevant) << "Mag_auto_clb=0" << "magAutoClb_CB"
                                              << "Disabled" << "2D" << "Mag_auto_clb=1";
    // The editor's limit does the work: 100000 is held to 65535 before it reaches the 16-bit
    // field, so it can't wrap round to 34464.
    QTest::newRow("SHt0 at the field's top") << "magclb" << int(ptTELV) << "SHt0=0" << "SHt0_SB" << "0"
                                             << "100000" << "SHt0=65535";

    // Magnetic disturbance, multimodes, swaying compensation.
    QTest::newRow("dI_cut 1.234") << "magdisturbance" << int(ptINS) << "dI_cut=1234" << "dI_cut" << "1.234" << ""
                                  << "dI_cut=1234";
    QTest::newRow("dI_cut entered") << "magdisturbance" << int(ptINS) << "dI_cut=0" << "dI_cut" << "0" << "0.5"
                                    << "dI_cut=500";
    QTest::newRow("pitch threshold -20") << "multimodes" << int(ptTELV) << "T_limit_minsw=-20" << "T_limit_minsw"
                                         << "-20" << "" << "T_limit_minsw=-20";
    // 65516 is what -20 looks like in an unsigned 16-bit field, 65536 - 20. The editor can show no
    // more than its limit of 90, so OK must tell an untouched editor from an edited one: the first
    // keeps 65516, the second stores what was entered.
    QTest::newRow("pitch threshold 65516 stays") << "multimodes" << int(ptTELV) << "T_limit_maxsw=65516"
                                                 << "T_limit_maxsw" << "90" << "" << "T_limit_maxsw=65516";
    QTest::newRow("pitch threshold entered") << "multimodes" << int(ptTELV) << "T_limit_maxsw=65516"
                                             << "T_limit_maxsw" << "90" << "45" << "T_limit_maxsw=45";
    // The same rule in another field: 200 is shown as 180, the editor's top, yet it isn't cut to
    // 180 by an OK that changed nothing.
    QTest::newRow("roll threshold 200 stays") << "multimodes" << int(ptTELV) << "G_limitsw=200" << "G_limitsw"
                                              << "180" << "" << "G_limitsw=200";
    QTest::newRow("roll threshold entered") << "multimodes" << int(ptTELV) << "G_limitsw=200" << "G_limitsw"
                                            << "180" << "100" << "G_limitsw=100";
    QTest::newRow("lever -1.5 m") << "rolling" << int(ptINS) << "ro[0]=-150" << "ro_0" << "-1.5" << ""
                                  << "ro[0]=-150";
    QTest::newRow("lever -2.35 m") << "rolling" << int(ptINS) << "ro[1]=0" << "ro_1" << "0" << "-2.35"
                                   << "ro[1]=-235";
    // 400 m is held to the editor's 327.67 m, which is 32767 hundredths, the top of the signed
    // field.
    QTest::newRow("lever beyond the field") << "rolling" << int(ptTELV) << "ro[2]=0" << "ro_2" << "0" << "400"
                                            << "ro[2]=32767";
    // Loading fills the hidden editor as well, hence the 2.5, but a hidden row isn't written. The
    // value belongs to another type's settings and has to survive.
    QTest::newRow("HP filter kept where hidden") << "rolling" << int(ptINS) << "T1aa=250" << "T1aa" << "2.5" << ""
                                                 << "T1aa=250";

    // Shot/shock detection and VR sensor.
    QTest::newRow("shot: weapon type 3") << "shotshock" << int(ptTELV) << "W_type=3" << "W_type" << "3" << ""
                                         << "W_type=3";
    QTest::newRow("shock count 200") << "shotshock" << int(ptTELV) << "count_shock_max=200" << "sbShockCountMax"
                                     << "200" << "" << "count_shock_max=200";
    QTest::newRow("angular acceleration at the field's top") << "shotshock" << int(ptTELV) << "dGyro_lim=0"
                                                              << "dDUS_lim" << "0" << "90000" << "dGyro_lim=65535";
    // W_type has more values than on and off. A 3 shows as off and must not be flattened to 0 by
    // an OK. In the next two rows a switch that is really moved stores 1 for on and 0 for off.
    QTest::newRow("VR: weapon type 3 kept") << "vr" << int(ptTELV) << "W_type=3" << "VROff" << "on" << ""
                                            << "W_type=3";
    QTest::newRow("VR: on") << "vr" << int(ptTELV) << "W_type=3" << "VROn" << "off" << "on" << "W_type=1";
    QTest::newRow("VR: off over on") << "vr" << int(ptTELV) << "W_type=1" << "VROff" << "off" << "on"
                                     << "W_type=0";
    QTest::newRow("VR: BIff 1.5 Hz") << "vr" << int(ptTELV) << "BIff=150" << "BIff" << "1.5" << ""
                                     << "BIff=150";
    QTest::newRow("VR: BIff beyond its byte") << "vr" << int(ptTELV) << "BIff=150" << "BIff" << "1.5" << "9"
                                              << "BIff=255";
}

// The order matters: type first, matrices next, then the row's own values, and only then the
// dialog, which reads them when it is built. After that the row checks the display, makes the
// edit, accepts, and reads the fields back from the record.
void TstSensorOptions::fields()
{
    QFETCH(QString, dialog);
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, widget);
    QFETCH(QString, shown);
    QFETCH(QString, entered);
    QFETCH(QString, expected);
    PParam p;
    p.setU8(ParamOffset::programType, quint8(type));
    // Gives the sensors rows usable scale matrices, so that an outcome depends on the field under
    // test and not on a matrix of zeros.
    if (dialog == "sensors") {
        p.setGyroMatrix(matrix(1, 1, 1));
        p.setAccelMatrix(matrix(1, 1, 1));
        p.setMagMatrix(matrix(1, 1, 1));
    }
    setFields(p, stored);
    auto d = makeDialog(dialog, &p);
    QWidget *w = d->findChild<QWidget *>(widget);
    // A misspelt widget name fails here instead of being dereferenced below.
    QVERIFY(w);
    if (!shown.isEmpty())
        QCOMPARE(shownText(w), shown);
    if (!entered.isEmpty())
        enter(w, entered);
    d->accept();
    // Empty parts aren't skipped in this split, so "expected" must name at least one field. A row
    // that changes nothing lists the value that has to stay.
    for (const QString &item : expected.split(';')) {
        const QStringList kv = item.split('=');
        QCOMPARE(fieldOf(p, kv.at(0)), kv.at(1).toDouble());
    }
}

// Most limits follow from the field's type divided by its scale: 255 hundredths give 2.55, and a
// signed 16-bit field in hundredths gives -327.68 to 327.67. Where the form sets narrower limits,
// as for the angles, those stay.
void TstSensorOptions::editorLimits_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("SHt0") << "magclb" << "SHt0_SB" << 0.0 << 65535.0;
    QTest::newRow("QHt0") << "magclb" << "QHt0_SB" << 0.0 << 65535.0;
    QTest::newRow("SErr") << "magclb" << "SErr_SB" << 0.0 << 65535.0;
    QTest::newRow("dGyro_lim") << "shotshock" << "dDUS_lim" << 0.0 << 65535.0;
    QTest::newRow("dMag_lim") << "shotshock" << "dMag_lim" << 0.0 << 65535.0;
    QTest::newRow("dMag2_lim") << "shotshock" << "dMag2_lim" << 0.0 << 65535.0;
    QTest::newRow("BIff, correction") << "correction" << "BIff" << 0.0 << 2.55;
    QTest::newRow("BIff, VR") << "vr" << "BIff" << 0.0 << 2.55;
    QTest::newRow("T1aa") << "rolling" << "T1aa" << 0.0 << 2.55;
    QTest::newRow("ro") << "rolling" << "ro_0" << -327.68 << 327.67;
    // Only the lower end changes with the field: this threshold starts at 0, while its counterpart
    // in the next row, stored signed, reaches down to -90.
    QTest::newRow("T_limit_maxsw") << "multimodes" << "T_limit_maxsw" << 0.0 << 90.0;
    QTest::newRow("T_limit_minsw keeps the form's") << "multimodes" << "T_limit_minsw" << -90.0 << 90.0;
    QTest::newRow("G_limitsw") << "multimodes" << "G_limitsw" << 0.0 << 180.0;
    QTest::newRow("T_Nominal_0") << "sensors" << "T_Nominal_0" << -32768.0 << 32767.0;
    QTest::newRow("T_Nominal_1_8_4") << "sensors" << "T_Nominal_1_8_4" << -32768.0 << 32767.0;
    QTest::newRow("shock count") << "shotshock" << "sbShockCountMax" << 0.0 << 255.0;
}

// Reads the shared dialogs only. QSpinBox and QDoubleSpinBox don't derive from one another, so
// both casts are tried. A widget that wasn't found fails both and ends in the QFAIL.
void TstSensorOptions::editorLimits()
{
    QFETCH(QString, dialog);
    QFETCH(QString, widget);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QWidget *w = sharedTelvDialog(dialog)->findChild<QWidget *>(widget);
    if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        QCOMPARE(s->minimum(), minimum);
        QCOMPARE(s->maximum(), maximum);
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        QCOMPARE(double(s->minimum()), minimum);
        QCOMPARE(double(s->maximum()), maximum);
    } else {
        QFAIL("no spin box");
    }
}

// "tabs" is the complete list of remaining tabs in order, while "shown" and "hidden" are samples
// of widgets on either side of each type's borders. An empty "tabWidget" or "page" skips that
// check, since some dialogs have neither.
void TstSensorOptions::availability_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tabWidget");
    QTest::addColumn<QStringList>("tabs"); // tab texts left
    QTest::addColumn<QString>("page");     // the settings page left current ("" none checked)
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    const QString c = "optionsCorrectionTabs";
    const QStringList allCorrection{"Horizon correction", "Azimuth correction", "Kalman filter", "Settings",
                                    "Estimator",          "Heave calculation",  "IMU tilt algorithm"};
    QTest::newRow("correction TELV") << "correction" << int(ptTELV) << c << allCorrection << "main"
                                     << QStringList{"MultiTypeTitle", "timeStampCorr_DSB", "waveSensorMode_ChB"}
                                     << QStringList{};
    QTest::newRow("correction IMU") << "correction" << int(ptIMU) << c << QStringList{"IMU tilt algorithm"} << ""
                                    << QStringList{"ZUPT_IMU_P_ChB"} << QStringList{"kG", "T_Ins_Max_SB"};
    QTest::newRow("correction INS") << "correction" << int(ptINS) << c << QStringList{"Settings"} << "main"
                                    << QStringList{"T_Ins_Max_SB", "freezeOrientation_ChB", "ZuptOptions_GB",
                                                   "roundTimeStamp_ChB"}
                                    << QStringList{"MultiTypeTitle", "timeStampCorr_DSB", "kG"};
    QTest::newRow("correction Brevant") << "correction" << int(ptBrevant) << c << QStringList{"Settings"} << "main"
                                        << QStringList{"ZuptOptions_GB", "headingCorrection_GB"}
                                        << QStringList{"freezeOrientation_ChB", "stopOnFailure_ChB"};
    QTest::newRow("correction Tessary") << "correction" << int(ptTessary) << c << QStringList{"Settings"}
                                        << "Tessary" << QStringList{"headingCorrectionType_CB_Tessary"}
                                        << QStringList{"T_Ins_Max_SB"};
    QTest::newRow("correction Solvane") << "correction" << int(ptSolvane) << c << QStringList{"Settings"}
                                        << "Solvane_WS_MRU" << QStringList{"GyroF_Bandwidth_DSB_Solvane_WS_MRU"}
                                        << QStringList{"calcHsWave_GB"};
    QTest::newRow("correction WS") << "correction" << int(ptWS) << c
                                   << QStringList{"Settings", "Heave calculation"} << "Solvane_WS_MRU"
                                   << QStringList{"WS_reset_period_SB", "altitudeLPF_GB"}
                                   << QStringList{"calcHsWave_ChB", "waveSensorMode_ChB"};
    QTest::newRow("correction MRU") << "correction" << int(ptMRU) << c
                                    << QStringList{"Settings", "Heave calculation"} << "Solvane_WS_MRU"
                                    << QStringList{"calcHsWave_ChB"} << QStringList{"WS_reset_period_SB"};
    QTest::newRow("correction Pelmar") << "correction" << int(ptPelmar) << c
                                       << QStringList{"Settings", "Heave calculation"} << "main"
                                       << QStringList{"headingCorrection_GB", "WS_reset_period_SB"}
                                       << QStringList{"ZuptOptions_GB", "calcHsWave_ChB"};
    // The unknown type isn't treated like TELV: it keeps the heave settings but loses heading
    // correction, time stamps, INS time and ZUPT.
    QTest::newRow("correction other") << "correction" << kOther << c
                                      << QStringList{"Settings", "Heave calculation"} << "main"
                                      << QStringList{"heaveVariant_GB"}
                                      << QStringList{"headingCorrection_GB", "timeStampOptions_GB",
                                                     "T_Ins_Max_SB", "ZuptOptions_GB", "ZUPT_IMU_P_ChB"};
    const QString s = "optionsSensorsTabs";
    const QStringList allSensors{"Gyros", "Accelerometers", "Magnetometers", "Thermo compensation",
                                 "Thermo sensors", "Settings"};
    QTest::newRow("sensors TELV") << "sensors" << int(ptTELV) << s << allSensors << ""
                                  << QStringList{"bandWidthBox", "IMU_Type_GB", "pcbType_GB", "VinpThresholds"}
                                  << QStringList{"LPF_GB"};
    QTest::newRow("sensors IMU") << "sensors" << int(ptIMU) << s << QStringList{"Settings"} << ""
                                 << QStringList{"bandWidthBox", "sensorSetBox"}
                                 << QStringList{"LPF_GB", "IMU_Type_GB", "N_c_00"};
    QTest::newRow("sensors MRU") << "sensors" << int(ptMRU) << s << QStringList{"Settings"} << ""
                                 << QStringList{"sensorSetBox"}
                                 << QStringList{"LPF_GB", "bandWidthBox", "rotatedSensors_GB", "B_c_11"};
    QTest::newRow("magclb TELV") << "magclb" << int(ptTELV) << "" << QStringList{} << ""
                                 << QStringList{"magAutoClb_GB", "stability_GB", "Az_Zone_min", "Zone_ctr_lim"}
                                 << QStringList{};
    QTest::newRow("magclb Brevant") << "magclb" << int(ptBrevant) << "" << QStringList{} << ""
                                    << QStringList{"magAutoClb_GB", "magAutoClb_CB"}
                                    << QStringList{"stability_GB", "initialErrors_GB", "P_Zone_min"};
    QTest::newRow("magclb IMU") << "magclb" << int(ptIMU) << "" << QStringList{} << ""
                                << QStringList{"magFieldClb", "T_H"}
                                << QStringList{"magAutoClb_GB", "lblZoneAzimuthMin", "Az_Zone_min"};
    QTest::newRow("swaying TELV") << "rolling" << int(ptTELV) << "" << QStringList{} << ""
                                  << QStringList{"roTitle", "T1aa", "DUS_p", "toff"} << QStringList{};
    QTest::newRow("swaying INS") << "rolling" << int(ptINS) << "" << QStringList{} << ""
                                 << QStringList{"roTitle", "ro_2"} << QStringList{"T1aaLabel", "T1aa", "toff"};
    QTest::newRow("magnetic disturbance") << "magdisturbance" << int(ptMRU) << "" << QStringList{} << ""
                                          << QStringList{"Mag_abs_cut", "dI_cut", "M_cut", "Tm_cut_2"}
                                          << QStringList{};
}

void TstSensorOptions::availability()
{
    QFETCH(QString, dialog);
    QFETCH(int, type);
    QFETCH(QString, tabWidget);
    QFETCH(QStringList, tabs);
    QFETCH(QString, page);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    PParam p;
    p.setU8(ParamOffset::programType, quint8(type));
    auto d = makeDialog(dialog, &p);
    if (!tabWidget.isEmpty()) {
        auto *t = d->findChild<QTabWidget *>(tabWidget);
        QStringList left;
        for (int i = 0; i < t->count(); ++i)
            left << t->tabText(i);
        // Compares texts and order together, so a tab left over, missing or moved fails the row.
        QCOMPARE(left, tabs);
    }
    if (!page.isEmpty()) {
        auto *stack = d->findChild<QStackedWidget *>("settings_StackedWidget");
        QCOMPARE(stack->currentWidget()->objectName(), page);
        // A type on the main page keeps three pages in the stack, whereas a type with its own page
        // has the others removed, leaving one.
        QCOMPARE(stack->count(), page == "main" ? 3 : 1);
    }
    // These dialogs are never shown, so isVisible() would be false throughout. The test asks the
    // walker instead, which decides whether a widget counts as excluded within its dialog.
    for (const QString &name : shown)
        QVERIFY2(!OptionBindingWalker::isExcluded(d->findChild<QWidget *>(name), d.get()), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(OptionBindingWalker::isExcluded(d->findChild<QWidget *>(name), d.get()), qPrintable(name));
    // Outside TELV the range boxes can be on the page and still be locked, so being shown isn't
    // enough: enabled is checked on its own.
    if (dialog == "sensors" && type != ptTELV) {
        QVERIFY(!d->findChild<QWidget *>("gyroSensorSet")->isEnabled());
        QVERIFY(!d->findChild<QWidget *>("accSensorSet")->isEnabled());
    }
}

// Each pair is one field with two editors in the correction dialog: "bound" under the plain name,
// "mirror" under the name that starts with zupt.
void TstSensorOptions::mirroredThresholds_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<QString>("field");
    QTest::newRow("gyro cut 1") << "DUS_cut1" << "zuptDUS_cut1_DSB" << "Gyro_cut1";
    QTest::newRow("gyro cut 2") << "DUS_cut2" << "zuptDUS_cut2_DSB" << "Gyro_cut2";
    QTest::newRow("acceleration cut") << "A_cut" << "zuptA_cut_DSB" << "A_cut";
    QTest::newRow("LP time constant") << "Td_cut_LP" << "zuptTd_cut_LP_DSB" << "Td_cut_LP";
    QTest::newRow("HP time constant") << "Td_cut_HP" << "zuptTd_cut_HP_DSB" << "Td_cut_HP";
    QTest::newRow("acceleration filter 1") << "Ta_cut_1" << "zuptTa_cut_1_DSB" << "Ta_cut_1";
    QTest::newRow("acceleration filter 2") << "Ta_cut_2" << "zuptTa_cut_2_DSB" << "Ta_cut_2";
}

// Each pass uses a new record and dialog, so the second can't profit from what the first left. An
// edit in either editor must show in the other at once, and OK must store it, whichever of the two
// was used.
void TstSensorOptions::mirroredThresholds()
{
    QFETCH(QString, bound);
    QFETCH(QString, mirror);
    QFETCH(QString, field);
    for (bool throughMirror : {true, false}) {
        PParam p;
        p.setU8(ParamOffset::programType, ptINS);
        setField(p, field, 1.5);
        auto d = makeDialog("correction", &p);
        auto *b = d->findChild<QDoubleSpinBox *>(bound);
        auto *m = d->findChild<QDoubleSpinBox *>(mirror);
        QCOMPARE(m->value(), 1.5);
        (throughMirror ? m : b)->setValue(2.5);
        QCOMPARE((throughMirror ? b : m)->value(), 2.5);
        d->accept();
        QCOMPARE(fieldOf(p, field), 2.5);
    }
}

void TstSensorOptions::sensorsDeriveFromTheMatrices_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("entered");
    QTest::newRow("TELV: B_c_11 alone") << int(ptTELV) << "B_c_11" << 0.75;
    QTest::newRow("TELV: N_c_01") << int(ptTELV) << "N_c_01" << 0.125;
    QTest::newRow("TELV: M_c_22") << int(ptTELV) << "M_c_22" << 1.5;
    QTest::newRow("MRU: nothing changed, nothing derived") << int(ptMRU) << "" << 0.0;
}

// Builds the expected record on a copy, making the same edit with the matrix setters, and compares
// whole images. Values derived without cause and values not derived when they should be both
// appear as a difference.
void TstSensorOptions::sensorsDeriveFromTheMatrices()
{
    QFETCH(int, type);
    QFETCH(QString, widget);
    QFETCH(double, entered);
    PParam p;
    fillRandom(p, 99);
    // Sets the type and puts usable matrices in place. The derived values are then overwritten
    // with 123, a marker that survives only where nothing is derived again.
    makeValid(p, "sensors", type);
    // Derived values that do not match the matrices, as a record edited elsewhere may hold.
    for (int offset : {int(ParamOffset::R_cp), int(ParamOffset::P_c), int(ParamOffset::K_cp), int(ParamOffset::M_cp)})
        p.setF32(offset, 123.0f);
    PParam copy;
    copy.image = p.image;

    auto d = makeDialog("sensors", &p);
    if (!widget.isEmpty()) {
        d->findChild<QDoubleSpinBox *>(widget)->setValue(entered);
        // The same edit on the copy: the element into its matrix's floats.
        const QString stem = widget.left(widget.size() - 3);
        // The last two characters are row and column. "B_c_11" gives stem "B_c", row 1 and column
        // 1, so the element lies 4 * (3 * 1 + 1) = 16 bytes into its matrix.
        const int r = widget.at(widget.size() - 2).digitValue(), c = widget.at(widget.size() - 1).digitValue();
        // The editors called M_c belong to the matrix at H_c in the record; the other two stems
        // match their offsets' names.
        const int offset = stem == "B_c" ? ParamOffset::B_c : stem == "N_c" ? ParamOffset::N_c : ParamOffset::H_c;
        copy.setF32(offset + 4 * (3 * r + c), float(entered));
    }
    d->accept();
    // Only the matrix changed (the gyros' also for a changed B_c) re-derives its block values.
    const auto matrixAt = [&copy](int offset) { return copy.floatMatrix(offset, 3, 3); };
    // A changed B_c goes through the gyro setter too, with N_c as it stands, because the block's
    // drift is derived from both. The element was put into the copy before this, so the setter
    // works with the new value.
    if (widget.startsWith("N_c") || widget.startsWith("B_c"))
        copy.setGyroMatrix(matrixAt(ParamOffset::N_c));
    if (widget.startsWith("M_c"))
        copy.setMagMatrix(matrixAt(ParamOffset::H_c));
    QVERIFY2(imageOf(p) == imageOf(copy), firstDifference(imageOf(copy), imageOf(p)).constData());
    // The marker must be gone exactly when a gyro matrix was edited. This also guards the
    // comparison above, which alone would pass if neither side had derived anything.
    QCOMPARE(p.f32(ParamOffset::R_cp) != 123.0f, widget.startsWith("N_c") || widget.startsWith("B_c"));
    // No row edits the accelerometers, so their derived values must keep the marker in each of
    // them, including the row that edits another matrix.
    QCOMPARE(p.f32(ParamOffset::K_cp), 123.0f);
}

// Nine rows, three matrices by three ways to be unusable. The message names the matrix as the
// record does, so the M_c editors are reported as H_c, and "tab" is where the dialog must turn for
// the operator to find them.
void TstSensorOptions::unusableScaleMatrixRefusedAtOk_data()
{
    QTest::addColumn<QString>("stem");    // the matrix's widgets
    QTest::addColumn<QString>("entered"); // its nine cells row by row
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("reason");
    const struct
    {
        const char *stem;
        int tab;
        const char *name;
    } matrices[] = {{"N_c", 0, "The gyro scale factors N_c"},
                    {"Q_c", 1, "The accelerometer scale factors Q_c"},
                    {"M_c", 2, "The magnetometer scale factors H_c"}};
    for (const auto &m : matrices) {
        const QString name = QString::fromLatin1(m.name);
        QTest::addRow("%s: one cell typed, the others 0", m.stem)
            << m.stem << "5 0 0 0 0 0 0 0 0" << m.tab
            << name + " hold a zero on their diagonal: the device divides by each element of the diagonal.";
        // This matrix has determinant -1 and could be inverted. It is refused for its zero
        // diagonal alone, so a check of the determinant wouldn't be enough.
        QTest::addRow("%s: axes swapped", m.stem)
            << m.stem << "0 1 0 1 0 0 0 0 1" << m.tab
            << name + " hold a zero on their diagonal: the device divides by each element of the diagonal.";
        // The opposite case: the diagonal 1, 4, 1 has no zero, but the second row is twice the
        // first, so the determinant is 0 and no inverse exists.
        QTest::addRow("%s: rows dependent", m.stem)
            << m.stem << "1 2 3 2 4 6 1 1 1" << m.tab
            << name + " cannot be inverted: their rows depend on one another, and the device works with the "
                      "inverse.";
    }
}

// Nothing of a matrix the block's values cannot be derived from reaches the record: OK says why,
// naming it, and shows it; a usable matrix then goes through.
void TstSensorOptions::unusableScaleMatrixRefusedAtOk()
{
    QFETCH(QString, stem);
    QFETCH(QString, entered);
    QFETCH(int, tab);
    QFETCH(QString, reason);
    // Boxes from earlier rows would otherwise be counted in the comparisons of message texts
    // below.
    m_prompts.boxes.clear();
    PParam p;
    fillRandom(p, 7);
    makeValid(p, "sensors", ptTELV);
    const QByteArray before = imageOf(p);
    auto d = makeDialog("sensors", &p);
    // Counts real acceptances, so the refused OK and the later successful one can be told apart on
    // the same dialog.
    QSignalSpy accepted(d.get(), &QDialog::accepted);
    const QStringList cells = entered.split(' ');
    // Nine values, row by row: i = 5 gives row 5 / 3 = 1 and column 5 % 3 = 2, the cell ending in
    // _12.
    const auto enterCells = [&](const QStringList &values) {
        for (int i = 0; i < 9; ++i)
            d->findChild<QDoubleSpinBox *>(QStringLiteral("%1_%2%3").arg(stem).arg(i / 3).arg(i % 3))
                ->setValue(values.at(i).toDouble());
    };
    enterCells(cells);
    // Leaves the matrix's tab before OK. Without this the N_c rows would find tab 0 current
    // anyway, and the jump to the matrix wouldn't be tested.
    d->findChild<QTabWidget *>("optionsSensorsTabs")->setCurrentIndex(5);
    d->accept();
    QCOMPARE(accepted.count(), 0);
    QVERIFY(d->result() != QDialog::Accepted);
    QCOMPARE(m_prompts.texts(), QStringList{reason + "\nNothing is stored."});
    QCOMPARE(m_prompts.boxes.first().title, QStringLiteral("Sensors options"));
    QCOMPARE(d->findChild<QTabWidget *>("optionsSensorsTabs")->currentIndex(), tab);
    QVERIFY2(imageOf(p) == before, firstDifference(before, imageOf(p)).constData());

    // A refusal must leave the dialog usable: the same dialog takes a diagonal matrix, which has
    // no zero on its diagonal and can be inverted.
    enterCells(QString("2 0 0 0 3 0 0 0 4").split(' '));
    d->accept();
    QCOMPARE(accepted.count(), 1);
    // Still the one message from the refusal; the successful OK adds none.
    QCOMPARE(m_prompts.texts().size(), 1);
    const int offset = stem == "N_c" ? ParamOffset::N_c : stem == "Q_c" ? ParamOffset::Q_c : ParamOffset::H_c;
    // Small whole numbers are exact in single precision, so what the record returns can be
    // compared with the doubles entered.
    QCOMPARE(p.floatMatrix(offset, 3, 3), PMatrix(3, 3, std::data({2.0, 0.0, 0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 4.0})));
}

// For a program type that shows no matrix, OK takes the settings; the block's values of a
// matrix they cannot be derived from stay as the device gave them, and no infinity is made.
void TstSensorOptions::hiddenUnusableMatrixKeepsTheBlock()
{
    m_prompts.boxes.clear();
    PParam p;
    // Derives the block's values from usable matrices. The loop below then clears 27 floats, three
    // matrices of nine, with a plain write that derives nothing, so the block keeps numbers its
    // matrices no longer explain.
    makeValid(p, "sensors", ptMRU);
    // The program area holds zeros, as a cleared record does.
    for (int i = 0; i < 27; ++i)
        p.setF32(ParamOffset::N_c + 4 * i, 0.0f);
    // Taken after the clearing and before the dialog, so it holds the derived values that OK has
    // to leave in place.
    const QByteArray block = p.bytes(0, kDeviceBlockSize);
    auto d = makeDialog("sensors", &p);
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(m_prompts.texts(), QStringList());
    // Three floats from each of these offsets are checked for being finite, since dividing by the
    // cleared scale factors would give infinities there.
    for (int offset : {int(ParamOffset::R_cm0), int(ParamOffset::K_cm0), int(ParamOffset::M_cm0)})
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::isfinite(p.f32(offset + 4 * i)), qPrintable(QString::number(offset + 4 * i)));
    for (int offset : {int(ParamOffset::R_cp), int(ParamOffset::P_c), int(ParamOffset::K_cp), int(ParamOffset::M_cp)})
        QCOMPARE(p.bytes(offset, 36), block.mid(offset, 36));
}

// Three records by three actions. "entered" is in the editor's units and "stored" in the field's:
// 12.5 for the voltage threshold is 1250 in Volt1min.
void TstSensorOptions::matricesLeftAloneKeepTheBlock_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("widget"); // empty: nothing changed
    QTest::addColumn<double>("entered");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("stored"); // as the field holds it
    for (const char *record : {"fresh", "test device", "derived no numbers"}) {
        QTest::addRow("%s: OK unchanged", record) << record << "" << 0.0 << "" << 0.0;
        QTest::addRow("%s: a gyro bias", record) << record << "Uw00_0" << 0.5 << "Uw00[0]" << 0.5;
        QTest::addRow("%s: Vinp threshold min", record) << record << "volt1min_DSB" << 12.5 << "Volt1min" << 1250.0;
    }
}

// The scale matrices of a fresh record, of a block that gives none, or of the test device's
// block are zeros: left alone, they bar nothing and derive nothing. OK keeps the block as read,
// or stores exactly the field changed.
void TstSensorOptions::matricesLeftAloneKeepTheBlock()
{
    QFETCH(QString, record);
    QFETCH(QString, widget);
    QFETCH(double, entered);
    QFETCH(QString, field);
    QFETCH(double, stored);
    m_prompts.boxes.clear();
    PParam p;
    setUpRecord(p, record);
    const QByteArray before = imageOf(p);
    // Opened after the snapshot, so anything the loading itself wrote would count as a change too.
    auto d = makeDialog("sensors", &p);
    // Each record's N_c is zeros, and the cells say it is no usable matrix; a usable one is
    // not marked.
    QVERIFY2(d->findChild<QDoubleSpinBox *>("N_c_11")->toolTip().startsWith("Not usable: The gyro scale factors N_c"),
             qPrintable(d->findChild<QDoubleSpinBox *>("N_c_11")->toolTip()));
    // Only the gyro values of this record were spoiled, so its accelerometer matrix is usable and
    // carries no warning. The other two records aren't asked.
    if (record == "derived no numbers")
        QCOMPARE(d->findChild<QDoubleSpinBox *>("Q_c_11")->toolTip(), QString());
    if (!widget.isEmpty())
        d->findChild<QDoubleSpinBox *>(widget)->setValue(entered);
    d->accept();
    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The expected image starts from the snapshot and receives only the changes that are allowed,
    // so any other byte that moved is reported with its offset.
    PParam e;
    memcpy(&e.image, before.constData(), size_t(before.size()));
    // The bytes visible choosers rewrite untouched, by their own rules: range code 0 shows the
    // last items, stored as their codes 9 and 6; bandwidth code 0 shows "50 Hz", stored as 3.
    if (fieldOf(e, "sensorsSet") == 0)
        setField(e, "sensorsSet", 150);
    if (fieldOf(e, "Gyro_Bandwidth") == 0)
        setField(e, "Gyro_Bandwidth", 3);
    // The expected field is set in its own units, past the editor, so the comparison of images
    // also checks the scale the dialog applied.
    if (!field.isEmpty()) {
        setField(e, field, stored);
        QCOMPARE(fieldOf(p, field), stored);
    }
    const QByteArray expected = imageOf(e);
    QVERIFY2(imageOf(p) == expected, firstDifference(expected, imageOf(p)).constData());
}

// The same edit on four records. Only the last has gyro scale factors the drift can be derived
// through, so only there does OK go through at once.
void TstSensorOptions::changedBcNeedsAUsableNc_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("refused");
    for (const char *record : {"fresh", "test device", "derived no numbers"})
        QTest::addRow("%s: B_c_11 alone", record) << record << true;
    QTest::newRow("usable N_c: B_c_11 alone") << "usable" << false;
}

// The block's g-drift P_c comes from B_c through N_c: a B_c changed alone on a record whose
// N_c is no usable matrix would be stored beside a P_c that does not follow it. OK refuses it
// naming N_c, stores nothing, and takes it with a usable N_c typed, P_c following both.
void TstSensorOptions::changedBcNeedsAUsableNc()
{
    QFETCH(QString, record);
    QFETCH(bool, refused);
    m_prompts.boxes.clear();
    PParam p;
    setUpRecord(p, record);
    const QByteArray before = imageOf(p);
    auto d = makeDialog("sensors", &p);
    QSignalSpy accepted(d.get(), &QDialog::accepted);
    // Starts on the last tab, so that the refusal's jump to the gyros' tab 0 can be seen.
    d->findChild<QTabWidget *>("optionsSensorsTabs")->setCurrentIndex(5);
    d->findChild<QDoubleSpinBox *>("B_c_11")->setValue(0.75);
    d->accept();
    if (refused) {
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(m_prompts.texts(),
                 QStringList{"The gyro scale factors N_c hold a zero on their diagonal: the device divides by each "
                             "element of the diagonal.\nThe g-drift P_c the block takes from a changed B_c is "
                             "derived through them.\nNothing is stored."});
        QCOMPARE(d->findChild<QTabWidget *>("optionsSensorsTabs")->currentIndex(), 0);
        QVERIFY2(imageOf(p) == before, firstDifference(before, imageOf(p)).constData());
        // Its determinant is 24, and the elements off the diagonal matter: they make the inverse
        // full enough that dividing by the diagonal alone would give a wrong drift.
        const double usable[9] = {2, 0.1, 0, 0, 3, 0, 0.2, 0, 4};
        for (int i = 0; i < 9; ++i)
            d->findChild<QDoubleSpinBox *>(QStringLiteral("N_c_%1%2").arg(i / 3).arg(i % 3))->setValue(usable[i]);
        d->accept();
    }
    // Both paths meet here with exactly one acceptance: the usable record at its first OK, the
    // others after N_c was typed in.
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_prompts.texts().size(), refused ? 1 : 0);
    // Element 4 of the row-by-row matrix, row 1 and column 1, at four bytes an element.
    QCOMPARE(p.f32(ParamOffset::B_c + 4 * 4), 0.75f);
    // P_c = inverse(N_c) x B_c x (pi / 180) / 9.8106, worked out here for each element.
    const PMatrix n = p.floatMatrix(ParamOffset::N_c, 3, 3);
    // Both matrices are read back from the record, so the expected drift starts from the single
    // precision values that were stored and not from those typed.
    const PMatrix b = p.floatMatrix(ParamOffset::B_c, 3, 3);
    const PMatrix inverse = n.inverted();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // With the N_c typed above, inverse(1, 1) is 8 / 24. If 0.75 is the only element of
            // B_c, P_c(1, 1) is 0.75 / 3 * 0.001779024, about 0.000444756. The sum is kept in
            // double and cut to float once at the end.
            double drift = 0;
            for (int k = 0; k < 3; ++k)
                drift += inverse(r, k) * b(k, c) * 0.0017790239659086391;
            QCOMPARE(p.f32(ParamOffset::P_c + 4 * (3 * r + c)), float(drift));
        }
}

// setOptions run without OK's judgment: B_c is stored, and that the block's gyro values could
// not follow it is said, never passed over.
void TstSensorOptions::refusalWithoutOkIsSaid()
{
    // Calls setOptions directly, which skips the check made in accept. The edited matrix is then
    // stored although the drift can't follow, and the dialog has to report that through its
    // signal.
    PParam p;
    setUpRecord(p, "fresh");
    const QByteArray drift = p.bytes(ParamOffset::P_c, 36);
    // Built as its own class, not through makeDialog, because setOptions and the info signal
    // aren't part of QDialog.
    OptionsSensors d(&p);
    QSignalSpy info(&d, &InfoDialog::info);
    d.findChild<QDoubleSpinBox *>("B_c_11")->setValue(0.75);
    d.setOptions();
    QCOMPARE(info.count(), 1);
    // The flag sent with the text is false, which sets this report apart from one of success.
    QCOMPARE(info.at(0).at(0).toBool(), false);
    QCOMPARE(info.at(0).at(1).toString(),
             QStringLiteral("The gyro scale factors N_c hold a zero on their diagonal: the device divides by each "
                            "element of the diagonal.\nThe other values are stored; the block's values derived from "
                            "them are not."));
    // B_c holds the new value while the 36 bytes of P_c stay as they were: the state the message
    // describes.
    QCOMPARE(p.f32(ParamOffset::B_c + 4 * 4), 0.75f);
    QCOMPARE(p.bytes(ParamOffset::P_c, 36), drift);
}

void TstSensorOptions::everyRowHasItsWidget_data()
{
    QTest::addColumn<QString>("dialog");
    for (const QString &d : kDialogs)
        QTest::newRow(qPrintable(d)) << d;
}

// Ties the binding tables to the forms: a row with a misspelt or removed widget is named here,
// instead of turning up as a setting that is neither loaded nor stored.
void TstSensorOptions::everyRowHasItsWidget()
{
    QFETCH(QString, dialog);
    using namespace SensorOptionBindings;
    // The correction dialog is put together from five tables, the others from one each. The keys
    // must match kDialogs, because value() returns an empty list for an unknown one.
    const QHash<QString, QList<OptionBindingTable>> tables{
        {"correction", {correctionBefore(), correctionMain(), correctionTessary(), correctionSolvaneWsMru(),
                        correctionAfter()}},
        {"sensors", {sensors()}},
        {"magclb", {magClb()}},
        {"magdisturbance", {magneticDisturbance()}},
        {"multimodes", {multimodes()}},
        {"rolling", {rollingCompensation()}},
        {"shotshock", {shotShockDetection()}},
        {"vr", {vrSensor()}}};
    // The shared TELV dialog will do, since the tables and the widgets' names are only looked up
    // and nothing is entered.
    QDialog *d = sharedTelvDialog(dialog);
    for (const OptionBindingTable &table : tables.value(dialog)) {
        QCOMPARE(OptionBindings::tableErrors(table), QStringList());
        QCOMPARE(OptionBindingWalker(d, table).missingWidgets(), QStringList());
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the generated moc file has to be included at
// the end, after the class it refers to.
QTEST_MAIN(TstSensorOptions)
#include "tst_sensoroptions.moc"
