// The devices options form built on a bare dialog: every widget under its name with its class,
// holder, range and items; the pages, first states, focus chain, texts and button box that the
// devices options dialog relies on.

#include "tests/dialogs/keptvalue.h"
#include "tests/dialogs/optionsdevicesrows.h"
#include "widgets/hexspinbox.h"
#include "dialogs/optionsdevicesform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace optionsdevicesrows;

namespace {

// Builds the widget tree of Ui_OptionsDevices on a plain QDialog and compares it with the tables
// of optionsdevicesrows and with literal expectations. A Form owns one dialog and the ui filled on
// it. Cases that look at the first state share one lazily built Form, while those that type,
// toggle, show the dialog or install a translator build their own. allWidgets() supplies the table
// rows and byName() finds the widget for a row. editLimits() is the case that writes to the shared
// Form, and it holds a KeptValue meanwhile. The shared Form has to go before the application
// object does.
struct Form
{
    // Owns every widget through Qt's parent tree. The pointers in ui and m_byName are borrowed, so
    // they must not be used after the Form is gone. The initializer runs before the constructor
    // body, which is why setupUi() gets a live dialog.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    Ui_OptionsDevices ui;
    Form() { ui.setupUi(dialog.get()); }

    // The widgets by name, each name with every widget that carries it: one walk over the tree
    // for all the rows that look a name up.
    const QMultiHash<QString, QWidget *> &byName()
    {
        // Filled once, on the first call after setupUi(), so a widget added or renamed later is
        // not found here. A multi-hash keeps both widgets when two carry one name, which lets
        // conformance() count them; widgets without a name gather under the empty key.
        if (m_byName.isEmpty())
            for (QWidget *w : dialog->findChildren<QWidget *>())
                m_byName.insert(w->objectName(), w);
        return m_byName;
    }

private:
    QMultiHash<QString, QWidget *> m_byName;
};

std::unique_ptr<Form> g_shared;

Form &shared()
{
    // Built on the first call and not at static initialization, because a QWidget needs the
    // application object that QTEST_MAIN creates. Cases that take this Form must leave it as
    // setupUi() made it, since later cases read the same widgets.
    if (!g_shared)
        g_shared = std::make_unique<Form>();
    return *g_shared;
}

// The nearest group box, page or tab widget that holds a widget.
QString holder(QWidget *w)
{
    // Starts at the parent, so a group box or tab widget is not reported as its own holder.
    for (QWidget *x = w->parentWidget(); x; x = x->parentWidget()) {
        if (qobject_cast<QGroupBox *>(x))
            return x->objectName();
        // QTabWidget keeps its pages in an inner QStackedWidget, so this one check recognises tab
        // pages as well as the pages of a plain stacked widget.
        if (qobject_cast<QStackedWidget *>(x->parentWidget()))
            return x->objectName();
        // Reached for a tab page itself: from telvTab the walk passes the inner stack, whose
        // parent is not a stack, and stops here with "optionsDeviceTabs".
        if (qobject_cast<QTabWidget *>(x))
            return x->objectName();
        // The inner stack of a QTabWidget has a name starting with "qt_" and is passed over, so
        // the tab widget above it is reported. A stack named by the form is the holder of its own
        // pages, as externalSensors_StackedWidget is for "Tessary".
        if (qobject_cast<QStackedWidget *>(x) && !x->objectName().startsWith(QLatin1String("qt_")))
            return x->objectName();
        // The top of the tree: a widget in no group, page or tab gets the dialog's name.
        if (!x->parentWidget())
            return x->objectName();
    }
    // Reached when the widget has no parent, as for the dialog itself.
    return QString();
}

QStringList itemsOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList tabTexts(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

QStringList pageNames(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->widget(i)->objectName();
    return out;
}

// Expanded once: the conformance rows each take one by index.
const QList<Widget> &allWidgets()
{
    // A function-local static, so the reference that conformance() keeps stays valid for the whole
    // run and an index means the same widget in the data function and in the case.
    static const QList<Widget> all = [] {
        QList<Widget> out;
        for (const Row &row : rows())
            out << expand(row);
        return out;
    }();
    return all;
}


// Puts "~" before each text of the dialog's own context, so "Location" becomes "~Location". A text
// that setupUi() sets without translation stays unmarked and can be told apart.
class MarkingTranslator : public QTranslator
{
public:
    // The base class counts as empty until a file is loaded. This translator works without a file,
    // so it has to say that it has texts when it is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *ctx, const char *source, const char *, int) const override
    {
        if (QByteArray(ctx) == "OptionsDevices")
            return QStringLiteral("~") + QString::fromUtf8(source);
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // fall back to another translator or to the source text.
        return QString();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase() first and
// cleanupTestCase() last. A slot ending in _data fills the rows of the slot with the same name
// without that ending, so the two must be renamed together.
class TstOptionsDevicesForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void conformance_data();
    void conformance();
    void membersAreTheirObjects();
    void noWidgetOutsideTheTable();
    void comboItems_data();
    void comboItems();
    void pages();
    void firstStates();
    void editLimits_data();
    void editLimits();
    void hexBoxes_data();
    void hexBoxes();
    void checkableGroupsEnableTheirChildren_data();
    void checkableGroupsEnableTheirChildren();
    void radioButtonsExcludeInTheirGroupOnly();
    void focusChain();
    void buttonBox_data();
    void buttonBox();
    void textsPassTheTranslator();
    void namedDialogKeepsItsName();
};

void TstOptionsDevicesForm::initTestCase()
{
    // Has to come before the first Form: widgets take up the default locale when they are created.
    // With the C locale, number and date texts do not depend on the settings of the machine.
    QLocale::setDefault(QLocale::c());
}

void TstOptionsDevicesForm::cleanupTestCase()
{
    // The widgets must be destroyed while the application object exists. Left to static
    // destruction, they would go after main() had already destroyed it.
    g_shared.reset();
}

void TstOptionsDevicesForm::conformance_data()
{
    // The column carries an index into allWidgets() and not the widget's description; the row
    // itself is named after the widget, so a failure shows which one differs.
    QTest::addColumn<int>("index");
    const QList<Widget> all = allWidgets();
    for (int i = 0; i < all.size(); ++i)
        QTest::addRow("%s", qPrintable(all.at(i).name)) << i;
}

// Each widget once, of its class, in its group, with its range, decimals, step and first value
// (0 brought into the range, but for the PPS pulse width).
void TstOptionsDevicesForm::conformance()
{
    QFETCH(int, index);
    const Widget &w = allWidgets().at(index);
    const QList<QWidget *> found = shared().byName().values(w.name);
    // Checks presence and uniqueness at once: 0 means the widget is missing and 2 that the name is
    // used twice. It also protects the first() below from an empty list.
    QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1: %2 widgets").arg(w.name).arg(found.size())));
    QWidget *o = found.first();
    // The exact class name is compared, so a subclass or a base class in place of the listed class
    // fails, where a qobject_cast would accept a subclass.
    QCOMPARE(QString::fromLatin1(o->metaObject()->className()), w.cls);
    QCOMPARE(holder(o), w.parent);
    const Row &row = *w.row;
    // The sign of decimals chooses the kind: above 0 a double spin box, 0 an integer one, and
    // below 0 a widget without a range, for which class and holder are all that is checked.
    if (row.decimals > 0) {
        auto *d = qobject_cast<QDoubleSpinBox *>(o);
        QVERIFY(d);
        QCOMPARE(d->decimals(), row.decimals);
        QCOMPARE(d->minimum(), row.minimum);
        QCOMPARE(d->maximum(), row.maximum);
        QCOMPARE(d->singleStep(), row.step);
        QCOMPARE(d->value(), qBound(row.minimum, 0.0, row.maximum));
    } else if (row.decimals == 0) {
        auto *s = qobject_cast<QSpinBox *>(o);
        QVERIFY(s);
        QCOMPARE(s->minimum(), int(row.minimum));
        QCOMPARE(s->maximum(), int(row.maximum));
        QCOMPARE(s->singleStep(), int(row.step));
        // A range that leaves out 0 starts at its nearer end: markPeriod_SB, whose minimum is 2,
        // starts at 2. The pulse width is the one box with a start value of its own, 1000.
        const int first = w.name == QLatin1String("ppsControlPulseWidth_SB") ? 1000 : qBound(int(row.minimum), 0, int(row.maximum));
        QCOMPARE(s->value(), first);
    }
}

// Every member points at the widget or layout of its name.
void TstOptionsDevicesForm::membersAreTheirObjects()
{
    Form &f = shared();
    // Names are collected and reported together at the end, so one run shows each member that
    // differs instead of the first alone.
    QStringList wrong;
#define CHECK_MEMBER(Class, name)                                                                                      \
    if (static_cast<QObject *>(f.ui.name) != f.dialog->findChild<Class *>(QStringLiteral(#name)) || !f.ui.name)       \
        wrong << QStringLiteral(#name);
    // Expands to one check per listed member. The null test is needed besides the comparison: if a
    // member is unset and findChild() finds nothing, both sides are null and would compare equal.
    TELV_OD_FORM_MEMBERS(CHECK_MEMBER)
#undef CHECK_MEMBER
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
}

// The reverse of conformance(): that case starts from the table and looks for widgets, this one
// starts from the objects and looks for table entries. A widget added to the form without a row is
// reported here.
void TstOptionsDevicesForm::noWidgetOutsideTheTable()
{
    // Only names are read, which no case changes: the shared form serves.
    Form &f = shared();
    QSet<QString> known;
    for (const Widget &w : allWidgets())
        known.insert(w.name);
    for (const QString &l : layouts())
        known.insert(l);
    QStringList stray;
    QStringList twice;
    QSet<QString> seen;
    // Walks QObject and not QWidget, so named layouts and other non-widget children are covered
    // too.
    for (QObject *o : f.dialog->findChildren<QObject *>()) {
        const QString name = o->objectName();
        // Leaves out unnamed objects and the children that Qt creates for itself, such as the
        // scroll buttons of a tab bar.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("ScrollLeftButton")
            || name == QLatin1String("ScrollRightButton"))
            continue;
        if (!known.contains(name))
            stray << name;
        // Catches a layout that shares its name with a widget, which the count in conformance()
        // cannot see because it looks at widgets alone.
        if (seen.contains(name))
            twice << name;
        seen.insert(name);
    }
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1String(", "))));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1String(", "))));
    // Layouts have no conformance row, so their presence is checked here.
    for (const QString &l : layouts())
        QVERIFY2(f.dialog->findChild<QLayout *>(l), qPrintable(l));
}

void TstOptionsDevicesForm::comboItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // Each table entry stands for every pairing of its space-separated names and families, all
    // expected to have the same items.
    for (const ComboItems &it : optionsdevicesrows::comboItems())
        for (const QString &pattern : QString::fromLatin1(it.names).split(QLatin1Char(' ')))
            for (const QString &family : QString::fromLatin1(it.families).split(QLatin1Char(' '))) {
                QString name = pattern;
                // The family replaces "%S", and "-" stands for no suffix: a name "x%S" with the
                // families "- _INS" gives the rows "x" and "x_INS". A name without "%S" comes out
                // unchanged for each family.
                name.replace(QLatin1String("%S"), family == QLatin1String("-") ? QString() : family);
                QTest::addRow("%s", qPrintable(name)) << name << it.items;
            }
}

void TstOptionsDevicesForm::comboItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    // An unknown name yields a null pointer, which the cast passes on, so the check below fails
    // instead of the case crashing.
    auto *box = qobject_cast<QComboBox *>(shared().byName().value(name));
    QVERIFY(box);
    QCOMPARE(itemsOf(box), items);
    // A QComboBox selects its first item when it is filled from empty; without items its index
    // stays -1.
    QCOMPARE(box->currentIndex(), items.isEmpty() ? -1 : 0);
}

void TstOptionsDevicesForm::pages()
{
    Form &f = shared();
    QCOMPARE(tabTexts(f.ui.optionsDeviceTabs), QStringList({"TELV", "GNSS receiver", "Pressure sensor", "External sensors",
                                                            "CAN / COM4, COM5", "Ethernet", "Triggers"}));
    // Titles and page names are compared in the same order, so a page moved without its title is
    // noticed: position 4 must be both "CAN / COM4, COM5" and CAN_COM_Tab.
    QCOMPARE(pageNames(f.ui.optionsDeviceTabs), QStringList({"telvTab", "gnssReceiverTab", "airDataTab",
                                                             "ExternalSensorTab", "CAN_COM_Tab", "EthernetTab",
                                                             "TriggersTab"}));
    QCOMPARE(f.ui.optionsDeviceTabs->currentIndex(), 0);
    QStringList stack;
    for (int i = 0; i < f.ui.externalSensors_StackedWidget->count(); ++i)
        stack << f.ui.externalSensors_StackedWidget->widget(i)->objectName();
    QCOMPARE(stack, QStringList({"main", "Tessary", "MRU", "Ondrel", "Solvane", "page", "Brevant"}));
    QCOMPARE(f.ui.externalSensors_StackedWidget->currentIndex(), 0);
    QCOMPARE(tabTexts(f.ui.CAN_Adapter_Tabs), QStringList({"CAN1", "CAN2"}));
    QCOMPARE(pageNames(f.ui.CAN_Adapter_Tabs), QStringList({"tab", "tab_2"}));
    QCOMPARE(tabTexts(f.ui.CAN_1_Adapter_Tabs), QStringList({"Transmit", "Receive"}));
    QCOMPARE(pageNames(f.ui.CAN_1_Adapter_Tabs),
             QStringList({"CAN_1_Adapter_TransmitTab", "CAN_1_Adapter_ReceiveTab"}));
    // CAN2 has a transmit page and no receive page, unlike CAN1.
    QCOMPARE(tabTexts(f.ui.CAN_2_Adapter_Tabs), QStringList({"Transmit"}));
    QCOMPARE(pageNames(f.ui.CAN_2_Adapter_Tabs), QStringList({"CAN_2_Adapter_TransmitTab_2"}));
    for (QTabWidget *t : {f.ui.CAN_Adapter_Tabs, f.ui.CAN_1_Adapter_Tabs, f.ui.CAN_2_Adapter_Tabs})
        QCOMPARE(t->currentIndex(), 0);
}

void TstOptionsDevicesForm::firstStates()
{
    Form &f = shared();
    Ui_OptionsDevices &u = f.ui;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Devices options"));
    QCOMPARE(f.dialog->size(), QSize(801, 677));
    // Checkable groups and their first states.
    for (QGroupBox *g : {u.secondAntennaPosition_GB, u.antenasBaselineOrientation_GB, u.secondAntennaPosition_GB_Tessary,
                         u.antenasBaselineOrientation_GB_Tessary, u.markInputsControl_GB}) {
        QVERIFY2(g->isCheckable() && g->isChecked(), qPrintable(g->objectName()));
    }
    QVERIFY(!u.pvMeasPoint_GB->isCheckable());
    QVERIFY(u.COM4_On_GNSS_Tab_GB->isCheckable());
    QVERIFY(!u.COM4_On_GNSS_Tab_GB->isChecked());
    QVERIFY(!u.COM4_On_GNSS_Tab_GB->isEnabled());
    int checkable = 0;
    // Adds 1 for each checkable group. The five in the loop above and COM4_On_GNSS_Tab_GB make 6,
    // so any further group turned checkable fails.
    for (QGroupBox *g : f.dialog->findChildren<QGroupBox *>())
        checkable += g->isCheckable();
    QCOMPARE(checkable, 6);
    // No port choice and no correction mode is taken.
    for (QRadioButton *r : f.dialog->findChildren<QRadioButton *>())
        QVERIFY2(!r->isChecked(), qPrintable(r->objectName()));
    for (QCheckBox *c : f.dialog->findChildren<QCheckBox *>())
        QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    // Nothing starts hidden or disabled but the COM4 copy on the GNSS tab.
    for (QWidget *w : f.dialog->findChildren<QWidget *>()) {
        // Pages not shown are hidden by their tab or stacked widget.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
            || w->objectName().startsWith(QLatin1String("Scroll")) || qobject_cast<QStackedWidget *>(w->parentWidget()))
            continue;
        // Uses isHidden() and not isVisible(), since the dialog is not shown here and isVisible()
        // would be false for every widget. Widgets inside a page that is not current are still
        // checked, because only the page itself is marked hidden.
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
        const bool inCom4Copy = w == u.COM4_On_GNSS_Tab_GB || u.COM4_On_GNSS_Tab_GB->isAncestorOf(w);
        // isEnabled() takes disabled parents into account, so each child of the COM4 copy must
        // read false and every other widget true. The two sides must therefore differ: false
        // against true inside the copy, true against false outside it.
        QVERIFY2(w->isEnabled() != inCom4Copy, qPrintable(w->objectName()));
    }
    QCOMPARE(u.firmware->text(), QString());
    QVERIFY(u.firmware->isReadOnly());
    QVERIFY(u.firmware->hasFrame());
    QVERIFY(u.firmware->minimumWidth() >= 170);
    QCOMPARE(u.Mdec_date->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(u.Mdec_date->currentSection(), QDateTimeEdit::DaySection);
    QCOMPARE(u.GNSSInfo_LB->text(), QStringLiteral("TextLabel"));
    QCOMPARE(u.GNSSInfo_LB->palette().color(QPalette::Active, QPalette::WindowText), QColor(88, 88, 88));
    QCOMPARE(u.GNSSInfo_LB->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(117, 117, 117));
    QCOMPARE(u.mb_Ethernet_status_LB->text(), QStringLiteral("XXXXX"));
    QVERIFY(u.mb_Ethernet_status_LB->wordWrap());
    // One private address in all six address fields.
    const QString address = u.mb_IMU_IP_LE->text();
    QVERIFY(address.startsWith(QLatin1String("192.168.")) || address.startsWith(QLatin1String("10.")));
    for (QLineEdit *e : {u.mb_IMU_mask_LE, u.mb_IMU_gateway_LE, u.mb_USART1_IP_LE, u.mb_UART4_IP_LE, u.mb_UART8_IP_LE})
        QCOMPARE(e->text(), address);
    QCOMPARE(u.CAN_1_MessSet_Info_LB->text(), QStringLiteral("Chosen 255 bytes. Max data rate is 200Hz at 115200bps. "));
    QCOMPARE(u.CAN_2_MessSet_Info_LB->text(), u.CAN_1_MessSet_Info_LB->text());
    QCOMPARE(u.ppsControlPeriod_CB->maxVisibleItems(), 30);
    QCOMPARE(u.ppsControlPeriod_CB->currentText(), QStringLiteral("0.05"));
    QCOMPARE(u.useCAN_1_Transmit_CB->currentText(), QStringLiteral("Disabled"));
    QCOMPARE(u.useCAN_2_Transmit_CB->currentText(), QStringLiteral("Disabled"));
    QCOMPARE(u.CAN_1_MessSet_DataTypes_TW->columnCount(), 2);
    QVERIFY(u.CAN_1_MessSet_DataTypes_TW->isHeaderHidden());
    QCOMPARE(u.CAN_1_MessSet_DataTypes_TW->topLevelItemCount(), 0);
    QCOMPARE(u.CAN_1_MessSet_SelectedDataTypes_LW->count(), 0);
    QCOMPARE(u.CAN_1_MessSet_LoadFromFile_PB->toolTip(), QStringLiteral("Open CAN message configuration file"));
    QVERIFY(!u.CAN_1_MessSet_LoadFromFile_PB->icon().isNull());
    QVERIFY(!u.CAN_2_MessSet_Down_PB->icon().isNull());
    QCOMPARE(u.CAN_2_MessSet_Write_PB->toolTip(), QStringLiteral("Write CAN message configuration to device"));
    QCOMPARE(u.odometerPositionRelToIMU_GB_MRU->title(), QStringLiteral("Log offset relative to the IMU (m)"));
    for (QGroupBox *g : {u.odometerPositionRelToIMU_GB, u.odometerPositionRelToIMU_GB_Ondrel,
                         u.odometerPositionRelToIMU_GB_INS})
        QCOMPARE(g->title(), QStringLiteral("External data offset relative to the IMU (m)"));
    // The spaces at the end of this title and the next text are part of what is expected. They
    // also belong to the source text by which a translation is looked up, so trimming them in the
    // form would lose the match.
    QCOMPARE(u.COM_Port5_GB->title(), QStringLiteral("COM Port 5 Heading input "));
    QCOMPARE(u.gnssEnabled_ChB->text(), QStringLiteral("GNSS enabled  "));
    QCOMPARE(u.frqSynchrol_GB->title(), QStringLiteral("Glintara control"));
}

void TstOptionsDevicesForm::editLimits_data()
{
    QTest::addColumn<QString>("name");
    // "entered" is what setValue() is given and "shown" what the box holds afterwards, once
    // clamped to the range and rounded to its decimals.
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("shown");
    QTest::newRow("longitude -180") << "Longitude" << -180.0 << -179.99;
    QTest::newRow("declination above 360") << "Mdec" << 999.5 << 999.5;
    QTest::newRow("declination above 1000") << "Mdec" << 1200.0 << 1000.0;
    QTest::newRow("data rate 0") << "Period" << 0.0 << 1.0;
    QTest::newRow("ticks 0") << "ticksPerRev_SB" << 0.0 << 1.0;
    QTest::newRow("pulse length -1") << "pulseLength_DSB" << -1.0 << -1.0;
    // Rounding, not clamping: at six decimals 0.1234564 becomes 0.123456.
    QTest::newRow("pulse length six decimals") << "pulseLength_DSB_INS" << 0.1234564 << 0.123456;
    // 2.55 is 255 hundredths, the most one byte holds; the device test expects 0.37 in this box to
    // be written as the byte 37.
    QTest::newRow("baro noise above 2.55") << "STD_h_bar_DSB" << 3.0 << 2.55;
    QTest::newRow("air speed above 25.5") << "v_air_cut_DSB" << 30.0 << 25.5;
    QTest::newRow("bandwidth above 255") << "DiffPress_bandwidth_SB" << 300.0 << 255.0;
    QTest::newRow("air temperature negative") << "t_air_offset_DSB" << -150.0 << -150.0;
    QTest::newRow("threshold 6553.5") << "IA_GyroThreshold_DSB" << 7000.0 << 6553.5;
    QTest::newRow("Q_w negative") << "q_w_DSB" << -999.123456 << -999.123456;
    QTest::newRow("function code") << "mb_UART4_FunctionCode_SB" << 17.0 << 16.0;
    // This row and the next fix both ends of the range, 400001 to 465536, which spans 65536
    // register numbers.
    QTest::newRow("first register low") << "mb_UART8_FirstRegister_SB" << 400000.0 << 400001.0;
    QTest::newRow("first register high") << "mb_UART8_FirstRegister_SB" << 465537.0 << 465536.0;
    QTest::newRow("mark period 1") << "markPeriod_SB" << 1.0 << 2.0;
    QTest::newRow("factor eight decimals") << "CAN_Sig1_Factor_DSB" << 1.123456789 << 1.12345679;
    QTest::newRow("offset lowest") << "CAN_Sig2_Offset_DSB" << -200000000000.0 << -100000000000.0;
}

void TstOptionsDevicesForm::editLimits()
{
    QFETCH(QString, name);
    QFETCH(double, entered);
    QFETCH(double, shown);
    QWidget *w = shared().byName().value(name);
    QVERIFY(w);
    // Created before the value is set and alive until the case returns, also when a comparison
    // fails and returns early, because the box belongs to the shared Form.
    const KeptValue kept(w);
    // The two spin box classes are siblings, neither derived from the other, so a box that fails
    // this cast is tried as an integer one.
    if (auto *d = qobject_cast<QDoubleSpinBox *>(w)) {
        d->setValue(entered);
        QCOMPARE(d->value(), shown);
    } else {
        auto *s = qobject_cast<QSpinBox *>(w);
        QVERIFY(s);
        s->setValue(int(entered));
        QCOMPARE(s->value(), int(shown));
    }
}

void TstOptionsDevicesForm::hexBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("priority") << "CAN_1_Priority_EDP_DP_HSB" << 0x1F << "0x1F" << "0x1F";
    QTest::newRow("PDU format") << "CAN_2_PDU_Format_HSB" << 0xFF << "0xFF" << "0xFF";
    QTest::newRow("device identifier") << "CAN_1_DeviceIdentifier_HSB" << 0x7F << "0x7F" << "0x7F";
    QTest::newRow("message id") << "CAN_Sig3_MesID_HSB" << 0x7FF << "0x7FF" << "0x7FF";
    QTest::newRow("message id, seventh character cut") << "CAN_Sig1_MesID_HSB" << 0x7FF << "0x12345" << "0x1234";
    // Four characters fit, counting the "0x": of "0x1AB" the B is the fifth and is refused, which
    // leaves "0x1A".
    QTest::newRow("byte box, three digits cut") << "CAN_1_PDU_Format_HSB" << 0xFF << "0x1AB" << "0x1A";
}

// Each box shows "0x0" first and takes as many characters as its maximum needs.
void TstOptionsDevicesForm::hexBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f;
    auto *h = f.dialog->findChild<HexSpinBox *>(name);
    QVERIFY(h);
    QCOMPARE(h->maximum(), maximum);
    QCOMPARE(h->text(), QStringLiteral("0x0"));
    // The "0x" is part of the text itself and not a spin box prefix. That matters below:
    // selectAll() leaves a prefix out, so typing "0x1F" over the selection replaces the whole
    // text.
    QCOMPARE(h->prefix(), QString());
    QCOMPARE(h->suffix(), QString());
    f.dialog->show();
    h->setFocus();
    h->selectAll();
    QTest::keyClicks(h, typed);
    // Read straight after the last key, without Enter or a change of focus, so it shows what the
    // editor accepted while typing.
    QCOMPARE(h->text(), shown);
}

void TstOptionsDevicesForm::checkableGroupsEnableTheirChildren_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("child");
    QTest::newRow("secondary antenna, Tessary") << "secondAntennaPosition_GB_Tessary" << "roGpsUp_2_SB_Tessary";
    QTest::newRow("baseline, device tab") << "antenasBaselineOrientation_GB" << "beta_DSB";
    QTest::newRow("mark inputs") << "markInputsControl_GB" << "markPeriod_SB";
}

void TstOptionsDevicesForm::checkableGroupsEnableTheirChildren()
{
    QFETCH(QString, group);
    QFETCH(QString, child);
    Form f;
    auto *g = f.dialog->findChild<QGroupBox *>(group);
    QWidget *c = f.dialog->findChild<QWidget *>(child);
    QVERIFY(g && c);
    // The child has to start enabled, which holds because its group starts checked; otherwise the
    // next check would prove nothing.
    QVERIFY(c->isEnabled());
    g->setChecked(false);
    QVERIFY(!c->isEnabled());
    g->setChecked(true);
    QVERIFY(c->isEnabled());
}

void TstOptionsDevicesForm::radioButtonsExcludeInTheirGroupOnly()
{
    Form f;
    Ui_OptionsDevices &u = f.ui;
    u.receiverPorts_2_COM_RB_Main->setChecked(true);
    u.receiverPorts_2_Ethernet_RB_INS->setChecked(true);
    u.receiverPorts_2_COM_RB->setChecked(true);
    // Takes the choice away from receiverPorts_2_COM_RB_Main, its partner in the same group. The
    // INS and unsuffixed buttons set before it stay checked, so the copies of this choice do not
    // affect each other.
    u.receiverPorts_2_Ethernet_RB_Main->setChecked(true);
    QVERIFY(!u.receiverPorts_2_COM_RB_Main->isChecked());
    QVERIFY(u.receiverPorts_2_Ethernet_RB_INS->isChecked());
    QVERIFY(u.receiverPorts_2_COM_RB->isChecked());
    u.GNSS_corr_type_SBAS_RB->setChecked(true);
    u.GNSS_corr_type_DGPS_RB->setChecked(true);
    QVERIFY(!u.GNSS_corr_type_SBAS_RB->isChecked());
    // Checks that the choice for port 3 disturbs neither the port 2 choice nor the correction
    // mode.
    u.receiverPorts_3_Ethernet_RB->setChecked(true);
    QVERIFY(u.receiverPorts_2_COM_RB->isChecked());
    QVERIFY(u.GNSS_corr_type_DGPS_RB->isChecked());
}

// Tab from the tab bar walks the device page's chain; hidden pages are skipped.
void TstOptionsDevicesForm::focusChain()
{
    Form f;
    f.dialog->show();
    // The application has a focus widget only while one of its windows is active, so the key
    // presses below must wait for this.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
    // The tab widget hands focus to its tab bar, so the first Tab key lands on DeviceType.
    f.ui.optionsDeviceTabs->setFocus();
    const QStringList expected{"DeviceType", "Period", "ptnv", "Device_Name", "IDN", "firmware", "Latitude",
                               "Longitude", "Altitude", "Mdec_date", "autoButton", "AlAngles_0", "AlAngles_1",
                               "AlAngles_2", "verticalPosition_CB", "autoStart_CB"};
    // The date box takes Tab through its day, month and year before it lets go.
    QStringList walked;
    // The limit of 3 * 16 = 48 key presses ends the loop if focus gets stuck or circles among a
    // few widgets; the comparison then fails on the shorter or different list.
    for (int i = 0; i < 3 * expected.size() && walked.size() < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // A name is added only when it differs from the last one, so the several Tab presses spent
        // inside the date box count once.
        if (walked.isEmpty() || walked.last() != name)
            walked << name;
    }
    QCOMPARE(walked, expected);

    // The whole chain as set, across the GNSS page.
    const QStringList chain{"optionsDeviceTabs", "DeviceType", "Period", "ptnv", "Device_Name", "IDN", "firmware",
                            "Latitude", "Longitude", "Altitude", "Mdec_date", "autoButton", "AlAngles_0", "AlAngles_1",
                            "AlAngles_2", "verticalPosition_CB", "autoStart_CB", "Fgps_SB", "GNSS_COM2_DataRate_CB",
                            "GNSS_corr_type_NO_RB", "GNSS_corr_type_AUTO_RB", "GNSS_corr_type_SBAS_RB",
                            "GNSS_corr_type_DGPS_RB", "useSBAS_CB", "useDGPS_CB", "GNSSModelsList_Button",
                            "GNSSModels_ComboBox"};
    for (int i = 1; i < chain.size(); ++i) {
        QWidget *from = f.dialog->findChild<QWidget *>(chain.at(i - 1));
        QWidget *to = f.dialog->findChild<QWidget *>(chain.at(i));
        // nextInFocusChain() also returns widgets on hidden pages, so links across the GNSS page
        // can be checked although the Tab key does not go there from the first page.
        QWidget *next = from->nextInFocusChain();
        // A compound widget's inner editor follows it in the chain.
        while (next && next != to && from->isAncestorOf(next))
            next = next->nextInFocusChain();
        QVERIFY2(next == to, qPrintable(chain.at(i - 1) + QLatin1String(" -> ") + chain.at(i)));
    }
}

void TstOptionsDevicesForm::buttonBox_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TstOptionsDevicesForm::buttonBox()
{
    QFETCH(int, button);
    QFETCH(int, result);
    Form f;
    QCOMPARE(f.ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(f.ui.buttonBox->orientation(), Qt::Horizontal);
    // The spy must exist before the click, since it records only signals sent after its creation.
    // A count of 1 also shows that the button closes the dialog once and not twice.
    QSignalSpy finished(f.dialog.get(), &QDialog::finished);
    f.dialog->show();
    QTest::mouseClick(f.ui.buttonBox->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.dialog->result(), result);
}

void TstOptionsDevicesForm::textsPassTheTranslator()
{
    MarkingTranslator marks;
    // Installed just while the Form is built: setupUi() stores the translated texts in the
    // widgets, so they keep their "~" after the translator is removed. The shared Form would not
    // do here, as it may already hold unmarked texts.
    QCoreApplication::installTranslator(&marks);
    Form f;
    QCoreApplication::removeTranslator(&marks);
    Ui_OptionsDevices &u = f.ui;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("~Devices options"));
    QCOMPARE(u.optionsDeviceTabs->tabText(4), QStringLiteral("~CAN / COM4, COM5"));
    QCOMPARE(u.CAN_1_Adapter_Tabs->tabText(1), QStringLiteral("~Receive"));
    QCOMPARE(u.magneticModel->title(), QStringLiteral("~Location"));
    QCOMPARE(u.LongitudeLabel->text(), QStringLiteral("~Longitude (deg)"));
    QCOMPARE(u.autoButton->text(), QStringLiteral("~Calculate"));
    QCOMPARE(u.useSBAS_CB->itemText(1), QStringLiteral("~Auto SBAS"));
    QCOMPARE(u.CAN_2_MessSet_Clear_PB->toolTip(), QStringLiteral("~Clear All"));
    QCOMPARE(u.extMC_CB_Brevant->itemText(2), QStringLiteral("~Lumbrix"));
    // The tree's header texts are not translated.
    QCOMPARE(u.CAN_1_MessSet_DataTypes_TW->headerItem()->text(1), QStringLiteral("2"));
}

// setupUi() gives the dialog the name "OptionsDevices" only when it has none. The default name
// matters to conformance() too, because holder() returns it for widgets that lie directly on the
// dialog.
void TstOptionsDevicesForm::namedDialogKeepsItsName()
{
    QDialog named;
    named.setObjectName(QStringLiteral("mine"));
    Ui_OptionsDevices ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("mine"));
    QDialog bare;
    Ui_OptionsDevices ui2;
    ui2.setupUi(&bare);
    QCOMPARE(bare.objectName(), QStringLiteral("OptionsDevices"));
}

// Supplies main() with the application object that the widgets need. The moc file has to be
// included after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstOptionsDevicesForm)
#include "tst_optionsdevicesform.moc"
