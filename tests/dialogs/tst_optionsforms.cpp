// The sensors and correction options forms built on a bare dialog: every widget under its name
// with its class, range and text; the pages, lists, first states, focus chains and buttons the
// options dialogs rely on.

#include "tests/dialogs/formconformance.h"
#include "tests/dialogs/keptvalue.h"
#include "dialogs/optionscorrectionform.h"
#include "dialogs/optionssensorsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>

using namespace formconformance;

namespace {

// One form on a bare dialog, as the options dialogs build it.
struct Form
{
    // The dialog exists before the constructor body runs and, being the first member, is destroyed
    // last, after whichever form object was made for it.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    std::unique_ptr<Ui_OptionsSensors> sensors;
    std::unique_ptr<Ui_OptionsCorrection> correction;

    // Any name other than "sensors" builds the correction form, so a misspelt name does not fail
    // here but shows up as missing widgets later.
    explicit Form(const QString &which)
    {
        // Exactly one of the two pointers is set, and it stays set for the life of the object;
        // retranslate() picks its branch by that.
        if (which == QLatin1String("sensors")) {
            sensors = std::make_unique<Ui_OptionsSensors>();
            sensors->setupUi(dialog.get());
        } else {
            correction = std::make_unique<Ui_OptionsCorrection>();
            correction->setupUi(dialog.get());
        }
    }
    void retranslate()
    {
        if (sensors)
            sensors->retranslateUi(dialog.get());
        else
            correction->retranslateUi(dialog.get());
    }
    // Searches the whole object tree below the dialog and matches both name and class. The result
    // is null when the name is missing or belongs to another class, which valuesHeldInRange() uses
    // to tell the two kinds of spin box apart.
    template<class T = QWidget>
    T *find(const QString &name) const
    {
        return dialog->findChild<T *>(name);
    }
};

// One form of each kind for the tests that read it or set a value and put it back (KeptValue);
// gone before the application.
std::map<QString, std::unique_ptr<Form>> g_shared;

// Builds a form the first time it is asked for and hands out the same one afterwards. The
// reference stays valid until cleanupTestCase() empties the map. A case that uses it must leave
// every value as it found it, because later cases read the same widgets.
Form &shared(const QString &which)
{
    // Indexing a missing key inserts an empty pointer, which the next check then fills.
    std::unique_ptr<Form> &f = g_shared[which];
    if (!f)
        f = std::make_unique<Form>(which);
    return *f;
}

// Splits by the same rule as the Form constructor, so a form and its table always belong together
// for a given name.
const QList<Row> &rowsOf(const QString &form)
{
    return form == QLatin1String("sensors") ? sensorsRows() : correctionRows();
}

// Gives the visible caption of the classes that have one; check boxes, radio buttons and push
// buttons all go through QAbstractButton. Any other class yields an empty string, so a table row
// that states a text for, say, a spin box would be compared with nothing.
QString textOf(QObject *o)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    return QString();
}

// Lists the tab captions by index, so a comparison checks their order and number as well as their
// wording.
QStringList tabTexts(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Lists the object names of the pages in tab order. Read beside tabTexts(), it shows that each
// caption sits on the right page, which neither list proves alone.
QStringList pageNames(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->widget(i)->objectName();
    return out;
}

QStringList itemsOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The named widgets of the dialog in the order of its focus chain.
QStringList focusOrder(QDialog *dialog, const QStringList &among)
{
    // The focus chain is a ring through every widget of the window, including hidden pages and
    // inner parts without a name of interest. The walk therefore ends on coming back to the
    // dialog, and keeps only the listed names, each once. A listed widget that is missing leaves a
    // gap in the result, so comparing it with the list checks both presence and relative order.
    QStringList out;
    QWidget *w = dialog->nextInFocusChain();
    while (w && w != dialog) {
        if (among.contains(w->objectName()) && !out.contains(w->objectName()))
            out << w->objectName();
        w = w->nextInFocusChain();
    }
    return out;
}

// The expected Tab order of the sensors form, built from the same name patterns as the conformance
// table. The order in which expand() yields the names is part of the expectation:
// tabKeyOnTheGyrosPage() walks N_c_00, N_c_01, N_c_02 and then N_c_10.
QStringList sensorsChain()
{
    QStringList c{"optionsSensorsTabs"};
    c << expand("N_c_%M") << expand("Uw00_%V") << expand("B_c_%M") << expand("Q_c_%M") << expand("Ua00_%V")
      << expand("M_c_%M") << expand("Um00_%V") << "ironCorrectionTabs";
    // Each suffix contributes its matrix and then its vector before the next suffix begins. The
    // arg() call replaces only %1 and leaves the pattern letter for expand(): "_2D2T" gives
    // "Tm_c_2D2T_%M" and "Hm0_2D2T_%V".
    for (const char *s : {"", "_OptoKRY", "_2D2T", "_Z", "_AC"})
        c << expand(QStringLiteral("Tm_c%1_%M").arg(s)) << expand(QStringLiteral("Hm0%1_%V").arg(s));
    c << "CalibrType" << "ClbCount" << "ClbSuccess" << "ThermoCompTypeA" << "ThermoCompTypeP"
      << "thermoCompensationTabs" << "thermoCompensationGTabs";
    // Here the group name comes first, so "ga1" becomes "ga1_%C" before it is expanded. The
    // accelerometer and magnetometer groups below follow the same scheme, each closed by its own
    // T_Nominal boxes.
    for (const char *g : {"ga1", "ga2", "gpoly1", "gpoly2"})
        c << expand(QStringLiteral("%1_%C").arg(g));
    c << "T_Nominal_0" << "T_Nominal_1_8_0" << "T_Nominal_1_8_1" << "thermoCompensationATabs";
    for (const char *g : {"aa1", "aa2", "apoly1", "apoly2"})
        c << expand(QStringLiteral("%1_%C").arg(g));
    c << "T_Nominal_1_8_2" << "T_Nominal_1_8_3" << "T_Nominal_1_8_4" << "thermoCompensationMTabs";
    for (const char *g : {"ma1", "ma2", "mpoly1", "mpoly2"})
        c << expand(QStringLiteral("%1_%C").arg(g));
    c << "T_Nominal_1_8_5" << "T_Nominal_1_8_6" << "T_Nominal_1_8_7"
      << "SFG" << "BiasG" << "SFA" << "BiasA" << "SFM" << "BiasM";
    return c;
}

// The expected Tab order of the correction form, from its tab widget down to the button box. Like
// the sensors list it must begin with the tab widget's name, because focusChains() recognises the
// explicitly linked lists by their first entry.
QStringList correctionChain()
{
    return {"optionsCorrectionTabs", "cor_GProportional", "cor_GConstant", "cor_GMixed", "cor_GPI", "cor_GOFK",
            "A_absHorizon", "A_absAbsolute", "kG", "kGi", "Ta_cut_1", "Ta_cut_2", "A_cut", "wcG_max",
            "cor_AProportional", "cor_AConstant", "cor_AMixed", "cor_API", "cor_AOFK", "kA", "kAi", "Tm_cut_1",
            "Tm_cut_2", "M_cut", "wcA_max", "EstimatorOff", "EstimatorOn", "A_cut_dr_est", "M_cut_dr_est",
            "gainA", "gainG", "T_begin_est", "T_est", "buttonBox"};
}

// Gives every translation in one context a mark, and "Cancel" a word of its own in any.
class MarkingTranslator : public QTranslator
{
public:
    QString context;
    // A QTranslator that has loaded no file reports itself empty, and installTranslator() then
    // returns failure and announces no language change. This one makes its texts in code, so it
    // has to say that it is not empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *ctx, const char *source, const char *, int) const override
    {
        // Tested ahead of the context, so "Cancel" gives this word even in the marked context,
        // where it would otherwise become "~Cancel".
        if (QByteArray(source) == "Cancel")
            return QStringLiteral("Abbrechen");
        if (context == QLatin1String(ctx))
            return QStringLiteral("~") + QString::fromUtf8(source);
        // A null string tells Qt that nothing was found here, so it falls back to the source text.
        // An empty but non-null string would count as a translation and blank the caption.
        return QString();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first and
// cleanupTestCase() last, and calls a slot once for each row of its _data partner. Cases that
// click, retranslate or show a form build their own Form; those that only read, or that restore
// what they set, take the one from shared().
class TstOptionsForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void conformance_data();
    void conformance();
    void noWidgetOutsideTheTable_data();
    void noWidgetOutsideTheTable();
    void pages();
    void comboItems_data();
    void comboItems();
    void retranslateAddsNoItemTwice_data();
    void retranslateAddsNoItemTwice();
    void textsPassTheTranslator();
    void valuesHeldInRange_data();
    void valuesHeldInRange();
    void shownDecimals_data();
    void shownDecimals();
    void twinPairs_data();
    void twinPairs();
    void firstStates_data();
    void firstStates();
    void checkableGroupsEnableTheirChildren_data();
    void checkableGroupsEnableTheirChildren();
    void radioButtonsExcludeInTheirGroupOnly_data();
    void radioButtonsExcludeInTheirGroupOnly();
    void focusChains_data();
    void focusChains();
    void tabKeyOnTheGyrosPage();
    void fixedSizeCheckBoxes_data();
    void fixedSizeCheckBoxes();
    void buttons_data();
    void buttons();
    void namedDialogKeepsItsName_data();
    void namedDialogKeepsItsName();
};

// Has to run before any form is built, because widgets take over the default locale when they are
// made. Under a locale with a decimal comma, shownDecimals() would meet "1,500000" where it
// expects "1.500000".
void TstOptionsForms::initTestCase()
{
    // The shown texts are compared as the C locale writes numbers.
    QLocale::setDefault(QLocale::c());
}

// The map is a static object and would otherwise be destroyed after main() has returned, when the
// QApplication made there no longer exists. Widgets must not outlive it.
void TstOptionsForms::cleanupTestCase()
{
    g_shared.clear();
}

// Makes one test row for each table row, named after the form and the name pattern, so that a
// failure points at its entry. Only the index travels; conformance() looks the entry up again
// through rowsOf().
void TstOptionsForms::conformance_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("index");
    for (const QString form : {"sensors", "correction"}) {
        const QList<Row> &rows = rowsOf(form);
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%s %s", qPrintable(form), rows[i].name) << form << i;
    }
}

void TstOptionsForms::conformance()
{
    QFETCH(QString, form);
    QFETCH(int, index);
    const Row row = rowsOf(form).at(index);
    Form &f = shared(form);
    // One table row can stand for a whole family of widgets, and each expanded name is checked
    // against the same class, range and text.
    for (const QString &name : expand(QString::fromUtf8(row.name))) {
        // Searching for QObject rather than QWidget lets a row describe a layout too. Exactly one
        // match is required: none means the widget is missing, and with two, findChild() would
        // quietly return just one of them.
        const QList<QObject *> found = f.dialog->findChildren<QObject *>(name);
        QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1: %2 objects").arg(name).arg(found.size())));
        QObject *o = found.first();
        // Compares the exact class name, so a subclass of the expected class fails where a
        // qobject_cast would let it pass.
        QCOMPARE(QString::fromLatin1(o->metaObject()->className()), QString::fromLatin1(row.cls));
        // A negative count of decimals marks a row that has no range to check. For the others the
        // widget must be one of the two spin box classes.
        if (row.decimals >= 0) {
            if (auto *d = qobject_cast<QDoubleSpinBox *>(o)) {
                QCOMPARE(d->decimals(), row.decimals);
                QCOMPARE(d->minimum(), row.minimum);
                QCOMPARE(d->maximum(), row.maximum);
                QCOMPARE(d->singleStep(), row.step);
            } else {
                // The table keeps its limits as doubles for both kinds of box, so they are
                // converted to int here. An integer box has no decimals to compare.
                auto *s = qobject_cast<QSpinBox *>(o);
                QVERIFY(s);
                QCOMPARE(s->minimum(), int(row.minimum));
                QCOMPARE(s->maximum(), int(row.maximum));
                QCOMPARE(s->singleStep(), int(row.step));
            }
        }
        // A null text means that the table makes no statement about the caption, which differs
        // from stating an empty one.
        if (row.text)
            QCOMPARE(textOf(o), QString::fromUtf8(row.text));
    }
}

void TstOptionsForms::noWidgetOutsideTheTable_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("sensors") << "sensors";
    QTest::newRow("correction") << "correction";
}

// Every named widget and layout of a form is one the table knows: nothing stray, nothing
// misspelt that the dialogs would miss.
void TstOptionsForms::noWidgetOutsideTheTable()
{
    QFETCH(QString, form);
    // Only names are read, which no case changes: the shared form serves.
    Form &f = shared(form);
    // conformance() proves that every name in the table exists once in the form; this case proves
    // the reverse, that every name in the form is in the table. A widget added to a form therefore
    // fails here until the table has a row for it.
    QSet<QString> known;
    for (const Row &row : rowsOf(form))
        for (const QString &name : expand(QString::fromUtf8(row.name)))
            known.insert(name);
    QStringList stray;
    // Objects without a name are passed over as well, since no code can look them up by name.
    for (QObject *o : f.dialog->findChildren<QObject *>()) {
        const QString name = o->objectName();
        // The toolkit names the inner parts of its compound widgets "qt_...", and a tab bar
        // its two scroll buttons.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("ScrollLeftButton")
            || name == QLatin1String("ScrollRightButton"))
            continue;
        if (!known.contains(name))
            stray << name;
    }
    // All unknown names are collected first and reported together, so that one run shows the whole
    // list.
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1String(", "))));
}

// The dialogs can address pages by index or by name, so the cases here fix captions, page names
// and the page shown first. Every current index counts from 0.
void TstOptionsForms::pages()
{
    Form s(QStringLiteral("sensors"));
    auto *tabs = s.find<QTabWidget>("optionsSensorsTabs");
    QCOMPARE(tabTexts(tabs), QStringList({"Gyros", "Accelerometers", "Magnetometers", "Thermo compensation",
                                          "Thermo sensors", "Settings"}));
    QCOMPARE(pageNames(tabs), QStringList({"gyrosTab", "accelerometersTab", "magnetometersTab",
                                           "thermoCompensationTab", "thermoSensorsTab", "rangeBandWidthTab"}));
    QCOMPARE(tabs->currentIndex(), 0);
    auto *iron = s.find<QTabWidget>("ironCorrectionTabs");
    QCOMPARE(tabTexts(iron), QStringList({"TELV", "OptoKRY", "2D-2T", "Zone", "Auto calibration"}));
    QCOMPARE(pageNames(iron), QStringList({"ironCorrectionKryTab", "ironCorrectionOptoKryTab",
                                           "ironCorrection2D2TTab", "ironCorrectionZoneTab",
                                           "ironCorrectionAutoClbTab"}));
    QCOMPARE(iron->currentIndex(), 0);
    auto *thermo = s.find<QTabWidget>("thermoCompensationTabs");
    QCOMPARE(tabTexts(thermo), QStringList({"Gyros", "Accelerometers", "Magnetometers"}));
    QCOMPARE(pageNames(thermo), QStringList({"gyrosCompensationTab", "accelerometersCompensationTab",
                                             "magnetometersCompensationTab"}));
    // Index 2 is the last of the three pages: the form opens on magnetometersCompensationTab and
    // not on the first page as its outer tabs do.
    QCOMPARE(thermo->currentIndex(), 2);
    for (const char *k : {"G", "A", "M"}) {
        // The letter completes both the tab widget's name and those of its pages: "G" gives
        // thermoCompensationGTabs with thermoCompensationGATab and thermoCompensationGPTab.
        auto *inner = s.find<QTabWidget>(QStringLiteral("thermoCompensation%1Tabs").arg(k));
        QCOMPARE(tabTexts(inner), QStringList({"Piecewise-linear", "Polynomial"}));
        QCOMPARE(pageNames(inner), QStringList({QStringLiteral("thermoCompensation%1ATab").arg(k),
                                                QStringLiteral("thermoCompensation%1PTab").arg(k)}));
        QCOMPARE(inner->currentIndex(), 0);
        QCOMPARE(inner->tabPosition(), QTabWidget::North);
    }

    Form c(QStringLiteral("correction"));
    auto *ctabs = c.find<QTabWidget>("optionsCorrectionTabs");
    QCOMPARE(tabTexts(ctabs), QStringList({"Horizon correction", "Azimuth correction", "Kalman filter", "Settings",
                                           "Estimator", "Heave calculation", "IMU tilt algorithm"}));
    QCOMPARE(pageNames(ctabs), QStringList({"cor_GTab", "cor_ATab", "kalmanFilterTab", "settingsTab",
                                            "estimatorTab", "heaveTab", "tab"}));
    // The correction form opens on its fourth page, settingsTab, rather than on the first.
    QCOMPARE(ctabs->currentIndex(), 3);
    // The stack has no tabs of its own, so the user cannot change its page directly. The order of
    // the three pages and the one shown first are fixed here.
    auto *stack = c.find<QStackedWidget>("settings_StackedWidget");
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("main"));
    QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("Tessary"));
    QCOMPARE(stack->widget(2)->objectName(), QStringLiteral("Solvane_WS_MRU"));
    QCOMPARE(stack->currentIndex(), 0);

    // No tab text of either form is left empty.
    for (Form *f : {&s, &c})
        for (QTabWidget *t : f->dialog->findChildren<QTabWidget *>())
            for (const QString &text : tabTexts(t))
                QVERIFY2(!text.isEmpty(), qPrintable(t->objectName()));

    QCOMPARE(s.dialog->windowTitle(), QStringLiteral("Sensors options"));
    QCOMPARE(c.dialog->windowTitle(), QStringLiteral("Correction options"));
}

void TstOptionsForms::comboItems_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("items");
    // Two combo boxes offer the same heading sources and share this list, so neither can gain,
    // lose or reorder an entry without the other.
    const QStringList heading{"Magnetometers", "AHRS", "GNSS track", "Dual GNSS", "Combined", "Inertial"};
    QTest::newRow("gyroSensorSet") << "sensors" << "gyroSensorSet"
        << QStringList{"Gyro 0062 deg/s", "Gyro 0075 deg/s", "Gyro 0120 deg/s", "Gyro 0240 deg/s", "Gyro 0300 deg/s",
                       "Gyro 0450 deg/s", "Gyro 0500 deg/s", "Gyro 0950 deg/s", "Gyro 2000 deg/s"};
    QTest::newRow("accSensorSet") << "sensors" << "accSensorSet"
        << QStringList{"Accel 2G", "Accel 4G", "Accel 8G", "Accel 10G", "Accel 15G", "Accel 40G"};
    QTest::newRow("IMU_Type_CB") << "sensors" << "IMU_Type_CB"
        << QStringList{"Auto", "Kalder", "Vorrin", "Vorrin_QX", "Brask", "Brask_ADC", "Vorrin_2k",
                       "Skerry IMU / Dostra", "Lumbrix / Zentor", "HG4930 100Hz", "HG4930 600Hz"};
    QTest::newRow("outputVariant_CB") << "sensors" << "outputVariant_CB"
        << QStringList{"Instant angular rate and acceleration", "Average angular rate and acceleration",
                       "Incremental Angle and Incremental Velocity"};
    QTest::newRow("gyroBandWidth_CB") << "sensors" << "gyroBandWidth_CB"
        << QStringList{"No", "10 Hz", "25 Hz", "50 Hz", "75 Hz", "100 Hz", "200 Hz"};
    QTest::newRow("pcbType_CB") << "sensors" << "pcbType_CB"
        << QStringList{"Corvane 0.4", "Corvane 2.1", "Corvane 3.x"};
    QTest::newRow("accSensorVariant") << "sensors" << "accSensorVariant"
        << QStringList{"IMU Internal", "External 355", "External 357"};
    QTest::newRow("magSensorVariant") << "sensors" << "magSensorVariant"
        << QStringList{"IMU Internal", "Standalone", "Absent"};
    // This box has no items in the form itself, so the expected list is empty and comboItems()
    // expects no selection.
    QTest::newRow("imuplLPF_CB empty") << "sensors" << "imuplLPF_CB" << QStringList();
    QTest::newRow("OSTREL1_data_CB") << "correction" << "OSTREL1_data_CB" << QStringList{"Heave PR", "Heave", "PR"};
    QTest::newRow("headingCorrectionType_CB") << "correction" << "headingCorrectionType_CB" << heading;
    QTest::newRow("headingCorrectionType_CB_Tessary") << "correction" << "headingCorrectionType_CB_Tessary"
                                                      << heading;
    QTest::newRow("heaveVariant_CB") << "correction" << "heaveVariant_CB"
                                     << QStringList{"Autonomous", "Altitude aided"};
    QTest::newRow("motionType_CB") << "correction" << "motionType_CB"
                                   << QStringList{"Basic", "Marine", "Fly", "Custom"};
}

void TstOptionsForms::comboItems()
{
    QFETCH(QString, form);
    QFETCH(QString, combo);
    QFETCH(QStringList, items);
    auto *box = shared(form).find<QComboBox>(combo);
    QVERIFY(box);
    QCOMPARE(itemsOf(box), items);
    // Qt selects the first item as soon as one is added, and reports -1 for a box that has none.
    QCOMPARE(box->currentIndex(), items.isEmpty() ? -1 : 0);
}

void TstOptionsForms::retranslateAddsNoItemTwice_data()
{
    // The rows are just the two form names. Two further cases borrow this function in the same
    // way, firstStates() and namedDialogKeepsItsName(), so a new column there would reach all of
    // them.
    noWidgetOutsideTheTable_data();
}

void TstOptionsForms::retranslateAddsNoItemTwice()
{
    QFETCH(QString, form);
    // Works on a form of its own, because retranslating sets all texts again and a doubled item
    // would spoil the shared form for other cases.
    Form f(form);
    QMap<QString, QStringList> before;
    for (QComboBox *box : f.dialog->findChildren<QComboBox *>())
        before.insert(box->objectName(), itemsOf(box));
    // Guards against an empty search: with no combo box found, the comparison loop below would
    // pass without checking anything.
    QVERIFY(before.size() >= 3);
    // A retranslation has to replace the text of existing items. Were it to add them again, a box
    // with three items would come back with six, and indexes beyond the first three would become
    // selectable.
    f.retranslate();
    for (QComboBox *box : f.dialog->findChildren<QComboBox *>())
        QCOMPARE(itemsOf(box), before.value(box->objectName()));
}

// The forms' texts go through the translator in the context of their dialog's class, and in
// no other.
void TstOptionsForms::textsPassTheTranslator()
{
    for (const QString context : {"OptionsSensors", "OptionsCorrection"}) {
        // The translator lives on the stack for one pass, so it is taken out again before it goes
        // out of scope.
        MarkingTranslator translator;
        translator.context = context;
        QCoreApplication::installTranslator(&translator);
        Form s(QStringLiteral("sensors"));
        Form c(QStringLiteral("correction"));
        // The texts are fetched once, while setupUi() runs, and a bare dialog has no handler that
        // would fetch them again on a language change. The marks therefore stay in the widgets
        // after the translator has gone.
        QCoreApplication::removeTranslator(&translator);
        // In each pass one form must carry the mark and the other must not. With the context
        // "OptionsSensors" the first tab reads "~Gyros", while the other window title stays
        // "Correction options"; the second pass swaps the roles.
        const QString sensorsMark = context == QLatin1String("OptionsSensors") ? "~" : "";
        const QString correctionMark = context == QLatin1String("OptionsCorrection") ? "~" : "";
        QCOMPARE(s.dialog->windowTitle(), sensorsMark + "Sensors options");
        QCOMPARE(s.find<QTabWidget>("optionsSensorsTabs")->tabText(0), sensorsMark + "Gyros");
        QCOMPARE(s.find<QComboBox>("pcbType_CB")->itemText(2), sensorsMark + "Corvane 3.x");
        QCOMPARE(s.find<QLabel>("SFLabel")->text(),
                 sensorsMark + "<html><head/><body><p>Scale factors (\u00b0C/code)</p></body></html>");
        QCOMPARE(c.dialog->windowTitle(), correctionMark + "Correction options");
        QCOMPARE(c.find<QTabWidget>("optionsCorrectionTabs")->tabText(6), correctionMark + "IMU tilt algorithm");
        QCOMPARE(c.find<QComboBox>("heaveVariant_CB")->itemText(1), correctionMark + "Altitude aided");
        QCOMPARE(c.find<QLabel>("kGiLabel")->text(),
                 correctionMark + "<html><head/><body><p>kGi (1/s\u00b2)</p></body></html>");
    }
}

// Each row gives a value to set and the value the box must then hold. Most of them go just past a
// limit, where a spin box clamps instead of refusing; the rest check rounding or a value that must
// pass unchanged. Everything is a double, also for integer boxes, so that one table serves both
// kinds.
void TstOptionsForms::valuesHeldInRange_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("held");
    // Sensors
    QTest::newRow("N_c_11 above") << "sensors" << "N_c_11" << 123456.0 << 100000.0;
    QTest::newRow("Uw00_0 below") << "sensors" << "Uw00_0" << -100000.5 << -100000.0;
    // The smallest step of a box with ten decimals. With six decimals the value would be rounded
    // to 0.
    QTest::newRow("M_c_22 ten decimals") << "sensors" << "M_c_22" << 0.0000000001 << 0.0000000001;
    QTest::newRow("Tm_c_AC_02 above") << "sensors" << "Tm_c_AC_02" << 2e5 << 1e5;
    QTest::newRow("CalibrType top") << "sensors" << "CalibrType" << 255.0 << 255.0;
    QTest::newRow("CalibrType above") << "sensors" << "CalibrType" << 256.0 << 255.0;
    QTest::newRow("CalibrType below") << "sensors" << "CalibrType" << -1.0 << 0.0;
    QTest::newRow("ClbCount above") << "sensors" << "ClbCount" << 300.0 << 255.0;
    QTest::newRow("ClbSuccess 1") << "sensors" << "ClbSuccess" << 1.0 << 1.0;
    QTest::newRow("ClbSuccess 2") << "sensors" << "ClbSuccess" << 2.0 << 1.0;
    QTest::newRow("ga1_12 below") << "sensors" << "ga1_12" << -100001.0 << -100000.0;
    // Rounding rather than clamping: 1.0000004 differs from 1 only in the seventh decimal, which a
    // box with six decimals drops.
    QTest::newRow("mpoly2_00 six decimals") << "sensors" << "mpoly2_00" << 1.0000004 << 1.0;
    QTest::newRow("T_Nominal_0 above") << "sensors" << "T_Nominal_0" << 50001.0 << 50000.0;
    QTest::newRow("T_Nominal_1_8_7 below") << "sensors" << "T_Nominal_1_8_7" << -60000.0 << -50000.0;
    QTest::newRow("SFG above") << "sensors" << "SFG" << 100.5 << 100.0;
    QTest::newRow("SFM below") << "sensors" << "SFM" << -101.0 << -100.0;
    QTest::newRow("BiasA above") << "sensors" << "BiasA" << 1000.01 << 1000.0;
    QTest::newRow("BiasM two decimals") << "sensors" << "BiasM" << 1.234 << 1.23;
    QTest::newRow("volt1min_DSB negative") << "sensors" << "volt1min_DSB" << -0.5 << 0.0;
    QTest::newRow("volt1max_DSB above 36") << "sensors" << "volt1max_DSB" << 36.5 << 36.0;
    QTest::newRow("volt1max_DSB hundredths") << "sensors" << "volt1max_DSB" << 12.34 << 12.34;
    // Correction
    QTest::newRow("kG 12") << "correction" << "kG" << 12.0 << 10.0;
    // The same 12 that kG cuts down to 10 passes unchanged here, and the next row finds the lower
    // limit of kA at -1000. The two boxes do not share a range.
    QTest::newRow("kA 12") << "correction" << "kA" << 12.0 << 12.0;
    QTest::newRow("kA -1500") << "correction" << "kA" << -1500.0 << -1000.0;
    QTest::newRow("wcG_max -11") << "correction" << "wcG_max" << -11.0 << -10.0;
    QTest::newRow("dI_cut 70") << "correction" << "dI_cut" << 70.0 << 65.0;
    // A double box with no decimals: 12.6 is rounded to the nearest whole number, 13, and not cut
    // to 12.
    QTest::newRow("Mag_abs_cut whole") << "correction" << "Mag_abs_cut" << 12.6 << 13.0;
    QTest::newRow("M_cut above") << "correction" << "M_cut" << 2e6 << 1e6;
    // The upper limit is 99.99, so even a round 100 is clamped.
    QTest::newRow("Td_cut_LP 100") << "correction" << "Td_cut_LP" << 100.0 << 99.99;
    QTest::newRow("wcA_max_gain_SB 256") << "correction" << "wcA_max_gain_SB" << 256.0 << 255.0;
    QTest::newRow("Sa_rtk_DSB above") << "correction" << "Sa_rtk_DSB" << 0.07 << 0.065535;
    QTest::newRow("Sa_rtk_DSB millionths") << "correction" << "Sa_rtk_DSB" << 0.000001 << 0.000001;
    QTest::newRow("STD_Vh_RTK_DSB above") << "correction" << "STD_Vh_RTK_DSB" << 70.0 << 65.535;
    QTest::newRow("STD_Vh_DSB above") << "correction" << "STD_Vh_DSB" << 3.0 << 2.55;
    // The box with RTK in its name takes 65535 in full, while its counterpart in the next row
    // stops at 255.
    QTest::newRow("k_Sigma_coord_RTK_SB 65535") << "correction" << "k_Sigma_coord_RTK_SB" << 65535.0 << 65535.0;
    QTest::newRow("k_Sigma_coord_SB 256") << "correction" << "k_Sigma_coord_SB" << 256.0 << 255.0;
    QTest::newRow("Alpha_K_init_DSB above") << "correction" << "Alpha_K_init_DSB" << 26.0 << 25.5;
    QTest::newRow("koef_Sigma_Mag_SB above") << "correction" << "koef_Sigma_Mag_SB" << 101.0 << 100.0;
    QTest::newRow("Sw_k_DSB above") << "correction" << "Sw_k_DSB" << 1000.0 << 999.99;
    // The lower limit is 1, so 0 is raised to 1. For the same reason firstStates() expects this
    // one integer box to start at 1.
    QTest::newRow("T_Ins_Max_SB 0") << "correction" << "T_Ins_Max_SB" << 0.0 << 1.0;
    QTest::newRow("T_Ins_Max_SB above") << "correction" << "T_Ins_Max_SB" << 70000.0 << 65535.0;
    QTest::newRow("timeStampCorr_DSB below") << "correction" << "timeStampCorr_DSB" << -33.0 << -32.0;
    QTest::newRow("timeStampCorr_DSB thousandths") << "correction" << "timeStampCorr_DSB" << -31.999 << -31.999;
    QTest::newRow("Hk_ext above") << "correction" << "Hk_ext" << 0.3 << 0.255;
    QTest::newRow("Hk_ext_DSB_Tessary above") << "correction" << "Hk_ext_DSB_Tessary" << 0.3 << 0.255;
    QTest::newRow("Hk_ext_DSB_Solvane_WS_MRU above") << "correction" << "Hk_ext_DSB_Solvane_WS_MRU" << 1.0 << 0.255;
    QTest::newRow("GyroF_Bandwidth_DSB above") << "correction" << "GyroF_Bandwidth_DSB" << 700.0 << 655.35;
    QTest::newRow("zuptSTD_Vv_DSB above") << "correction" << "zuptSTD_Vv_DSB" << 66.0 << 65.535;
    QTest::newRow("M_cut_dr_est below") << "correction" << "M_cut_dr_est" << -200000.0 << -100000.0;
    QTest::newRow("gainG above") << "correction" << "gainG" << 1001.0 << 1000.0;
    QTest::newRow("T_est above") << "correction" << "T_est" << 1001.0 << 1000.0;
    QTest::newRow("fh_HP_SB above") << "correction" << "fh_HP_SB" << 3.0 << 2.5;
    QTest::newRow("fh_LP_SB above") << "correction" << "fh_LP_SB" << 30.0 << 25.5;
    QTest::newRow("F_fft_SB above") << "correction" << "F_fft_SB" << 3.0 << 2.55;
    QTest::newRow("T0heave_SB above") << "correction" << "T0heave_SB" << 300.0 << 255.0;
    QTest::newRow("WS_reset_period_SB above") << "correction" << "WS_reset_period_SB" << 1000.0 << 999.0;
    QTest::newRow("T_LP_alt_DSB above") << "correction" << "T_LP_alt_DSB" << 700.0 << 655.0;
    QTest::newRow("targetPosUpSB below") << "correction" << "targetPosUpSB" << -101.0 << -100.0;
    QTest::newRow("gyroNoiseRMS_DSB held at 0") << "correction" << "gyroNoiseRMS_DSB" << 0.5 << 0.0;
    QTest::newRow("gyroScaleFactorError_DSB held at 0") << "correction" << "gyroScaleFactorError_DSB" << 1.0 << 0.0;
    QTest::newRow("gyroBiasDrift_DSB held at 0") << "correction" << "gyroBiasDrift_DSB" << 1e-6 << 0.0;
    QTest::newRow("gyroBiasRMS_DSB above") << "correction" << "gyroBiasRMS_DSB" << 0.2 << 0.1;
    QTest::newRow("dynamic_LPF_DSB above") << "correction" << "dynamic_LPF_DSB" << 1001.0 << 1000.0;
}

void TstOptionsForms::valuesHeldInRange()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(double, set);
    QFETCH(double, held);
    Form &f = shared(form);
    // Remembers the value of the box and puts it back when the function ends. QCOMPARE returns
    // from the function on a failure, so restoring by a last statement would be skipped just when
    // it is needed.
    const KeptValue kept(f.find(box));
    // The typed search returns null for an integer box, which leads to the other branch. A name
    // that matches neither class fails there at QVERIFY.
    if (auto *d = f.find<QDoubleSpinBox>(box)) {
        d->setValue(set);
        QCOMPARE(d->value(), held);
    } else {
        auto *s = f.find<QSpinBox>(box);
        QVERIFY(s);
        // The cast drops any fraction, so a row for an integer box should use whole numbers; 256.0
        // for CalibrType arrives as 256 and is held at 255.
        s->setValue(int(set));
        QCOMPARE(double(s->value()), held);
    }
}

// Checks how many decimals the user sees, which value() cannot tell: 1.5 is the same number in
// both boxes of the first two rows, but shows six decimals in one and ten in the other.
void TstOptionsForms::shownDecimals_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("set");
    QTest::addColumn<QString>("shown");
    QTest::newRow("N_c_00") << "sensors" << "N_c_00" << 1.5 << "1.500000";
    QTest::newRow("Um00_1") << "sensors" << "Um00_1" << 1.5 << "1.5000000000";
    QTest::newRow("BiasG") << "sensors" << "BiasG" << -1.5 << "-1.50";
    QTest::newRow("volt1min_DSB") << "sensors" << "volt1min_DSB" << 36.0 << "36.00";
    QTest::newRow("Sa_rtk_DSB") << "correction" << "Sa_rtk_DSB" << 0.065535 << "0.065535";
    QTest::newRow("fh_HP_SB") << "correction" << "fh_HP_SB" << 2.5 << "2.50";
    QTest::newRow("Mag_abs_cut") << "correction" << "Mag_abs_cut" << 100000.0 << "100000";
    QTest::newRow("dI_cut") << "correction" << "dI_cut" << 65.0 << "65.000";
    QTest::newRow("gyroNoiseRMS_DSB") << "correction" << "gyroNoiseRMS_DSB" << 0.0 << "0.000000000";
    QTest::newRow("targetPosRightSB") << "correction" << "targetPosRightSB" << 100.0 << "100.00";
    QTest::newRow("T_LP_alt_DSB") << "correction" << "T_LP_alt_DSB" << 655.0 << "655.00";
}

void TstOptionsForms::shownDecimals()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(double, set);
    QFETCH(QString, shown);
    auto *d = shared(form).find<QDoubleSpinBox>(box);
    QVERIFY(d);
    const KeptValue kept(d);
    d->setValue(set);
    // cleanText() leaves out prefix and suffix, so a unit shown in the box does not disturb the
    // comparison.
    QCOMPARE(d->cleanText(), shown);
}

// Each row names a box and its twin, whose name adds "zupt" in front and "_DSB" at the end.
void TstOptionsForms::twinPairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("DUS_cut1") << "DUS_cut1" << "zuptDUS_cut1_DSB";
    QTest::newRow("DUS_cut2") << "DUS_cut2" << "zuptDUS_cut2_DSB";
    QTest::newRow("A_cut") << "A_cut" << "zuptA_cut_DSB";
    QTest::newRow("Td_cut_LP") << "Td_cut_LP" << "zuptTd_cut_LP_DSB";
    QTest::newRow("Td_cut_HP") << "Td_cut_HP" << "zuptTd_cut_HP_DSB";
    QTest::newRow("Ta_cut_1") << "Ta_cut_1" << "zuptTa_cut_1_DSB";
    QTest::newRow("Ta_cut_2") << "Ta_cut_2" << "zuptTa_cut_2_DSB";
}

// The dialog mirrors each pair both ways; a value taken over from the twin must never be clipped
// or rounded.
void TstOptionsForms::twinPairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    Form &f = shared(QStringLiteral("correction"));
    auto *a = f.find<QDoubleSpinBox>(first);
    auto *b = f.find<QDoubleSpinBox>(second);
    QVERIFY(a && b);
    // Both boxes are changed below, so both values have to be kept and restored.
    const KeptValue keptA(a), keptB(b);
    // Equal decimals and limits are what lets a value pass in either direction unchanged. If one
    // box had two decimals and the other three, 0.125 would come back altered after a round trip.
    QCOMPARE(a->decimals(), b->decimals());
    QCOMPARE(a->minimum(), b->minimum());
    QCOMPARE(a->maximum(), b->maximum());
    QCOMPARE(a->singleStep(), b->singleStep());
    // The two limits would reveal clipping and a single step would reveal rounding. The twin is
    // given a->value(), the number as the first box holds it, just as a mirrored change would hand
    // it over.
    for (double v : {a->minimum(), a->maximum(), a->singleStep()}) {
        a->setValue(v);
        b->setValue(a->value());
        QCOMPARE(b->value(), a->value());
    }
}

void TstOptionsForms::firstStates_data()
{
    noWidgetOutsideTheTable_data();
}

// What a freshly built form shows before the dialog loads the options.
void TstOptionsForms::firstStates()
{
    QFETCH(QString, form);
    // A new form is needed here, as the shared one may already have been changed and reset, and
    // the subject is the state that setupUi() alone leaves.
    Form f(form);
    // An integer box starts at 0 unless its range excludes it. T_Ins_Max_SB starts at 1 because
    // that is its minimum.
    for (QSpinBox *s : f.dialog->findChildren<QSpinBox *>())
        QVERIFY2(s->value() == (s->objectName() == QLatin1String("T_Ins_Max_SB") ? 1 : 0), qPrintable(s->objectName()));
    for (QDoubleSpinBox *d : f.dialog->findChildren<QDoubleSpinBox *>())
        QVERIFY2(d->value() == 0.0, qPrintable(d->objectName()));
    for (QCheckBox *c : f.dialog->findChildren<QCheckBox *>())
        QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    // EstimatorOff is the only radio button checked at the start. The other groups begin with no
    // choice at all, and the sensors form, which has no such button, begins with none checked.
    for (QRadioButton *r : f.dialog->findChildren<QRadioButton *>())
        QVERIFY2(r->isChecked() == (r->objectName() == QLatin1String("EstimatorOff")), qPrintable(r->objectName()));
    for (QGroupBox *g : f.dialog->findChildren<QGroupBox *>()) {
        // Only these two groups can be switched on and off by their title. Any other group that
        // became checkable by mistake would fail here.
        const bool checkable = g->objectName() == QLatin1String("ZuptOptions_GB")
                               || g->objectName() == QLatin1String("gyroScaleEstimation_GB");
        QVERIFY2(g->isCheckable() == checkable, qPrintable(g->objectName()));
        // The two checkable groups start switched on, unlike the plain check boxes above, so their
        // contents are usable from the beginning. The condition lets the other groups pass.
        QVERIFY2(!checkable || g->isChecked(), qPrintable(g->objectName()));
    }
}

// The children listed are a sample of different kinds: check boxes, labels, nested groups and
// boxes with a twin on another page of the settings. They show that the switch reaches through
// inner groups as well.
void TstOptionsForms::checkableGroupsEnableTheirChildren_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("ZuptOptions_GB") << "ZuptOptions_GB"
        << QStringList{"Freeze_PV_ChB", "freezeOrientation_ChB", "zuptThresholds_GB", "zuptDUS_cut1_DSB",
                       "zuptA_cut_DSB", "zuptDUS_cut3_DSB", "Vv_zupt_DSB", "zuptFilters_GB", "zuptTa_cut_2_DSB",
                       "Tv_zupt_DSB", "zuptVirtualMeasNoise_GB", "zuptSTD_Vh_DSB", "zuptSTD_Vv_DSB"};
    QTest::newRow("gyroScaleEstimation_GB") << "gyroScaleEstimation_GB"
        << QStringList{"Sw_k_init_LB", "Sw_k_init_DSB", "Sw_k_LB", "Sw_k_DSB"};
}

void TstOptionsForms::checkableGroupsEnableTheirChildren()
{
    QFETCH(QString, group);
    QFETCH(QStringList, children);
    Form f(QStringLiteral("correction"));
    auto *g = f.find<QGroupBox>(group);
    QVERIFY(g);
    QVERIFY(g->isChecked());
    // isEnabled() gives the effective state, which takes in every parent, and works on a dialog
    // that has not been shown.
    for (const QString &name : children)
        QVERIFY2(f.find(name)->isEnabled(), qPrintable(name));
    g->setChecked(false);
    // Goes through all descendants of the group, not only the listed ones, so a widget that
    // somehow stays usable is found too.
    for (QWidget *w : g->findChildren<QWidget *>())
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Makes sure the listed widgets really lie inside the group. One placed beside it would not
    // have been visited by the loop above, and its staying enabled would have gone unnoticed.
    for (const QString &name : children)
        QVERIFY(g->isAncestorOf(f.find(name)));
    // Switching the group on again must bring back every listed child; none may have been disabled
    // on its own account.
    g->setChecked(true);
    for (const QString &name : children)
        QVERIFY2(f.find(name)->isEnabled(), qPrintable(name));
}

void TstOptionsForms::radioButtonsExcludeInTheirGroupOnly_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("before");  // checked first, in order
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("checked"); // checked afterwards
    // Three buttons from separate groups are checked, then cor_GConstant is clicked. Only
    // cor_GOFK, from the same group, may go out; A_absAbsolute and cor_API stay, and EstimatorOff
    // is still on from the first state.
    QTest::newRow("horizon type leaves cut-on and azimuth type") << "correction"
        << QStringList{"A_absAbsolute", "cor_API", "cor_GOFK"} << "cor_GConstant"
        << QStringList{"A_absAbsolute", "cor_API", "cor_GConstant", "EstimatorOff"};
    QTest::newRow("azimuth type leaves horizon type") << "correction"
        << QStringList{"cor_GPI", "cor_AMixed"} << "cor_AProportional"
        << QStringList{"cor_GPI", "cor_AProportional", "EstimatorOff"};
    QTest::newRow("estimator on") << "correction" << QStringList() << "EstimatorOn" << QStringList{"EstimatorOn"};
    QTest::newRow("estimator back off") << "correction" << QStringList{"EstimatorOn"} << "EstimatorOff"
                                        << QStringList{"EstimatorOff"};
    // The sensors form has no button checked at the start, so the clicked one is all that remains.
    QTest::newRow("thermo compensation type") << "sensors" << QStringList{"ThermoCompTypeA"} << "ThermoCompTypeP"
                                              << QStringList{"ThermoCompTypeP"};
}

void TstOptionsForms::radioButtonsExcludeInTheirGroupOnly()
{
    QFETCH(QString, form);
    QFETCH(QStringList, before);
    QFETCH(QString, click);
    QFETCH(QStringList, checked);
    // A click cannot uncheck a button in an exclusive group, so the first state could not be
    // restored by clicking and each row gets a new form.
    Form f(form);
    for (const QString &name : before)
        f.find<QRadioButton>(name)->click();
    f.find<QRadioButton>(click)->click();
    QStringList now;
    // Collects every checked button of the whole form. A click that wrongly reached into another
    // group shows up as an extra or a missing name.
    for (QRadioButton *r : f.dialog->findChildren<QRadioButton *>())
        if (r->isChecked())
            now << r->objectName();
    // The search returns buttons in the order of the object tree and the rows list them by topic,
    // so both are sorted before they are compared.
    now.sort();
    checked.sort();
    QCOMPARE(now, checked);
}

void TstOptionsForms::focusChains_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("sensors") << "sensors" << sensorsChain();
    QTest::newRow("correction") << "correction" << correctionChain();
    // Widgets outside the explicit links keep the order in which they were made.
    QTest::newRow("sensors settings page") << "sensors"
        << QStringList{"rotateKalder_ADXL355_CB", "volt1min_DSB", "volt1max_DSB", "gyroSensorSet", "accSensorSet",
                       "IMU_Type_CB", "IMU_IniVar_ChB", "outputVariant_CB", "gyroBandWidth_CB", "pcbType_CB",
                       "accSensorVariant", "magSensorVariant", "imuplLPF_CB"};
    // None of these names appears in correctionChain(), so only their relative order is checked,
    // and other widgets may come between them.
    QTest::newRow("correction outside the links") << "correction"
        << QStringList{"wcG_max_gain_SB", "dI_cut", "Mag_abs_cut", "Td_cut_LP", "Td_cut_HP", "DUS_cut1",
                       "DUS_cut2", "wcA_max_gain_SB"};
}

void TstOptionsForms::focusChains()
{
    QFETCH(QString, form);
    QFETCH(QStringList, chain);
    Form f(form);
    // Holds for all rows: the listed widgets exist and follow one another in this order, whatever
    // lies between them.
    QCOMPARE(focusOrder(f.dialog.get(), chain), chain);
    // The explicit links join each widget to the next one directly: only inner parts of the
    // first (a spin box's line edit, a tab widget's bar and pages) lie between them.
    if (!chain.startsWith(QStringLiteral("optionsSensorsTabs"))
        && !chain.startsWith(QStringLiteral("optionsCorrectionTabs")))
        return;
    // Starts at the second entry, so the step from the outer tab widget to its first field is
    // covered by the order check alone. It stops one short of the end because each pass looks at a
    // pair.
    for (int i = 1; i + 1 < chain.size(); ++i) {
        QWidget *w = f.find(chain[i]);
        QWidget *next = w->nextInFocusChain();
        // Skips the inner parts of the current widget but stops at a listed name even inside it. A
        // tab widget can contain the next listed widget on one of its pages, and skipping all
        // descendants would run past it.
        while (next && w->isAncestorOf(next) && !chain.contains(next->objectName()))
            next = next->nextInFocusChain();
        QVERIFY2(next && next->objectName() == chain[i + 1],
                 qPrintable(QStringLiteral("after %1: %2").arg(chain[i], next ? next->objectName() : QString())));
    }
}

// A person pressing Tab on the first page walks the scale factors row by row.
void TstOptionsForms::tabKeyOnTheGyrosPage()
{
    Form f(QStringLiteral("sensors"));
    // The application has a focus widget only while one of its windows is active, so the dialog
    // must be shown and activated before any key is sent.
    f.dialog->show();
    f.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get(), 30000));
    auto *tabs = f.find<QTabWidget>("optionsSensorsTabs");
    // Begins on the tab bar, to which the tab widget passes its focus, so the first Tab has to
    // lead into the page at N_c_00.
    tabs->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(tabs->hasFocus(), 30000);
    // The step from N_c_02 to N_c_10 is the telling one: it ends a row and starts the next, where
    // a walk by columns would have gone from N_c_00 to N_c_10.
    for (const char *name : {"N_c_00", "N_c_01", "N_c_02", "N_c_10", "N_c_11"}) {
        // The key goes to whichever widget has the focus at that moment, so every step depends on
        // the one before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // A spin box hands its focus to its line edit.
        QWidget *holder = focus->objectName() == QLatin1String(name) ? focus : focus->parentWidget();
        QCOMPARE(holder ? holder->objectName() : QString(), QString::fromLatin1(name));
    }
}

void TstOptionsForms::fixedSizeCheckBoxes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::newRow("Alpha_K_est_Chb") << "correction" << "Alpha_K_est_Chb" << QSize(17, 17) << QSize(17, 17);
    QTest::newRow("ZUPT_IMU_P_ChB") << "correction" << "ZUPT_IMU_P_ChB" << QSize(15, 15) << QSize(15, 15);
    // Only the width is fixed. The height runs from 0 to 16777215, the largest size Qt allows a
    // widget and its default maximum, which means no limit.
    QTest::newRow("rotateKalder_ADXL355_CB") << "sensors" << "rotateKalder_ADXL355_CB" << QSize(15, 0)
                                             << QSize(15, 16777215);
}

// Boxes without a text of their own, captioned by a label beside them.
void TstOptionsForms::fixedSizeCheckBoxes()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    auto *c = shared(form).find<QCheckBox>(box);
    QVERIFY(c);
    QVERIFY(c->text().isEmpty());
    QCOMPARE(c->minimumSize(), minimum);
    QCOMPARE(c->maximumSize(), maximum);
    // Equal minimum and maximum sizes stop the box from stretching; the fixed policy also tells
    // the layout not to offer it spare width.
    QCOMPARE(c->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

void TstOptionsForms::buttons_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    // Covers both buttons on both forms. The enum values travel as int columns, and buttons()
    // casts the button back.
    for (const QString form : {"sensors", "correction"}) {
        QTest::addRow("%s OK", qPrintable(form)) << form << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::addRow("%s Cancel", qPrintable(form)) << form << int(QDialogButtonBox::Cancel)
                                                     << int(QDialog::Rejected);
    }
}

void TstOptionsForms::buttons()
{
    QFETCH(QString, form);
    QFETCH(int, button);
    QFETCH(int, result);
    Form f(form);
    // Connected before the dialog opens, so that no signal is missed and a second one would be
    // counted.
    QSignalSpy finished(f.dialog.get(), &QDialog::finished);
    // open() returns at once, where exec() would block in its own event loop and the click below
    // would never be reached.
    f.dialog->open();
    auto *box = f.find<QDialogButtonBox>("buttonBox");
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The dialog is a plain QDialog, so the link from the button box to accepting or rejecting it
    // can only come from the form's own setup.
    box->button(QDialogButtonBox::StandardButton(button))->click();
    // Exactly one signal: a button box connected twice would still close the dialog, but this
    // count guards the single end of it.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(f.dialog->result(), result);
    QVERIFY(!f.dialog->isVisible());
}

void TstOptionsForms::namedDialogKeepsItsName_data()
{
    noWidgetOutsideTheTable_data();
}

void TstOptionsForms::namedDialogKeepsItsName()
{
    QFETCH(QString, form);
    QDialog named;
    // The name is set before setupUi() runs, which gives a dialog its default name only if it has
    // none yet.
    named.setObjectName(QStringLiteral("already"));
    QDialog bare;
    if (form == QLatin1String("sensors")) {
        // Two separate form objects, because each one holds the widgets of a single dialog.
        Ui_OptionsSensors a, b;
        a.setupUi(&named);
        b.setupUi(&bare);
        QCOMPARE(bare.objectName(), QStringLiteral("OptionsSensors"));
    } else {
        Ui_OptionsCorrection a, b;
        a.setupUi(&named);
        b.setupUi(&bare);
        QCOMPARE(bare.objectName(), QStringLiteral("OptionsCorrection"));
    }
    // Checked after either branch, so one line serves both forms.
    QCOMPARE(named.objectName(), QStringLiteral("already"));
}

// Provides main() with a QApplication and runs the slots. The moc output has to be included after
// the class, since a Q_OBJECT class declared in a source file has no header from which it could be
// built separately.
QTEST_MAIN(TstOptionsForms)
#include "tst_optionsforms.moc"
