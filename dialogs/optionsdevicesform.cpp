// The devices options form: the builder helpers, the seven tabs (the external sensors tab
// from one builder a group template, stamped per device family), the closing steps and the
// translation walk.

#include "dialogs/optionsdevicesform.h"

#include "widgets/hexspinbox.h"
#include "widgets/widgetfunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

// Builds the widget tree of the devices options dialog in code and gives it its texts. setupUi
// lets the Builder fill the tabs, finds the form's members in the finished tree by object name,
// sets the focus order and connects the button box. The Builder does not set translatable texts
// itself: it notes them in a list shared with the form, and retranslateUi walks that list, so the
// texts can be renewed at any time. Object names tie the parts together, so they must be unique
// among the bound members and match the names the dialog's slots use.
#define TR(s) QT_TRANSLATE_NOOP("OptionsDevices", s)

namespace {

using Text = Ui_OptionsDevices::Text;
using Items = std::initializer_list<const char *>;

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// The address the Ethernet line edits show until the dialog loads the record.
const char *const kPlaceholderAddress = "192.168.0.100";

// TR marks a string for the translation tools and leaves it in the source language, so these lists
// hold untranslated text until retranslateUi runs. Being at namespace scope, the lists keep their
// arrays for the life of the program.
const Items kNmeaRates = {TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")};
// The same rates with No put in front, so the indexes of the two lists are one apart: 5 Hz is
// index 3 above and index 4 here.
const Items kPortRates = {TR("No"), TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")};
// The baud lists start at different rates, so an index has a meaning just together with its list:
// 115200 is index 4 here and index 6 in the two lists below.
const Items kCom3Bauds = {TR("9600"), TR("19200"), TR("38400"), TR("57600"), TR("115200"), TR("230400"), TR("460800")};
const Items kBaudsTo460800 = {TR("4800"),  TR("9600"),   TR("14400"),  TR("19200"), TR("38400"),
                              TR("57600"), TR("115200"), TR("230400"), TR("460800")};
const Items kBaudsTo921600 = {TR("4800"),   TR("9600"),   TR("14400"),  TR("19200"),  TR("38400"),
                              TR("57600"),  TR("115200"), TR("230400"), TR("460800"), TR("921600")};
const Items kCanBauds = {TR("10K"), TR("20K"), TR("50K"), TR("100K"), TR("125K"), TR("250K"), TR("500K"), TR("1M")};
// Index 0 means Disabled for the transmit boxes and for the three message type boxes alike; the
// CAN slots are handed this index.
const Items kCanFrames = {TR("Disabled"), TR("CAN 2.0A"), TR("CAN 2.0B")};

// Makes widgets under their object names and keeps their texts for the translation walk.
class Builder
{
public:
    // The builder writes into the caller's list and keeps a reference to it, so the list has to
    // outlive the builder.
    explicit Builder(QList<Text> &texts) : m_texts(texts) {}

    // Creates the widget under its parent, which owns it from then on. The object name is more
    // than a label: setupUi finds the form's members by it, so a misspelt name leaves a member
    // null.
    template <class W> W *make(QWidget *parent, const QString &name)
    {
        W *w = new W(parent);
        w->setObjectName(name);
        return w;
    }
    // Installs the layout on the owner at once. A widget takes one layout, so a second call for
    // the same owner would leave it with the first and a Qt warning.
    template <class L> L *layout(QWidget *owner, const QString &name = QString())
    {
        L *l = new L(owner);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    }
    // Made without a parent, for nesting in another layout. The caller has to add it with
    // addLayout, which passes on the ownership; otherwise nobody deletes it and its widgets stay
    // unplaced.
    template <class L> L *sublayout(const QString &name = QString())
    {
        L *l = new L;
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    }

    // Notes which text belongs on which widget instead of setting it; retranslateUi does that. A
    // null or empty source is not noted, so that widget keeps the text it has.
    void text(QObject *target, Text::Kind kind, const char *source)
    {
        if (source && *source)
            m_texts.append(Text{target, kind, source, {}, nullptr});
    }

    QLabel *label(QWidget *p, const QString &name, const char *caption, Qt::Alignment a = kRight)
    {
        QLabel *l = make<QLabel>(p, name);
        l->setAlignment(a);
        text(l, Text::Label, caption);
        return l;
    }
    QCheckBox *check(QWidget *p, const QString &name, const char *own = nullptr)
    {
        QCheckBox *c = make<QCheckBox>(p, name);
        text(c, Text::Button, own);
        return c;
    }
    // A check box without text whose group or caption names it.
    QCheckBox *bareCheck(QWidget *p, const QString &name)
    {
        QCheckBox *c = make<QCheckBox>(p, name);
        c->setFixedSize(15, 15);
        return c;
    }
    QRadioButton *radio(QWidget *p, const QString &name, const char *own)
    {
        QRadioButton *r = make<QRadioButton>(p, name);
        text(r, Text::Button, own);
        return r;
    }
    QPushButton *button(QWidget *p, const QString &name, const char *own)
    {
        QPushButton *b = make<QPushButton>(p, name);
        text(b, Text::Button, own);
        return b;
    }
    // Items given here are filled in by retranslateUi, and the box is empty before that. Without
    // items no entry is noted, so a translation walk leaves the box alone; that suits boxes whose
    // lists come from other code, such as ppsSwitch_CB.
    QComboBox *combo(QWidget *p, const QString &name, Items items = {})
    {
        QComboBox *c = make<QComboBox>(p, name);
        // The list is copied into a QList because an initializer list given in a call does not
        // outlive that call. Just the pointers are copied, so the strings must be literals.
        if (items.size() > 0)
            m_texts.append(Text{c, Text::Items, nullptr, QList<const char *>(items), nullptr});
        return c;
    }
    // The range also corrects the value: a new box stands at 0, so with a minimum of 1 it shows 1
    // from the start.
    QSpinBox *spin(QWidget *p, const QString &name, int minimum, int maximum)
    {
        QSpinBox *s = make<QSpinBox>(p, name);
        s->setRange(minimum, maximum);
        return s;
    }
    QDoubleSpinBox *dspin(QWidget *p, const QString &name, double minimum, double maximum, int decimals,
                          double step)
    {
        QDoubleSpinBox *s = make<QDoubleSpinBox>(p, name);
        s->setDecimals(decimals); // before the range, which it rounds
        s->setRange(minimum, maximum);
        s->setSingleStep(step);
        return s;
    }
    HexSpinBox *hex(QWidget *p, const QString &name, int maximum)
    {
        HexSpinBox *h = make<HexSpinBox>(p, name);
        h->setMaximum(maximum);
        h->setPrefix(QString());
        h->setSuffix(QString());
        return h;
    }
    QGroupBox *group(QWidget *p, const QString &name, const char *title = nullptr)
    {
        QGroupBox *g = make<QGroupBox>(p, name);
        text(g, Text::Group, title);
        return g;
    }
    // A maxLength of 0 or less sets no limit, which is what addressEdit relies on.
    QLineEdit *edit(QWidget *p, const QString &name, int maxLength = -1)
    {
        QLineEdit *e = make<QLineEdit>(p, name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    }
    // The placeholder goes through the text list, so it is written by retranslateUi. Stored
    // addresses therefore have to be loaded after that call, or the placeholder replaces them.
    QLineEdit *addressEdit(QWidget *p, const QString &name)
    {
        QLineEdit *e = edit(p, name);
        text(e, Text::LineText, kPlaceholderAddress);
        return e;
    }
    // Adds the page with an empty title and notes the tab widget together with the page. The title
    // is later set by looking up the page's index, so tabs can be reordered without touching the
    // texts. addTab gives the page to the tab widget.
    QWidget *tabPage(QTabWidget *tabs, const QString &name, const char *title)
    {
        auto *page = new QWidget;
        page->setObjectName(name);
        tabs->addTab(page, QString());
        m_texts.append(Text{tabs, Text::TabText, title, {}, page});
        return page;
    }
    // With beside false the button shows just its icon; the text is still noted but not displayed.
    // The icon is fetched at once, so the resources must be registered before the first call, as
    // setupUi does.
    QToolButton *tool(QWidget *p, const QString &name, const char *own, const char *tip, const char *icon,
                      bool beside)
    {
        QToolButton *t = make<QToolButton>(p, name);
        text(t, Text::Button, own);
        text(t, Text::ToolTip, tip);
        t->setIcon(cachedIcon(QString::fromLatin1(icon)));
        t->setToolButtonStyle(beside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        return t;
    }

    // The width is a size hint, not a limit: the spacer grows into free space and pushes its
    // neighbours apart. The layout it is added to takes ownership.
    static QSpacerItem *hspace(int w = 40) { return new QSpacerItem(w, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
    static QSpacerItem *vspace(int h = 20) { return new QSpacerItem(20, h, QSizePolicy::Minimum, QSizePolicy::Expanding); }

    // A row of three caption and editor pairs between spacers (lever arms, angles).
    struct Axis
    {
        // Marked with TR by the callers, since it is translated later. The two names below it are
        // object names and already carry the page suffix.
        const char *caption;
        QString label;
        QString editor;
        double minimum;
        double maximum;
    };
    // Puts a spacer between the pairs but none before the first or after the last, so three axes
    // give eight layout items. The same decimals and step apply to the whole row, while the range
    // belongs to the single axis.
    void axes(QWidget *g, QBoxLayout *box, std::initializer_list<Axis> list, int decimals, double step,
              int spacerWidth)
    {
        bool first = true;
        for (const Axis &a : list) {
            if (!first)
                box->addItem(hspace(spacerWidth));
            first = false;
            box->addWidget(label(g, a.label, a.caption));
            box->addWidget(dspin(g, a.editor, a.minimum, a.maximum, decimals, step));
        }
    }
    // The two antenna positions and the baseline orientation, with a suffix of the family.
    QGroupBox *antennaPosition(QWidget *p, const QString &name, const char *title, const QString &infix,
                               const QString &s)
    {
        // The names are put together from infix and suffix: "_2" and "_Tessary" give
        // roGpsRight_2_SB_Tessary. With both empty the result is roGpsRight_SB, the primary
        // antenna on the device tab.
        QGroupBox *g = group(p, name, title);
        auto *box = layout<QHBoxLayout>(g);
        axes(g, box,
             {{TR("Right"), "roGpsRight" + infix + "_LB" + s, "roGpsRight" + infix + "_SB" + s, -100, 100},
              {TR("Forward"), "roGpsForward" + infix + "_LB" + s, "roGpsForward" + infix + "_SB" + s, -100, 100},
              {TR("Up"), "roGpsUp" + infix + "_LB" + s, "roGpsUp" + infix + "_SB" + s, -100, 100}},
             2, 1, 27);
        return g;
    }
    QGroupBox *baseline(QWidget *p, const QString &s)
    {
        // Used on the device tab and on the Tessary page; the suffix keeps their names, and so the
        // form members, apart.
        QGroupBox *g = group(p, "antenasBaselineOrientation_GB" + s, TR("Antennas baseline orientation (deg)"));
        auto *box = layout<QHBoxLayout>(g);
        axes(g, box,
             {{TR("Alpha"), "alpha_LB" + s, "alpha_DSB" + s, -180, 180},
              {TR("Beta"), "beta_LB" + s, "beta_DSB" + s, -90, 90}},
             2, 1, 27);
        return g;
    }
    static void checkedGroup(QGroupBox *g)
    {
        // A checkable group disables its contents while unchecked, so this check mark switches the
        // whole block. Its toggled signal is what makeConnections hooks for the antenna groups.
        g->setCheckable(true);
        g->setChecked(true);
    }

    // --- tabs ------------------------------------------------------------------------------
    void deviceTab(QWidget *tab, Ui_OptionsDevices &ui);
    void gnssTab(QWidget *tab, Ui_OptionsDevices &ui);
    void airDataTab(QWidget *tab);
    void externalSensorsTab(QWidget *tab);
    void canComTab(QWidget *tab);
    void ethernetTab(QWidget *tab);
    void triggersTab(QWidget *tab);

    // --- group templates of the external sensors pages --------------------------------------
    enum class KfVariant { Full, WithoutKA, TessaryRow, MruRow, SolvaneKA };
    // The templates are stamped on more than one page of the same dialog, so s is appended to the
    // object names to keep them distinct. The main page passes an empty suffix and has the plain
    // names.
    QGroupBox *encoderOdometer(QWidget *p, const QString &s);
    QGroupBox *kalmanFilter(QWidget *p, const QString &s, KfVariant variant);
    QGroupBox *compass(QWidget *p, const QString &s);
    QGroupBox *aidingData(QWidget *p, const QString &s);
    QGroupBox *windEstimation(QWidget *p, const QString &s, const QString &noiseGroup);
    QGroupBox *dvlFrame(QWidget *p, const QString &s);
    QGroupBox *dataOffset(QWidget *p, const QString &s, const char *title);
    struct ExtGnssNames
    {
        // The main page has plain names but needs a radio suffix of its own, because the GNSS tab
        // already has a receiverPorts_2_COM_RB and a receiverPorts_2_Ethernet_RB. Group, line and
        // frame names follow no common pattern, hence separate fields.
        QString group, suffix, radioSuffix, line1, line2, rateFrame;
    };
    // asGrid selects the layout type of the group. The Tessary page casts the layout back to
    // QVBoxLayout and so depends on passing false.
    QGroupBox *extGnss(QWidget *p, const ExtGnssNames &n, bool asGrid);

    // --- CAN templates ------------------------------------------------------------------------
    void canTransmitPage(QWidget *page, int adapter);
    void canReceivePage(QWidget *page);

private:
    // Belongs to the form, not to the builder; it has to stay after the builder is gone because
    // retranslateUi walks it.
    QList<Text> &m_texts;
};

// --- device tab ---------------------------------------------------------------------------------

void Builder::deviceTab(QWidget *tab, Ui_OptionsDevices &ui)
{
    // Three columns: the device group in the first with the location over the other two, then
    // alignment, auto start and vertical position side by side, then the position groups. The
    // spacer in the last row takes up spare height so the groups keep to the top.
    auto *grid = layout<QGridLayout>(tab, "gridLayout_18");

    QGroupBox *kry = group(tab, "kryPreferences");
    auto *g = layout<QGridLayout>(kry, "gridLayout");
    g->setVerticalSpacing(0);
    g->setContentsMargins(2, 2, 4, 3);
    g->addWidget(label(kry, "DeviceTypeLabel", TR("IMU type")), 0, 0);
    g->addWidget(combo(kry, "DeviceType",
                       {TR("Reserved1"), TR("AHRS"), TR("VG"), TR("MC"), TR("QUELLI"), TR("QUELLM"), TR("QUELLA")}),
                 0, 1);
    g->addWidget(label(kry, "COM1_bps_LB", TR("COM Port bps")), 1, 0);
    // The data rate check reads the text of this box as a number, so the entries have to stay
    // plain digits in translations too.
    g->addWidget(combo(kry, "COM1_bps_CB", kBaudsTo921600), 1, 1);
    g->addWidget(label(kry, "algorithmType_LB", TR("Algorithm type")), 2, 0);
    g->addWidget(combo(kry, "algorithmType_CB",
                       {TR("DEFAULT"), TR("INS"), TR("AHRS"), TR("Ostrel"), TR("VG"), TR("IMU"), TR("VR"),
                        TR("IMU & GNSS")}),
                 2, 1);

    g->addWidget(label(kry, "PeriodLabel", TR("Data rate (Hz)")), 3, 0);
    auto *periodRow = sublayout<QHBoxLayout>();
    periodRow->setSpacing(7);
    // A starting range; processAlgorithmTypeIndexChanged replaces the maximum with 2000 or 200
    // once the algorithm box changes.
    QSpinBox *period = spin(kry, "Period", 1, 800);
    QSizePolicy stretch = period->sizePolicy();
    // Gives the spare width of the row to the rate box, leaving the Fixed check box at its own
    // size. sizePolicy() returns a copy, so the changed policy has to be set again.
    stretch.setHorizontalStretch(1);
    period->setSizePolicy(stretch);
    periodRow->addWidget(period);
    periodRow->addWidget(check(kry, "fixedDataRate_ChB", TR("Fixed")));
    g->addLayout(periodRow, 3, 1);

    g->addWidget(label(kry, "averagedOutputData_LB", TR("Averaged output data")), 4, 0);
    g->addWidget(bareCheck(kry, "averagedOutputData_ChB"), 4, 1);

    g->addWidget(label(kry, "ptnvLabel", TR("Initial alignment: time (s)")), 5, 0);
    auto *alignRow = sublayout<QHBoxLayout>();
    alignRow->setSpacing(7);
    alignRow->addWidget(spin(kry, "ptnv", 0, 600));
    alignRow->addWidget(label(kry, "extInitAlignedData_LB", TR("Data block")));
    alignRow->addWidget(combo(kry, "extInitAlignedData_CB"));
    g->addLayout(alignRow, 5, 1);

    g->addWidget(label(kry, "IA_Thresholds_LB", TR("Thresholds:")), 6, 0);
    auto *thresholdRow = sublayout<QHBoxLayout>();
    thresholdRow->setSpacing(6);
    thresholdRow->addWidget(label(kry, "IA_GyroThreshold_LB", TR("Gyro (deg/s)")));
    thresholdRow->addWidget(dspin(kry, "IA_GyroThreshold_DSB", 0, 6553.5, 1, 0.1));
    thresholdRow->addWidget(label(kry, "IA_MagThreshold_LB", TR("Mag (µT)")));
    thresholdRow->addWidget(dspin(kry, "IA_MagThreshold_DSB", 0, 6553.5, 1, 0.1));
    g->addLayout(thresholdRow, 6, 1);

    g->addWidget(label(kry, "Device_NameLabel", TR("IMU s/n")), 7, 0);
    auto *nameRow = sublayout<QHBoxLayout>();
    nameRow->setSpacing(7);
    nameRow->addWidget(edit(kry, "Device_Name", 8));
    nameRow->addWidget(check(kry, "IMU_sn_var_ChB", TR("Editable")));
    g->addLayout(nameRow, 7, 1);
    g->addWidget(label(kry, "IDNLabel", TR("Integrated device s/n")), 8, 0);
    g->addWidget(edit(kry, "IDN", 8), 8, 1);
    g->addWidget(label(kry, "firmwareLabel", TR("Device firmware version")), 9, 0);
    // Read-only still allows selecting and copying the text, which disabling the edit would not.
    QLineEdit *firmware = edit(kry, "firmware", 40);
    firmware->setReadOnly(true);
    firmware->setFrame(true);
    firmware->setMinimumWidth(170);
    firmware->setText(QString());
    g->addWidget(firmware, 9, 1);
    grid->addWidget(kry, 0, 0);

    QGroupBox *location = group(tab, "magneticModel", TR("Location"));
    auto *lg = layout<QGridLayout>(location, "magneticModelGridLayout");
    lg->setVerticalSpacing(2);
    lg->setContentsMargins(5, 2, 5, 3);
    lg->addWidget(label(location, "LatitudeLabel", TR("Latitude (deg)")), 1, 0);
    lg->addWidget(dspin(location, "Latitude", -90, 90, 6, 1), 1, 1);
    lg->addWidget(label(location, "LongitudeLabel", TR("Longitude (deg)")), 2, 0);
    // The range leaves out -180, which is the same meridian as 180. A value of -180 set by code is
    // moved to -179.99.
    lg->addWidget(dspin(location, "Longitude", -179.99, 180, 6, 1), 2, 1);
    lg->addWidget(label(location, "AltitudeLabel", TR("Altitude (m)")), 3, 0);
    lg->addWidget(dspin(location, "Altitude", -1000000, 1000000, 3, 1), 3, 1);
    lg->addWidget(label(location, "Mdec_dateLabel", TR("Date")), 4, 0);
    QDateEdit *date = make<QDateEdit>(location, "Mdec_date");
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setCurrentSection(QDateTimeEdit::DaySection);
    lg->addWidget(date, 4, 1);
    lg->addWidget(label(location, "saveLastPosition_LB", TR("Save last position")), 5, 0);
    lg->addWidget(bareCheck(location, "saveLastPosition_ChB"), 5, 1);
    QGroupBox *mdecBox = group(location, "Mdec_GroupBox");
    auto *mdecRow = layout<QHBoxLayout>(mdecBox, "horizontalLayout_17");
    mdecRow->setSpacing(6);
    mdecRow->setContentsMargins(6, 3, 6, 4);
    auto *mdecColumn = sublayout<QVBoxLayout>();
    mdecColumn->setSpacing(2);
    mdecColumn->addWidget(label(mdecBox, "MdecLabel", TR("Magnetic declination (deg)"), kCentre));
    auto *mdecEditors = sublayout<QHBoxLayout>();
    mdecEditors->addWidget(check(mdecBox, "MdecAuto_CB", TR("Auto")));
    // Two decimals, so a calculated declination of 7.126 is rounded to 7.13 when it is set.
    mdecEditors->addWidget(dspin(mdecBox, "Mdec", -360, 1000, 2, 1));
    mdecColumn->addLayout(mdecEditors);
    mdecRow->addLayout(mdecColumn);
    mdecRow->addItem(hspace(100));
    // The object name is part of the wiring: on_autoButton_clicked is connected by it.
    mdecRow->addWidget(button(mdecBox, "autoButton", TR("Calculate")));
    lg->addWidget(mdecBox, 6, 0, 1, 2);
    grid->addWidget(location, 0, 1, 1, 2);

    QGroupBox *angles = group(tab, "alignmentAngles", TR("Alignment angles (deg)"));
    auto *anglesColumn = layout<QVBoxLayout>(angles);
    auto *anglesRow = sublayout<QHBoxLayout>();
    axes(angles, anglesRow,
         {{TR("Heading"), "AlAngles_0_Label", "AlAngles_0", -180, 180},
          {TR("Pitch"), "AlAngles_1_Label", "AlAngles_1", -90, 90},
          {TR("Roll"), "AlAngles_2_Label", "AlAngles_2", -180, 180}},
         2, 1, 40);
    anglesColumn->addLayout(anglesRow);
    anglesColumn->addWidget(check(angles, "sensorsOutputAxes_ChB", TR("Apply to sensors output")));
    grid->addWidget(angles, 1, 0);

    QGroupBox *autoStart = group(tab, "autoStart_GroupBox", TR("Auto start"));
    auto *autoStartBox = layout<QHBoxLayout>(autoStart);
    // The form provides a single entry. The Selectable Data Packet entry that
    // processAutoStart_CB_Activated looks for is not in this list, so further entries have to be
    // added after retranslateUi, which puts the box back to this one.
    QComboBox *autoStartCombo = combo(autoStart, "autoStart_CB", {TR("No Auto start")});
    autoStartCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    autoStartBox->addWidget(autoStartCombo);
    grid->addWidget(autoStart, 1, 1);

    QGroupBox *vertical = group(tab, "verticalPosition_GroupBox", TR("Vertical position"));
    auto *verticalGrid = layout<QGridLayout>(vertical);
    // Has no caption of its own; it stands before the box it enables. allowHBarModeChange reacts
    // to its toggled signal.
    QCheckBox *hBar = check(vertical, "hBarModeChangeAllowing_CB");
    hBar->setFixedWidth(15);
    verticalGrid->addWidget(hBar, 0, 0);
    QComboBox *verticalCombo = combo(vertical, "verticalPosition_CB");
    verticalCombo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalGrid->addWidget(verticalCombo, 0, 1);
    grid->addWidget(vertical, 1, 2);

    grid->addWidget(antennaPosition(tab, "primaryAntennaPosition_GB",
                                    TR("Primary antenna position relative to the IMU (m)"), QString(), QString()),
                    2, 0);
    QGroupBox *pv = group(tab, "pvMeasPoint_GB", TR("PV measuring point relative to the IMU (m)"));
    pv->setCheckable(false);
    auto *pvRow = layout<QHBoxLayout>(pv);
    axes(pv, pvRow,
         {{TR("Right"), "roPV_Right_LB", "roPV_Right_SB", -100, 100},
          {TR("Forward"), "roPV_Forward_LB", "roPV_Forward_SB", -100, 100},
          {TR("Up"), "roPV_Up_LB", "roPV_Up_SB", -100, 100}},
         2, 1, 40);
    grid->addWidget(pv, 2, 1, 1, 2);
    QGroupBox *second = antennaPosition(tab, "secondAntennaPosition_GB",
                                        TR("Secondary antenna position relative to the IMU (m)"), "_2", QString());
    checkedGroup(second);
    grid->addWidget(second, 3, 0);
    QGroupBox *base = baseline(tab, QString());
    checkedGroup(base);
    grid->addWidget(base, 3, 1, 1, 2);
    grid->addItem(vspace(), 4, 0);
    Q_UNUSED(ui);
}

// --- GNSS receiver tab --------------------------------------------------------------------------

void Builder::gnssTab(QWidget *tab, Ui_OptionsDevices &ui)
{
    auto *grid = layout<QGridLayout>(tab, "gridLayout_6");

    QGroupBox *info = group(tab, "groupBox_2");
    auto *infoBox = layout<QVBoxLayout>(info);
    // Changes top and bottom and reads left and right back from the layout, so those keep the
    // margins of the running style. The same pattern returns in the groups below.
    infoBox->setContentsMargins(infoBox->contentsMargins().left(), 3, infoBox->contentsMargins().right(), 3);
    QLabel *infoLabel = label(info, "GNSSInfo_LB", TR("TextLabel"), kLeft);
    QPalette grey = infoLabel->palette();
    // The caption is set in grey through the palette, one colour for the active and inactive
    // states and a lighter one for disabled. palette() returns a copy, so the change takes effect
    // with setPalette.
    grey.setColor(QPalette::Active, QPalette::WindowText, QColor(88, 88, 88));
    grey.setColor(QPalette::Inactive, QPalette::WindowText, QColor(88, 88, 88));
    grey.setColor(QPalette::Disabled, QPalette::WindowText, QColor(117, 117, 117));
    infoLabel->setPalette(grey);
    infoBox->addWidget(infoLabel);
    grid->addWidget(info, 0, 0, 1, 4);

    QGroupBox *receiver = group(tab, "groupBox_3");
    // Maximum makes the preferred height an upper limit, so spare height goes to the groups below
    // and not to this row.
    receiver->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *receiverRow = layout<QHBoxLayout>(receiver);
    receiverRow->addWidget(check(receiver, "gnssEnabled_ChB", TR("GNSS enabled  ")));
    receiverRow->addItem(hspace());
    receiverRow->addWidget(check(receiver, "receiverInit_ChB", TR("Background initialization")));
    // Kept in the form by hand: a spacer is not a QObject, so the lookup by object name in setupUi
    // cannot find it. The row's layout owns it.
    ui.receiverInitSpacer = hspace();
    receiverRow->addItem(ui.receiverInitSpacer);
    receiverRow->addWidget(label(receiver, "Fgps_LB", TR("Measurement rate (Hz) "), kLeft));
    receiverRow->addWidget(spin(receiver, "Fgps_SB", 0, 255));
    receiverRow->addItem(hspace());
    receiverRow->addWidget(label(receiver, "label", TR("Vertical position"), kLeft));
    receiverRow->addWidget(combo(receiver, "altitude_var_CB", {TR("MSL"), TR("WGS84")}));
    receiverRow->addItem(hspace());
    receiverRow->addWidget(check(receiver, "PDP_Filter_ChB", TR("PDP filter")));
    grid->addWidget(receiver, 1, 0, 1, 4);

    // The two ports differ in their third data set and their baud rates.
    const auto port = [&](QWidget *parent, int n, const char *title, const char *gridName, Items sets, Items bauds) {
        // Port 2 becomes groupBox_6 and port 3 groupBox_8; the editors carry the port number in
        // their names, as in GNSS_COM2_DataSet_CB.
        QGroupBox *g = group(parent, QStringLiteral("groupBox_%1").arg(n == 2 ? 6 : 8), title);
        auto *pg = layout<QGridLayout>(g, QString::fromLatin1(gridName));
        pg->setVerticalSpacing(n == 2 ? 2 : 3);
        pg->setContentsMargins(pg->contentsMargins().left(), 4, pg->contentsMargins().right(),
                               n == 2 ? 9 : pg->contentsMargins().bottom());
        // Radio buttons with the same parent exclude each other, so a separate group box for each
        // port lets the two ports be set independently.
        pg->addWidget(radio(g, QStringLiteral("receiverPorts_%1_COM_RB").arg(n), TR("COM")), 0, 0);
        pg->addWidget(radio(g, QStringLiteral("receiverPorts_%1_Ethernet_RB").arg(n), TR("Ethernet")), 0, 1);
        const QString com = QStringLiteral("GNSS_COM%1_").arg(n);
        pg->addWidget(label(g, com + "DataSet_LB", TR("Data set"), kLeft), 1, 0);
        pg->addWidget(combo(g, com + "DataSet_CB", sets), 1, 1);
        pg->addWidget(label(g, com + "DataRate_LB", TR("Data rate"), kLeft), 2, 0);
        pg->addWidget(combo(g, com + "DataRate_CB", kPortRates), 2, 1);
        pg->addWidget(label(g, com + "bps_LB", TR("Port bps"), kLeft), 3, 0);
        pg->addWidget(combo(g, com + "bps_CB", bauds), 3, 1);
        return g;
    };
    auto *ports = sublayout<QVBoxLayout>();
    // Port 2 offers four baud rates, so 115200 is index 1 here and index 4 at port 3.
    ports->addWidget(port(tab, 2, TR("GNSS Port 2"), "gridLayout_14",
                          {TR("No"), TR("Raw GNSS"), TR("NMEA Set"), TR("Min Raw GNSS")},
                          {TR("9600"), TR("115200"), TR("230400"), TR("460800")}));
    ports->addWidget(port(tab, 3, TR("GNSS Port 3"), "gridLayout_16",
                          {TR("No"), TR("Raw GNSS"), TR("GPRMC"), TR("Min Raw GNSS")}, kCom3Bauds));
    grid->addLayout(ports, 2, 0, 2, 1);

    QGroupBox *nmea = group(tab, "NMEA_Set_GB", TR("NMEA Set"));
    nmea->setAlignment(Qt::AlignHCenter);
    nmea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *ng = layout<QGridLayout>(nmea, "gridLayout_12");
    // The untranslated sentence name is caption and name stem at once: RMC gives RMC_CB and
    // RMC_DataRate_CB. Changing a string here therefore renames widgets that makeConnections
    // refers to.
    const char *const sentences[] = {TR("GGA"), TR("GSA"), TR("RMC"), TR("VTG"), TR("ZDA")};
    for (int i = 0; i < 5; ++i) {
        const QString s = QString::fromLatin1(sentences[i]);
        ng->addWidget(check(nmea, s + "_CB", sentences[i]), i, 0);
        ng->addWidget(combo(nmea, s + "_DataRate_CB", kNmeaRates), i, 1);
    }
    // HDT stands outside the loop because it has no rate box.
    ng->addWidget(check(nmea, "HDT_CB", TR("HDT")), 5, 0);
    grid->addWidget(nmea, 2, 1, 2, 1);

    QGroupBox *corr = group(tab, "groupBox_4", TR("GNSS Correction"));
    auto *cg = layout<QGridLayout>(corr, "gridLayout_4");
    cg->setVerticalSpacing(6);
    cg->setContentsMargins(cg->contentsMargins().left(), 4, cg->contentsMargins().right(),
                           cg->contentsMargins().bottom());
    // The five radio buttons share the group as parent, so checking one unchecks another.
    // makeConnections uses toggled, and a switch therefore calls two slots, one with false and one
    // with true.
    cg->addWidget(radio(corr, "GNSS_corr_type_NO_RB", TR("No Correction")), 0, 0);
    cg->addWidget(radio(corr, "GNSS_corr_type_AUTO_RB", TR("AUTO")), 1, 0);
    cg->addWidget(radio(corr, "GNSS_corr_type_SBAS_RB", TR("SBAS")), 2, 0);
    cg->addWidget(combo(corr, "useSBAS_CB",
                        {TR("Disabled"), TR("Auto SBAS"), TR("Any SBAS"), TR("WAAS"), TR("EGNOS"), TR("MSAS"),
                         TR("GAGAN"), TR("QZSS")}),
                  2, 1);
    cg->addWidget(radio(corr, "GNSS_corr_type_TerraStar_RB", TR("PPP")), 3, 0);
    cg->addWidget(combo(corr, "useTerraStar_CB",
                        {TR("Disabled"), TR("TerraStar auto"), TR("TerraStar-L"), TR("TerraStar-C"),
                         TR("TerraStar-C-PRO"), TR("TerraStar-X"), TR("Oceanix")}),
                  3, 1);
    cg->addWidget(radio(corr, "GNSS_corr_type_DGPS_RB", TR("DGPS")), 4, 0);
    cg->addWidget(combo(corr, "useDGPS_CB", {TR("Auto"), TR("RTCMv2"), TR("RTCMv3")}), 4, 1);
    auto *com3Row = sublayout<QHBoxLayout>();
    com3Row->addWidget(label(corr, "GNSS_COM3_bps_LB_2", TR("COM Port 3 bps")));
    // A second box for the port 3 baud rate; the suffix keeps it apart from GNSS_COM3_bps_CB in
    // the port group. Both take kCom3Bauds, so an index means the same rate in either.
    com3Row->addWidget(combo(corr, "GNSS_COM3_bps_CB_2", kCom3Bauds));
    cg->addLayout(com3Row, 5, 0, 1, 2);
    cg->addWidget(check(corr, "gnssExtendedInfo_ChB", TR("Extended info")), 6, 0);
    grid->addWidget(corr, 2, 2, 2, 1);

    // Starts unchecked and disabled. The COM4 mode slot changes the check mark, and the two boxes
    // inside follow those of the CAN and COM tab.
    QGroupBox *com4 = group(tab, "COM4_On_GNSS_Tab_GB", TR("COM Port 4 (GPRMC)"));
    com4->setCheckable(true);
    com4->setChecked(false);
    com4->setEnabled(false);
    auto *c4 = layout<QGridLayout>(com4, "gridLayout_19");
    c4->setVerticalSpacing(3);
    c4->setContentsMargins(c4->contentsMargins().left(), 4, c4->contentsMargins().right(),
                           c4->contentsMargins().bottom());
    c4->addWidget(label(com4, "COM4_DataRate_LB_2", TR("Data rate"), kLeft), 0, 0);
    // Has six rates, fewer than the nine the form gives the COM4 box it copies, which is why
    // loadCom4DataRate limits the index it sets.
    c4->addWidget(combo(com4, "ODOM_COM4_DataRate_On_GNSS_Tab_CB", kNmeaRates), 0, 1);
    c4->addWidget(label(com4, "COM4_bps_LB_2", TR("Port bps"), kLeft), 3, 0);
    c4->addWidget(combo(com4, "ODOM_COM4_bps_On_GNSS_Tab_CB", kBaudsTo460800), 3, 1);
    grid->addWidget(com4, 2, 3);

    QGroupBox *type = group(tab, "receiverType_GB", TR("Receiver type"));
    auto *typeBox = layout<QVBoxLayout>(type);
    typeBox->addWidget(combo(type, "receiverType_CB",
                             {TR("NovAtel"), TR("Tersus"), TR("Skelvane"), TR("Hemisphere"), TR("Unicore"),
                              TR("Ublox"), TR("Bynav")}));
    grid->addWidget(type, 3, 3);

    QGroupBox *models = group(tab, "GNSSReceiverModels_GroupBox", TR("Control of GNSS receiver models"));
    auto *mg = layout<QGridLayout>(models, "gridLayout_7");
    mg->setHorizontalSpacing(6);
    mg->setContentsMargins(mg->contentsMargins().left(), mg->contentsMargins().top(), 9,
                           mg->contentsMargins().bottom());
    auto *modelsRow = sublayout<QHBoxLayout>();
    modelsRow->addWidget(button(models, "GNSSModelsList_Button", TR("Get list of models")));
    QComboBox *modelCombo = combo(models, "GNSSModels_ComboBox");
    // The fixed size policy holds the box at its size hint, which is small while it has no
    // entries; the minimum width keeps it readable.
    modelCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    modelCombo->setMinimumWidth(150);
    modelsRow->addWidget(modelCombo);
    modelsRow->addItem(hspace(369));
    mg->addLayout(modelsRow, 0, 0);
    grid->addWidget(models, 4, 0, 1, 4);
}

// --- air data tab -------------------------------------------------------------------------------

void Builder::airDataTab(QWidget *tab)
{
    auto *grid = layout<QGridLayout>(tab, "gridLayout_2");

    QGroupBox *baro = group(tab, "groupBox", TR("Baro-altimeter"));
    auto *baroBox = layout<QVBoxLayout>(baro);
    baroBox->addWidget(combo(baro, "baroAltimeter_CB",
                             {TR("Disabled"), TR("Primary altitude sensor"), TR("Secondary altitude sensor")}));
    auto *stdRow = sublayout<QHBoxLayout>();
    stdRow->addWidget(label(baro, "STD_h_bar_LB", TR("Alt. noise STD (m)")));
    stdRow->addWidget(dspin(baro, "STD_h_bar_DSB", 0, 2.55, 2, 0.01));
    baroBox->addLayout(stdRow);
    grid->addWidget(baro, 0, 0);

    QGroupBox *diff = group(tab, "differentialPressureSensor_GB", TR("Differential pressure sensor"));
    auto *diffBox = layout<QVBoxLayout>(diff);
    diffBox->addWidget(combo(diff, "differentialPressureSensor_CB", {TR("Disabled"), TR("Honeywell")}));
    auto *bandRow = sublayout<QHBoxLayout>();
    bandRow->addWidget(label(diff, "DiffPress_bandwidth_LB", TR("Filter bandwidth (Hz)"), kLeft));
    bandRow->addWidget(spin(diff, "DiffPress_bandwidth_SB", 0, 255));
    diffBox->addLayout(bandRow);
    grid->addWidget(diff, 0, 1);

    QGroupBox *air = group(tab, "airSpeed_GB", TR("Air speed"));
    auto *airBox = layout<QVBoxLayout>(air);
    auto *sourceRow = sublayout<QHBoxLayout>();
    sourceRow->addWidget(label(air, "airSpeedSourse_LB", TR("Source"), kLeft));
    sourceRow->addWidget(combo(air, "airSpeedSourse_CB", {TR("Aiding data"), TR("Diff. pressure sensor")}));
    airBox->addLayout(sourceRow);
    auto *cutRow = sublayout<QHBoxLayout>();
    cutRow->addWidget(label(air, "v_air_cut_LB", TR("Speed threshold (m/s)"), kLeft));
    cutRow->addWidget(dspin(air, "v_air_cut_DSB", 0, 25.5, 1, 0.1));
    airBox->addLayout(cutRow);
    grid->addWidget(air, 0, 2);
    // Takes the free width in the fourth column so the three groups stay together at the left.
    grid->addItem(hspace(200), 0, 3);

    // These two widgets belong to the tab itself, so the row is a plain sublayout and not a group;
    // the stretch at its end keeps caption and box together.
    auto *tempRow = sublayout<QHBoxLayout>();
    tempRow->addWidget(label(tab, "t_air_offset_LB", TR("Air temperature offset (°C)"), kLeft));
    tempRow->addWidget(dspin(tab, "t_air_offset_DSB", -200, 200, 1, 0.1));
    tempRow->addStretch(1);
    grid->addLayout(tempRow, 1, 0, 1, 3);
    grid->addItem(vspace(400), 2, 0);
}

// --- external sensors tab -----------------------------------------------------------------------

QGroupBox *Builder::encoderOdometer(QWidget *p, const QString &s)
{
    const bool ins = !s.isEmpty(); // the INS copy has no encoder pins
    QGroupBox *g = group(p, "encoderBasedOdometer_GB" + s, TR("Encoder-based odometer"));
    auto *column = layout<QVBoxLayout>(g);
    column->setSpacing(ins ? 0 : 7);
    column->setContentsMargins(column->contentsMargins().left(), 2, column->contentsMargins().right(),
                               column->contentsMargins().bottom());
    auto *switchRow = sublayout<QHBoxLayout>();
    switchRow->addItem(hspace());
    // encoderCheckBox() picks between this box and its INS copy by the program type.
    switchRow->addWidget(bareCheck(g, "encoderBasedOdometer_ChB" + s));
    switchRow->addItem(hspace());
    if (!ins) {
        QGroupBox *pins = group(g, "encoderPins_GB");
        auto *pinsRow = layout<QHBoxLayout>(pins);
        pinsRow->addWidget(label(pins, "label_5", TR("Encoder pins"), kCentre));
        pinsRow->addWidget(combo(pins, "encoderPins_CB",
                                 {TR("PC6,PC7 "), TR("PA6,PA7, Ethernet"), TR("PA6,PA7, RS422")}));
        switchRow->addWidget(pins);
    }
    column->addLayout(switchRow);

    QGroupBox *pulse = group(g, "pulseLength_GB" + s);
    auto *pg = layout<QGridLayout>(pulse);
    // Pairs a caption with an editor that already exists. A spacing of -1 keeps the style's value;
    // the pulse length cell passes 1 to stand closer.
    const auto cell = [&](const QString &labelName, const char *caption, QWidget *editor, int spacing = -1) {
        auto *box = sublayout<QHBoxLayout>();
        if (spacing >= 0)
            box->setSpacing(spacing);
        box->addWidget(label(pulse, labelName, caption, kLeft));
        box->addWidget(editor);
        return box;
    };
    // The editors are created before the cells are laid out, so the default focus order follows
    // these lines on both pages, whatever the grid looks like.
    QWidget *circ = dspin(pulse, "wheelCirc_DSB" + s, 0, 65, 3, 0.001);
    // The minimum of 1 keeps the divisor in the Calculate slots from being zero; do not lower it.
    QWidget *ticks = spin(pulse, "ticksPerRev_SB" + s, 1, 10000);
    // Six decimals keep short pulses apart from zero: 2 m over 3000 ticks is kept as 0.000667.
    // Results outside -1 to 1 are cut to the limit.
    QWidget *length = dspin(pulse, "pulseLength_DSB" + s, -1, 1, 6, 0.000001);
    QWidget *zupt = dspin(pulse, "encoderZUPT_Threshold_DSB" + s, 0, 2.55, 2, 0.01);
    // The names of this button and of the length caption do not follow the suffix rule, so they
    // are chosen case by case; makeConnections refers to both buttons.
    QPushButton *calc = button(pulse, ins ? QStringLiteral("calcEncoderPulseLength_PB_INS")
                                          : QStringLiteral("calcEncoderPulseLength_PB_TELV_PRO"),
                               TR("Calculate"));
    const QString lengthLabel = ins ? QStringLiteral("pulseLength_LB_INS") : QStringLiteral("label_4");
    if (!ins) {
        pg->addLayout(cell("wheelCirc_LB", TR("Wheel circumference (m)"), circ), 0, 0);
        pg->addLayout(cell("ticksPerRev_LB", TR("Ticks per rev."), ticks), 0, 1);
        pg->addLayout(cell(lengthLabel, TR("Pulse length (m)"), length, 1), 1, 0);
        pg->addWidget(calc, 1, 1);
        pg->addLayout(cell("encoderZUPT_Threshold_LB", TR("ZUPT threshold (m/s) "), zupt), 2, 0);
    } else {
        pg->addLayout(cell("wheelCirc_LB" + s, TR("Wheel circumference (m)"), circ), 0, 0, 2, 1);
        pg->addLayout(cell("ticksPerRev_LB" + s, TR("Ticks per rev."), ticks), 0, 1, 2, 2);
        pg->addLayout(cell(lengthLabel, TR("Pulse length (m)"), length, 1), 2, 0);
        pg->addWidget(calc, 2, 1, 1, 2);
        pg->addLayout(cell("encoderZUPT_Threshold_LB" + s, TR("ZUPT threshold (m/s) "), zupt), 3, 0);
    }
    column->addWidget(pulse);
    return g;
}

QGroupBox *Builder::kalmanFilter(QWidget *p, const QString &s, KfVariant variant)
{
    QGroupBox *g = group(p, "kalmanFilter_GB" + s, TR("KF for External data"));
    // A caption and its box of fixed width 75 (the MRU row lets its box grow).
    const auto pair = [&](QWidget *parent, const char *base, const char *labelBase, const char *caption,
                          double maximum, bool fixed = true) {
        auto *box = sublayout<QHBoxLayout>();
        box->addWidget(label(parent, labelBase + s, caption));
        QDoubleSpinBox *e = dspin(parent, base + s, 0, maximum, 2, 0.01);
        if (fixed)
            e->setFixedWidth(75);
        box->addWidget(e);
        return box;
    };
    // The three short variants install their own layout and return inside the switch. Full and
    // WithoutKA leave it and share the grid below, so the group gets one layout in either case.
    switch (variant) {
    case KfVariant::TessaryRow: {
        auto *row = layout<QHBoxLayout>(g);
        row->addLayout(pair(g, "STD_Vh_ext_DSB", "STD_Vh_ext_LB", TR("STD_Vh (m/s)"), 2.55));
        row->addLayout(pair(g, "kA_ext_DSB", "kA_ext_LB", TR("kA_ext (1/s)"), 655.35));
        return g;
    }
    case KfVariant::MruRow: {
        auto *row = layout<QGridLayout>(g);
        row->addItem(hspace(), 0, 0);
        row->addWidget(label(g, "STD_Vh_ext_LB" + s, TR("STD_Vh (m/s)")), 0, 1);
        row->addWidget(dspin(g, "STD_Vh_ext_DSB" + s, 0, 2.55, 2, 0.01), 0, 2);
        row->addItem(hspace(), 0, 3);
        return g;
    }
    case KfVariant::SolvaneKA: {
        auto *row = layout<QHBoxLayout>(g);
        row->addLayout(pair(g, "kA_ext_DSB", "kA_ext_LB", TR("kA_ext (1/s)"), 655.35));
        return g;
    }
    // Listed instead of a default, so a compiler that checks enum switches can report a variant
    // added without a case.
    case KfVariant::Full:
    case KfVariant::WithoutKA:
        break;
    }
    auto *grid = layout<QGridLayout>(g);
    QGroupBox *stds = group(g, "kalmanFilter_STD_GB" + s);
    auto *sg = layout<QGridLayout>(stds);
    sg->addLayout(pair(stds, "STD_Fi_La_ext_DSB", "STD_Fi_La_ext_LB", TR("STD_fi_la (m)"), 655.35), 0, 0);
    sg->addLayout(pair(stds, "STD_Vh_ext_DSB", "STD_Vh_ext_LB", TR("STD_Vh (m/s)"), 2.55), 0, 1);
    sg->addLayout(pair(stds, "STD_h_ext_DSB", "STD_h_ext_LB", TR("STD_h (m)"), 655.35), 1, 0);
    sg->addLayout(pair(stds, "STD_Vv_ext_DSB", "STD_Vv_ext_LB", TR("STD_Vv (m/s)"), 655.35), 1, 1);
    sg->addLayout(pair(stds, "STDk_aux_DSB", "STDk_aux_LB", TR("STD_k (deg)"), 655.35), 2, 0);
    // WithoutKA leaves this cell empty; the other boxes keep their places, so the two variants
    // line up.
    if (variant == KfVariant::Full)
        sg->addLayout(pair(stds, "kA_ext_DSB", "kA_ext_LB", TR("kA_ext (1/s)"), 655.35), 2, 1);
    grid->addWidget(stds, 0, 0);

    QGroupBox *residuals = group(g, "residualsThreshols_GB" + s, TR("Residuals thresholds"));
    auto *row = layout<QHBoxLayout>(residuals);
    // This caption's object name differs from the stem of its box, k_Sigma_V_ext_SB; a search for
    // one does not find the other.
    row->addWidget(label(residuals, "k_Sigma_V_ODOM_LB" + s, TR("k_Sigma_V")));
    row->addWidget(spin(residuals, "k_Sigma_V_ext_SB" + s, 0, 255));
    row->addWidget(label(residuals, "k_Sigma_coord_ext_LB" + s, TR("k_Sigma_coord"), kLeft));
    row->addWidget(spin(residuals, "k_Sigma_coord_ext_SB" + s, 0, 65535));
    grid->addWidget(residuals, 1, 0);
    return g;
}

QGroupBox *Builder::compass(QWidget *p, const QString &s)
{
    QGroupBox *g = group(p, "extMC_GB" + s, TR("Use external magnetic compass"));
    auto *column = layout<QVBoxLayout>(g);
    auto *comboRow = sublayout<QHBoxLayout>();
    comboRow->addItem(hspace());
    comboRow->addWidget(combo(g, "extMC_CB" + s, {TR("Disabled"), TR("Brask-FG"), TR("Lumbrix")}));
    comboRow->addItem(hspace());
    column->addLayout(comboRow);
    QGroupBox *angles = group(g, "externalMagAlignmentAngles" + s, TR("Alignment angles (deg)"));
    auto *row = layout<QHBoxLayout>(angles);
    // Three decimals with a step of 0.001, finer than the two decimals of the alignment angles on
    // the device tab.
    axes(angles, row,
         {{TR("Heading"), "extMagAlAngles_0_LB" + s, "extMagAlAngles_0_DSB" + s, -180, 180},
          {TR("Pitch"), "extMagAlAngles_1_LB" + s, "extMagAlAngles_1_DSB" + s, -90, 90},
          {TR("Roll"), "extMagAlAngles_2_LB" + s, "extMagAlAngles_2_DSB" + s, -180, 180}},
         3, 0.001, 10);
    column->addWidget(angles);
    return g;
}

QGroupBox *Builder::aidingData(QWidget *p, const QString &s)
{
    QGroupBox *g = group(p, "aidingData_GB" + s, TR("COM1 Aiding data"));
    auto *row = layout<QHBoxLayout>(g);
    row->setContentsMargins(row->contentsMargins().left(), 2, row->contentsMargins().right(), 3);
    row->addItem(hspace());
    row->addWidget(bareCheck(g, "enableAidingData_ChB" + s));
    row->addItem(hspace());
    return g;
}

QGroupBox *Builder::windEstimation(QWidget *p, const QString &s, const QString &noiseGroup)
{
    QGroupBox *g = group(p, "kfWindEstim_GB" + s, TR("KF for Wind estimation"));
    auto *column = layout<QVBoxLayout>(g);
    if (s.isEmpty()) { // only the main page has the P and Q elements
        // Reuses axes for groups of two. The lambda also adds the finished group to this
        // template's column, so the groups appear in the order of the calls below.
        const auto pairGroup = [&](const char *name, const char *title, std::initializer_list<Axis> list,
                                   int decimals, double step) {
            QGroupBox *sub = group(g, name, title);
            auto *row = layout<QHBoxLayout>(sub);
            axes(sub, row, list, decimals, step, 10);
            column->addWidget(sub);
        };
        pairGroup("groupBox_10", TR("Elements of initial cov. matrix P"),
                  {{TR("P_w"), "p_w_LB", "p_w_DSB", 0, 2.55}, {TR("P_as0"), "p_as0_LB", "p_as0_DSB", 0, 2.55}}, 2,
                  0.01);
        pairGroup("groupBox_11", TR("Excitation noise STD"),
                  {{TR("Q_w"), "q_w_LB", "q_w_DSB", -1000, 1000}, {TR("Q_as0"), "q_as0_LB", "q_as0_DSB", -1000, 1000}},
                  6, 1);
    }
    auto *noiseRow = sublayout<QHBoxLayout>();
    // Its name comes from the caller because the pages use numbered names, groupBox_12,
    // groupBox_18 and groupBox_21, which no suffix would produce.
    QGroupBox *noise = group(g, noiseGroup, TR("Measurement noise STD"));
    auto *row = layout<QHBoxLayout>(noise);
    row->addItem(hspace());
    row->addWidget(label(noise, "r_w_LB" + s, TR("R_w")));
    row->addWidget(dspin(noise, "r_w_DSB" + s, 0, 2.55, 2, 0.01));
    row->addItem(hspace());
    noiseRow->addWidget(noise);
    column->addLayout(noiseRow);
    return g;
}

QGroupBox *Builder::dvlFrame(QWidget *p, const QString &s)
{
    QGroupBox *g = group(p, "dvlRefFrame_GB" + s);
    auto *row = layout<QHBoxLayout>(g);
    row->addWidget(label(g, "dvlRefFrame_LB" + s, TR("DVL reference frame"), kLeft));
    row->addWidget(combo(g, "dvlRefFrame_CB" + s, {TR("Object"), TR("East, North, Up")}));
    return g;
}

QGroupBox *Builder::dataOffset(QWidget *p, const QString &s, const char *title)
{
    QGroupBox *g = group(p, "odometerPositionRelToIMU_GB" + s, title);
    auto *row = layout<QHBoxLayout>(g);
    axes(g, row,
         {{TR("Right"), "roOdomRight_LB" + s, "roOdomRight_SB" + s, -100, 100},
          {TR("Forward"), "roOdomForward_LB" + s, "roOdomForward_SB" + s, -100, 100},
          {TR("Up"), "roOdomUp_LB" + s, "roOdomUp_SB" + s, -100, 100}},
         2, 0.01, 20);
    return g;
}

QGroupBox *Builder::extGnss(QWidget *p, const ExtGnssNames &n, bool asGrid)
{
    const QString &s = n.suffix;
    QGroupBox *g = group(p, n.group, TR("External GNSS receiver"));
    const auto line = [&](const QString &name) {
        QFrame *f = make<QFrame>(g, name);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    // Stacks a radio button, a line, a caption and a box. Both radio buttons have the group as
    // parent although they sit in separate columns, and that makes COM and Ethernet exclude each
    // other.
    const auto column = [&](const QString &radioName, const char *own, const QString &lineName,
                            const QString &labelName, const char *caption, const QString &comboName, Items items) {
        auto *c = sublayout<QVBoxLayout>();
        auto *radioRow = sublayout<QHBoxLayout>();
        radioRow->addItem(hspace());
        radioRow->addWidget(radio(g, radioName, own));
        radioRow->addItem(hspace());
        c->addLayout(radioRow);
        c->addWidget(line(lineName));
        c->addWidget(label(g, labelName, caption, kCentre));
        c->addWidget(combo(g, comboName, items));
        return c;
    };
    auto *columns = sublayout<QHBoxLayout>();
    // Disabled is index 0 of the protocol box, the value processExtGNSS_Protocol_CB_IndexChanged
    // tests for. Another entry put before it would break that test.
    columns->addLayout(column("receiverPorts_2_COM_RB" + n.radioSuffix, TR("COM"), n.line1, "ExtGNSS_Protocol_LB" + s,
                              TR("Receiver data"), "ExtGNSS_Protocol_CB" + s,
                              {TR("Disabled"), TR("NMEA"), TR("Novatel bin")}));
    columns->addLayout(column("receiverPorts_2_Ethernet_RB" + n.radioSuffix, TR("Ethernet"), n.line2,
                              "ExtGNSS_COM_bps_LB" + s, TR("Port bps"), "ExtGNSS_COM_bps_CB" + s, kBaudsTo921600));

    QGroupBox *rate = group(g, n.rateFrame);
    auto *rateRow = layout<QHBoxLayout>(rate);
    rateRow->setContentsMargins(rateRow->contentsMargins().left(), 5, rateRow->contentsMargins().right(), 5);
    rateRow->addItem(hspace());
    rateRow->addWidget(label(rate, "Fgps_ext_LB" + s, TR("Data rate (Hz)"), kLeft));
    rateRow->addWidget(spin(rate, "Fgps_ext_SB" + s, 0, 255));
    rateRow->addItem(hspace());

    // The group receives its layout last, when columns and rate row exist. The main page takes a
    // grid; the other callers get a vertical box, to which the Tessary page adds its antenna
    // groups.
    if (asGrid) {
        auto *grid = layout<QGridLayout>(g);
        grid->addLayout(columns, 0, 0);
        grid->addWidget(rate, 1, 0);
        return g;
    }
    auto *box = layout<QVBoxLayout>(g);
    box->addLayout(columns);
    box->addWidget(rate);
    return g;
}

void Builder::externalSensorsTab(QWidget *tab)
{
    auto *tabBox = layout<QHBoxLayout>(tab);
    QStackedWidget *stack = make<QStackedWidget>(tab, "externalSensors_StackedWidget");
    tabBox->addWidget(stack);
    // Pages have no parent at first; addWidget gives them to the stack. Their order of creation is
    // their index: main is 0, and then Tessary, MRU, Ondrel, Solvane, page and Brevant up to 6.
    const auto newPage = [&](const char *name) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        stack->addWidget(page);
        return page;
    };
    const QString none;
    const char *const offsetTitle = TR("External data offset relative to the IMU (m)");

    QWidget *mainPage = newPage("main");
    auto *m = layout<QGridLayout>(mainPage);
    m->addWidget(encoderOdometer(mainPage, none), 0, 0);
    m->addWidget(dataOffset(mainPage, none, offsetTitle), 1, 0);
    // Spans rows 2 to 4, so the frame and receiver groups in the second column can share its
    // height, the receiver reaching on into the compass row.
    m->addWidget(kalmanFilter(mainPage, none, KfVariant::Full), 2, 0, 3, 1);
    m->addWidget(compass(mainPage, none), 5, 0);
    m->addItem(vspace(), 6, 0);
    auto *mainColumn = sublayout<QVBoxLayout>();
    auto *aidingRow = sublayout<QHBoxLayout>();
    aidingRow->addWidget(aidingData(mainPage, none));
    mainColumn->addLayout(aidingRow);
    mainColumn->addItem(vspace());
    mainColumn->addWidget(windEstimation(mainPage, none, "groupBox_12"));
    m->addLayout(mainColumn, 0, 1, 3, 1);
    m->addWidget(dvlFrame(mainPage, none), 3, 1);
    m->addItem(hspace(), 3, 2);
    m->addWidget(extGnss(mainPage, {"ExtGNSSReceiverProtocol_GB", none, "_Main", "line", "line_2", "Fgps_ext_GB"}, true),
                 4, 1, 2, 1);

    QWidget *tessary = newPage("Tessary");
    const QString ts = QStringLiteral("_Tessary");
    auto *t = layout<QGridLayout>(tessary);
    QGroupBox *tessaryGnss =
        extGnss(tessary, {"ExtGNSSReceiverProtocol_Tessary_GB", ts, ts, "line_3", "line_4", "Fgps_ext_GB_2"}, false);
    // Allowed because extGnss was called with asGrid false and so installed a QVBoxLayout.
    // static_cast checks nothing, so the call and the cast have to change together.
    auto *antennas = static_cast<QVBoxLayout *>(tessaryGnss->layout());
    // The antenna groups are children of the receiver group on this page, so they are hidden and
    // disabled together with it.
    antennas->addWidget(antennaPosition(tessaryGnss, "primaryAntennaPosition_GB" + ts,
                                        TR("Primary antenna position relative to the IMU (m)"), QString(), ts));
    QGroupBox *second = antennaPosition(tessaryGnss, "secondAntennaPosition_GB" + ts,
                                        TR("Secondary antenna position relative to the IMU (m)"), "_2", ts);
    checkedGroup(second);
    antennas->addWidget(second);
    QGroupBox *base = baseline(tessaryGnss, ts);
    checkedGroup(base);
    antennas->addWidget(base);
    t->addWidget(tessaryGnss, 0, 0, 4, 1);
    t->addWidget(aidingData(tessary, ts), 0, 1);
    t->addWidget(kalmanFilter(tessary, ts, KfVariant::TessaryRow), 1, 1);
    t->addItem(hspace(), 1, 2);
    t->addWidget(compass(tessary, ts), 2, 1);
    t->addItem(vspace(), 3, 1);
    t->addItem(vspace(), 4, 0);

    QWidget *mru = newPage("MRU");
    const QString ms = QStringLiteral("_MRU");
    auto *r = layout<QGridLayout>(mru);
    r->addWidget(aidingData(mru, ms), 0, 0);
    r->addWidget(dataOffset(mru, ms, TR("Log offset relative to the IMU (m)")), 1, 0);
    r->addWidget(dvlFrame(mru, ms), 2, 0);
    r->addItem(hspace(), 2, 1);
    r->addWidget(kalmanFilter(mru, ms, KfVariant::MruRow), 3, 0);
    r->addWidget(compass(mru, ms), 4, 0);
    r->addItem(vspace(), 5, 0);

    QWidget *ondrel = newPage("Ondrel");
    const QString os = QStringLiteral("_Ondrel");
    auto *o = layout<QGridLayout>(ondrel);
    o->addWidget(aidingData(ondrel, os), 0, 0);
    // Spans three rows beside the aiding, offset and frame groups. The spacer in the rows below
    // takes the rest of the column, so the group is not stretched along the filter and compass.
    o->addWidget(extGnss(ondrel, {"ExtGNSSReceiverProtocol_GB_Ondrel", os, os, "line_7", "line_8", "Fgps_ext_GB_Ondrel"},
                         false),
                 0, 1, 3, 1);
    o->addWidget(dataOffset(ondrel, os, offsetTitle), 1, 0);
    o->addWidget(dvlFrame(ondrel, os), 2, 0);
    o->addWidget(kalmanFilter(ondrel, os, KfVariant::Full), 3, 0);
    o->addItem(vspace(), 3, 1, 3, 1);
    o->addWidget(compass(ondrel, os), 4, 0);
    o->addItem(vspace(), 5, 0);

    QWidget *solvane = newPage("Solvane");
    auto *sv = layout<QGridLayout>(solvane);
    // This page holds a single filter box; the spacers to the right and below keep it in the top
    // left corner.
    sv->addWidget(kalmanFilter(solvane, "_Solvane", KfVariant::SolvaneKA), 0, 0);
    sv->addItem(hspace(), 0, 1);
    sv->addItem(vspace(), 2, 0);

    QWidget *ins = newPage("page");
    const QString is = QStringLiteral("_INS");
    auto *i = layout<QGridLayout>(ins);
    i->addWidget(encoderOdometer(ins, is), 0, 0);
    auto *insColumn = sublayout<QVBoxLayout>();
    insColumn->addWidget(aidingData(ins, is));
    insColumn->addWidget(windEstimation(ins, is, "groupBox_18"));
    i->addLayout(insColumn, 0, 1, 1, 2);
    i->addWidget(dataOffset(ins, is, offsetTitle), 1, 0);
    i->addWidget(dvlFrame(ins, is), 1, 1, 1, 2);
    i->addItem(hspace(), 1, 3);
    i->addWidget(kalmanFilter(ins, is, KfVariant::WithoutKA), 2, 0);
    i->addWidget(extGnss(ins, {"ExtGNSSReceiverProtocol_GB_INS", is, is, "line_5", "line_6", "Fgps_ext_GB_INS"}, false),
                 2, 1, 1, 2);
    i->addWidget(compass(ins, is), 3, 0);
    i->addItem(vspace(), 4, 0, 1, 2);

    QWidget *brevant = newPage("Brevant");
    const QString bs = QStringLiteral("_Brevant");
    // Has no encoder, offset or receiver group. WithoutKA leaves kA_ext out, as on the INS page.
    auto *b = layout<QGridLayout>(brevant);
    b->addWidget(aidingData(brevant, bs), 0, 0);
    b->addWidget(windEstimation(brevant, bs, "groupBox_21"), 0, 1, 2, 1);
    b->addWidget(dvlFrame(brevant, bs), 1, 0);
    b->addWidget(kalmanFilter(brevant, bs, KfVariant::WithoutKA), 2, 0);
    b->addWidget(compass(brevant, bs), 3, 0, 2, 1);
    b->addItem(vspace(), 3, 1, 3, 1);
    b->addItem(vspace(), 5, 0);
}

// --- CAN and COM tab ------------------------------------------------------------------------------

void Builder::canTransmitPage(QWidget *page, int adapter)
{
    // n goes into names such as useCAN_1_Transmit_CB and can into names such as
    // CAN_1_PDU_Format_HSB, so both adapters get the same widgets under different names.
    const QString n = QString::number(adapter);
    const QString can = QStringLiteral("CAN_%1_").arg(adapter);
    // Layout names are given for adapter 1 alone; the second copy passes an empty name, which
    // leaves the layout unnamed and avoids duplicates.
    const bool first = adapter == 1;
    auto *column = layout<QVBoxLayout>(page);
    auto *g = sublayout<QGridLayout>(first ? QStringLiteral("gridLayout_27") : QString());
    g->addWidget(combo(page, "useCAN_" + n + "_Transmit_CB", kCanFrames), 0, 0);
    g->addWidget(label(page, can + "Priority_EDP_DP_LB", TR("Priority_EDP_DP"), kLeft), 1, 0);
    // The bounds of the three fields are the largest values of 5, 8 and 7 bits: 0x1F is 31, 0xFF
    // is 255 and 0x7F is 127.
    g->addWidget(hex(page, can + "Priority_EDP_DP_HSB", 0x1F), 1, 1);
    g->addWidget(label(page, can + "PDU_Format_LB", TR("PDU_Format")), 1, 2);
    g->addWidget(hex(page, can + "PDU_Format_HSB", 0xFF), 1, 3);
    g->addWidget(label(page, can + "DeviceIdentifier_LB", TR("Device identifier"), kLeft), 2, 0);
    g->addWidget(hex(page, can + "DeviceIdentifier_HSB", 0x7F), 2, 1);
    g->addWidget(check(page, "regular_CAN_" + n + "_Message_ChB", TR("Regular CAN message")), 3, 0, 1, 2);
    column->addLayout(g);

    QGroupBox *set = group(page, can + "MessageSet_GB", TR("CAN message set"));
    set->setAlignment(Qt::AlignHCenter);
    auto *sg = layout<QGridLayout>(set, first ? QStringLiteral("gridLayout_40") : QString());
    sg->setVerticalSpacing(1);
    sg->setContentsMargins(sg->contentsMargins().left(), 2, sg->contentsMargins().right(),
                           sg->contentsMargins().bottom());
    auto *fileRow = sublayout<QHBoxLayout>();
    fileRow->addWidget(tool(set, can + "MessSet_LoadFromFile_PB", TR("Open"), TR("Open CAN message configuration file"),
                            ":/button-icons/button-icons/08-load.png", true));
    fileRow->addWidget(tool(set, can + "MessSet_SaveToFile_PB", TR("Save"), TR("Save CAN message configuration file"),
                            ":/button-icons/button-icons/07-save.png", true));
    // Runs before the spacer is added. At this point the row holds nothing but tool buttons, which
    // the cast relies on; for a spacer widget() would return null.
    for (int i = 0; i < fileRow->count(); ++i)
        static_cast<QToolButton *>(fileRow->itemAt(i)->widget())->setAutoRaise(true);
    fileRow->addItem(hspace());
    sg->addLayout(fileRow, 0, 0, 1, 2);

    QGroupBox *select = group(set, can + "MessSet_SelectDataTypes_GB");
    auto *selectGrid = layout<QGridLayout>(select, first ? QStringLiteral("gridLayout_42") : QString());
    auto *treeColumn = sublayout<QVBoxLayout>();
    treeColumn->addWidget(label(select, can + "SelectMessages_LB", TR("Select messages:"), kLeft));
    QTreeWidget *tree = make<QTreeWidget>(select, can + "MessSet_DataTypes_TW");
    tree->setColumnCount(2);
    // The header is hidden further down, so the texts 1 and 2 are not seen. setHeaderItem hands
    // the item to the tree.
    auto *header = new QTreeWidgetItem;
    header->setText(0, QStringLiteral("1"));
    header->setText(1, QStringLiteral("2"));
    tree->setHeaderItem(header);
    tree->header()->setVisible(false);
    tree->header()->setCascadingSectionResizes(false);
    // With minimum and default size at 0 and no stretched last section, the header imposes no
    // width of its own, and column widths can be set freely by code that fills the tree.
    tree->header()->setMinimumSectionSize(0);
    tree->header()->setDefaultSectionSize(0);
    tree->header()->setHighlightSections(false);
    tree->header()->setSortIndicatorShown(false);
    tree->header()->setStretchLastSection(false);
    tree->setMinimumWidth(230);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIndentation(20);
    tree->setRootIsDecorated(false);
    // The user cannot open or close branches, so code that adds nested items also has to expand
    // them.
    tree->setItemsExpandable(false);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    treeColumn->addWidget(tree);
    selectGrid->addLayout(treeColumn, 1, 0);
    auto *ioColumn = sublayout<QVBoxLayout>();
    QPushButton *read = button(select, can + "MessSet_Read_PB", TR("Read from device"));
    // A button gets two entries in the text list, caption and tool tip, told apart by their kind.
    text(read, Text::ToolTip, TR("Read CAN message configuration from device"));
    read->setIcon(cachedIcon(QStringLiteral(":/button-icons/button-icons/04-readData.png")));
    QPushButton *write = button(select, can + "MessSet_Write_PB", TR("Write to device"));
    text(write, Text::ToolTip, TR("Write CAN message configuration to device"));
    write->setIcon(cachedIcon(QStringLiteral(":/button-icons/button-icons/03-writeData.png")));
    ioColumn->addWidget(read);
    ioColumn->addWidget(write);
    selectGrid->addLayout(ioColumn, 2, 0);
    sg->addWidget(select, 1, 0);

    QGroupBox *selected = group(set, can + "MessSet_SelectedDataTypes_GB");
    auto *selectedGrid = layout<QGridLayout>(selected, first ? QStringLiteral("gridLayout_41") : QString());
    auto *listColumn = sublayout<QVBoxLayout>();
    listColumn->addWidget(label(selected, can + "SelectedMessages_LB", TR("Selected messages:"), kLeft));
    QListWidget *list = make<QListWidget>(selected, can + "MessSet_SelectedDataTypes_LW");
    list->setAlternatingRowColors(false);
    listColumn->addWidget(list);
    selectedGrid->addLayout(listColumn, 0, 0);
    auto *editRow = sublayout<QHBoxLayout>();
    editRow->setSpacing(6);
    // Makes an icon-only button, limited to 40 pixels, and puts it into the row; the order of the
    // calls is the order on screen. The captions passed are noted but not displayed.
    const auto editButton = [&](const char *name, const char *own, const char *tip, const char *icon) {
        QToolButton *b = tool(selected, can + name, own, tip, icon, false);
        b->setMaximumWidth(40);
        editRow->addWidget(b);
    };
    editButton("MessSet_ClearItem_PB", TR("..."), TR("Delete Item"), ":/button-icons/button-icons/06-delete.png");
    editButton("MessSet_Clear_PB", TR("Clear"), TR("Clear All"), ":/button-icons/button-icons/05-clear.png");
    editButton("MessSet_Up_PB", TR("Up"), TR("Up Item"), ":/button-icons/button-icons/02-up.png");
    editButton("MessSet_Down_PB", nullptr, TR("Down Item"), ":/button-icons/button-icons/01-down.png");
    selectedGrid->addLayout(editRow, 1, 0);
    sg->addWidget(selected, 1, 1);

    QLabel *info = label(set, can + "MessSet_Info_LB", TR("Chosen 255 bytes. Max data rate is 200Hz at 115200bps. "),
                         kLeft);
    sg->addWidget(info, 2, 0, 1, 2);
    column->addWidget(set);
}

void Builder::canReceivePage(QWidget *page)
{
    auto *g = layout<QGridLayout>(page, "gridLayout_45");
    const char *const heads[] = {TR("Signal 1"), TR("Signal 2"), TR("Signal 3")};
    const char *const kinds[] = {TR("Vel. [km/h]"), TR("Vel. decimal"), TR("Transmission")};
    // The captions in column 0 serve the three signal columns although their names say Sig1.
    g->addWidget(label(page, "CAN_Sig1_MesType_LB", TR("Message type"), kLeft), 1, 0);
    g->addWidget(label(page, "CAN_Sig1_MesID_LB", TR("Message id"), kLeft), 2, 0);
    g->addWidget(label(page, "CAN_Sig1_DataType_LB", TR("Data type"), kLeft), 3, 0);
    g->addWidget(label(page, "CAN_Sig1_StartBit_LB", TR("Start bit"), kLeft), 4, 0);
    g->addWidget(label(page, "CAN_Sig1_LenghtBit_LB_2", TR("Length [Bit]"), kLeft), 5, 0);
    g->addWidget(label(page, "CAN_Sig1_ByteOrder_LB", TR("Byte order"), kLeft), 6, 0);
    g->addWidget(label(page, "CAN_Sig1_ValueType_LB", TR("Value type"), kLeft), 7, 0);
    g->addWidget(label(page, "CAN_Sig1_Factor_LB", TR("Factor"), kLeft), 10, 0);
    g->addWidget(label(page, "CAN_Sig1_Offset_LB", TR("Offset"), kLeft), 11, 0);
    for (int k = 1; k <= 3; ++k) {
        const QString sig = QStringLiteral("CAN_Sig%1_").arg(k);
        g->addWidget(label(page, QStringLiteral("CAN_Signal%1_LB").arg(k), heads[k - 1], kCentre), 0, k);
        g->addWidget(combo(page, sig + "MesType_CB", kCanFrames), 1, k);
        // 0x7FF is 2047, the largest 11-bit identifier, the length used by CAN 2.0A.
        g->addWidget(hex(page, sig + "MesID_HSB", 0x7FF), 2, k);
        QComboBox *dataType = combo(page, sig + "DataType_CB");
        // A signal offers None and one kind of its own, for signal 1 Vel. [km/h].
        // processEncoderBasedOdometerChB_Clicked compares the shown text with that string, so
        // change both together. None has to stay at index 0, where the reset puts the box.
        m_texts.append(Text{dataType, Text::Items, nullptr, {TR("None"), kinds[k - 1]}, nullptr});
        g->addWidget(dataType, 3, k);
        // A classic CAN frame carries 8 bytes: 64 bits, counted from 0 to 63, hence a length from
        // 1 to 64.
        g->addWidget(spin(page, sig + "StartBit_SB", 0, 63), 4, k);
        g->addWidget(spin(page, sig + "LenghtBit_SB", 1, 64), 5, k);
        g->addWidget(combo(page, sig + "ByteOrder_CB", {TR("Little-endian"), TR("Big-endian")}), 6, k);
        g->addWidget(combo(page, sig + "ValueType_CB", {TR("Unsigned"), TR("Signed")}), 7, k);
        // Signal 3 has no factor or offset; its cells in rows 10 and 11 take the reverse value
        // added after the loop.
        if (k < 3) {
            g->addWidget(dspin(page, sig + "Factor_DSB", -100000000000.0, 100000000000.0, 8, 0.01), 10, k);
            g->addWidget(dspin(page, sig + "Offset_DSB", -100000000000.0, 100000000000.0, 8, 0.01), 11, k);
        }
    }
    g->addWidget(label(page, "reverse_gear_LB", TR("Reverse value"), kCentre), 10, 3);
    g->addWidget(spin(page, "reverse_gear_SB", 0, 255), 11, 3);
    g->addItem(vspace(263), 12, 1);
}

void Builder::canComTab(QWidget *tab)
{
    auto *grid = layout<QGridLayout>(tab, "gridLayout_23");
    QTabWidget *adapters = make<QTabWidget>(tab, "CAN_Adapter_Tabs");
    grid->addWidget(adapters, 0, 0, 3, 1);

    // Both adapters get a baud rate row and a Transmit page; Receive exists under adapter 1 alone,
    // where the three signals are set.
    for (int adapter = 1; adapter <= 2; ++adapter) {
        const QString can = QStringLiteral("CAN_%1_").arg(adapter);
        QWidget *page = tabPage(adapters, adapter == 1 ? QStringLiteral("tab") : QStringLiteral("tab_2"),
                                adapter == 1 ? TR("CAN1") : TR("CAN2"));
        auto *column = layout<QVBoxLayout>(page);
        auto *bpsRow = sublayout<QHBoxLayout>();
        bpsRow->addItem(hspace(158));
        auto *inner = sublayout<QHBoxLayout>();
        inner->setSpacing(9);
        inner->addWidget(label(page, can + "Bps_LB", adapter == 1 ? TR("CAN1 baud rate") : TR("CAN2 baud rate")));
        inner->addWidget(combo(page, can + "Bps_CB", kCanBauds));
        bpsRow->addLayout(inner);
        column->addLayout(bpsRow);
        QTabWidget *inside = make<QTabWidget>(page, can + "Adapter_Tabs");
        column->addWidget(inside);
        if (adapter == 1) {
            canTransmitPage(tabPage(inside, "CAN_1_Adapter_TransmitTab", TR("Transmit")), 1);
            canReceivePage(tabPage(inside, "CAN_1_Adapter_ReceiveTab", TR("Receive")));
        } else {
            canTransmitPage(tabPage(inside, "CAN_2_Adapter_TransmitTab_2", TR("Transmit")), 2);
        }
    }

    QGroupBox *com4 = group(tab, "COM_Port4_GB", TR("COM Port 4"));
    auto *c4 = layout<QGridLayout>(com4, "gridLayout_22");
    c4->setVerticalSpacing(3);
    c4->setContentsMargins(c4->contentsMargins().left(), 4, c4->contentsMargins().right(),
                           c4->contentsMargins().bottom());
    // The form leaves this box empty. com4Mode() derives the mode from the text shown, so until
    // entries are added it passes an empty text to com4ModeCode.
    c4->addWidget(combo(com4, "ODOM_COM4_enabled_CB"), 0, 0, 1, 2);
    c4->addWidget(label(com4, "COM4_DataRate_LB", TR("Data rate"), kLeft), 1, 0);
    // This list stands until loadCom4DataRate replaces it with the entries that suit the mode.
    QComboBox *rate = combo(com4, "ODOM_COM4_DataRate_CB",
                            {TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz"), TR("50 Hz"),
                             TR("Maximum"), TR("COM1 data rate           ")});
    // The last entry is padded with spaces and would widen the box; the cap keeps the column
    // narrow.
    rate->setMaximumWidth(140);
    c4->addWidget(rate, 1, 1);
    c4->addWidget(label(com4, "COM4_bps_LB", TR("Port bps")), 4, 0);
    QComboBox *bps = combo(com4, "ODOM_COM4_bps_CB", kBaudsTo460800);
    bps->setEditable(false);
    c4->addWidget(bps, 4, 1);
    grid->addWidget(com4, 0, 1);

    QGroupBox *com5 = group(tab, "COM_Port5_GB", TR("COM Port 5 Heading input "));
    auto *c5 = layout<QVBoxLayout>(com5);
    auto *switchRow = sublayout<QHBoxLayout>();
    switchRow->addItem(hspace());
    switchRow->addWidget(bareCheck(com5, "COM5_Data_ChB"));
    switchRow->addItem(hspace());
    c5->addLayout(switchRow);
    // A group of its own, so that it can be hidden as a whole while the check box above stays
    // visible; processCOM5_Data_ChB_Checked does that.
    QGroupBox *bpsGroup = group(com5, "COM_Port5_bps_GB");
    auto *bpsRow = layout<QHBoxLayout>(bpsGroup);
    bpsRow->addWidget(label(bpsGroup, "COM5_bps_LB", TR("Port bps")));
    // Empty until loadCom4Baud gives it the list of the COM4 box. The two are linked by index, so
    // their lists must stay equal.
    bpsRow->addWidget(combo(bpsGroup, "COM5_bps_CB"));
    c5->addWidget(bpsGroup);
    grid->addWidget(com5, 1, 1);
    grid->addItem(hspace(), 0, 2);
    grid->addItem(hspace(), 1, 2);
    grid->addItem(vspace(220), 2, 1);
}

// --- Ethernet and triggers tabs -----------------------------------------------------------------

void Builder::ethernetTab(QWidget *tab)
{
    auto *grid = layout<QGridLayout>(tab, "gridLayout_43");

    QGroupBox *module = group(tab, "groupBox_5");
    module->setTitle(QString());
    auto *mg = layout<QGridLayout>(module, "gridLayout_46");
    auto *iniRow = sublayout<QHBoxLayout>();
    iniRow->addWidget(label(module, "mb_Ethernet_ini_LB", TR("Ethernet initialization")));
    iniRow->addWidget(combo(module, "mb_Ethernet_ini_CB", {TR("Disabled"), TR("Enabled")}));
    mg->addLayout(iniRow, 0, 0);
    QLabel *status = label(module, "mb_Ethernet_status_LB", TR("XXXXX"), kLeft);
    // Wrapping lets a long status message grow downwards instead of widening the tab.
    status->setWordWrap(true);
    mg->addWidget(status, 1, 0);
    grid->addWidget(module, 0, 0);
    grid->addItem(hspace(124), 0, 1);

    QGroupBox *local = group(tab, "localSocket_GB", TR("MRU IP and port settings"));
    auto *lg = layout<QGridLayout>(local, "gridLayout_38");
    auto *dhcpRow = sublayout<QHBoxLayout>();
    dhcpRow->addWidget(check(local, "mb_IMU_SettingsIP_ChB", TR("Obtain an IP address automatically")));
    lg->addLayout(dhcpRow, 0, 0, 1, 2);
    lg->addWidget(label(local, "mb_IMU_IP_LB", TR("IP address"), kLeft), 1, 0);
    lg->addWidget(addressEdit(local, "mb_IMU_IP_LE"), 1, 1);
    auto *portRow = sublayout<QHBoxLayout>();
    portRow->addWidget(label(local, "mb_IMU_Port_LB", TR("Port")));
    // Port 0 is excluded; 65535 is the largest 16-bit port number.
    portRow->addWidget(spin(local, "mb_IMU_Port_SB", 1, 65535));
    lg->addLayout(portRow, 1, 2);
    lg->addWidget(label(local, "mb_IMU_mask_LB", TR("Subnet mask"), kLeft), 2, 0);
    lg->addWidget(addressEdit(local, "mb_IMU_mask_LE"), 2, 1);
    lg->addWidget(label(local, "mb_IMU_gateway_LB", TR("Default gateway"), kLeft), 3, 0);
    lg->addWidget(addressEdit(local, "mb_IMU_gateway_LE"), 3, 1);
    grid->addWidget(local, 1, 0, 1, 2);
    grid->addItem(hspace(404), 1, 2);

    auto *sockets = sublayout<QGridLayout>("gridLayout_29");
    sockets->setHorizontalSpacing(0);
    const char *const captions[] = {TR("Data rate"), TR("Remote socket"), TR("Work mode"), TR("Function code(dec)"),
                                    TR("Output data"), TR("First register")};
    // The caption of row 1 is named label_6 and those of rows 2 to 6 label_9 to label_13, since
    // row + 7 gives 9 for row 2. process_mb_Ethernet_ini_CB_CurrentIndexChanged uses label_9 and
    // label_10, the Remote socket and Work mode captions.
    for (int row = 1; row <= 6; ++row)
        sockets->addWidget(label(tab, QStringLiteral("label_%1").arg(row == 1 ? 6 : row + 7), captions[row - 1]), row,
                           0);
    // Describes one connection of the sockets table: its heading, its names and the grid column
    // where it starts. The loop below turns an entry into widgets.
    struct Column
    {
        const char *head;
        const char *headName;
        // Becomes the middle part of the names: UART4 gives mb_UART4_IP_LE.
        const char *uart;
        const char *colonName;
        int column;
        bool dataSettings; // USART1 has only its socket and work mode
    };
    // A connection takes three grid columns: a spacer, the address and the port. Starting at 2, 5
    // and 8, the ports come to 3, 6 and 9 and the spacers to 1, 4 and 7.
    const Column columns[] = {{TR("To access config. PC"), "CAN_Signal1_LB_2", "USART1", "label_14", 2, false},
                              {TR("To access target #1"), "label_7", "UART4", "label_15", 5, true},
                              {TR("To access target #2"), "label_8", "UART8", "label_16", 8, true}};
    // Running number for the N/A labels, continuing after label_16. USART1 is the sole user, which
    // gives label_17 in row 1 and label_18 to label_20 in rows 4 to 6.
    int na = 17;
    for (const Column &c : columns) {
        const QString mb = QStringLiteral("mb_%1_").arg(QLatin1String(c.uart));
        sockets->addWidget(label(tab, c.headName, c.head, kCentre), 0, c.column);
        const auto notApplicable = [&](int row) {
            sockets->addWidget(label(tab, QStringLiteral("label_%1").arg(na++), TR("N/A"), kCentre), row, c.column);
        };
        if (c.dataSettings)
            sockets->addWidget(combo(tab, mb + "f_CB",
                                     {TR("1"), TR("2"), TR("4"), TR("5"), TR("8"), TR("10"), TR("20"), TR("25"), TR("40"),
                                      TR("50"), TR("100"), TR("200")}),
                               1, c.column);
        else
            notApplicable(1);
        sockets->addWidget(addressEdit(tab, mb + "IP_LE"), 2, c.column);
        auto *portCell = sublayout<QHBoxLayout>();
        portCell->setSpacing(0);
        portCell->addWidget(label(tab, c.colonName, TR(":"), kCentre));
        portCell->addWidget(spin(tab, mb + "Port_SB", 1, 65535));
        sockets->addLayout(portCell, 2, c.column + 1);
        sockets->addWidget(combo(tab, mb + "WorkMode_CB", {TR("UDP"), TR("TCP Client"), TR("TCP Server")}), 3,
                           c.column);
        if (c.dataSettings) {
            // Minimum and maximum are both 16, so the box displays a fixed value that cannot be
            // edited.
            QSpinBox *code = spin(tab, mb + "FunctionCode_SB", 16, 16);
            sockets->addWidget(code, 4, c.column);
            sockets->addWidget(combo(tab, mb + "OutputData_CB",
                                     {TR("None"), TR("Heave Local & Remote"), TR("Heave Local")}),
                               5, c.column);
            // The range covers 65536 values, 400001 to 465536 inclusive.
            sockets->addWidget(spin(tab, mb + "FirstRegister_SB", 400001, 465536), 6, c.column);
        } else {
            notApplicable(4);
            notApplicable(5);
            notApplicable(6);
        }
    }
    // The spacers sit in the socket row, but a grid column has one width, so they hold the
    // connections apart in the other rows too.
    for (int column : {1, 4, 7})
        sockets->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, column);
    grid->addLayout(sockets, 2, 0, 1, 3);
    grid->addItem(vspace(), 3, 0);
}

void Builder::triggersTab(QWidget *tab)
{
    auto *grid = layout<QGridLayout>(tab, "gridLayout_8");

    QGroupBox *mark = group(tab, "markInputsControl_GB", TR("Mark inputs control"));
    // Unchecking the group disables polarity, offset and period together.
    mark->setCheckable(true);
    mark->setFlat(false);
    mark->setChecked(true);
    auto *mg = layout<QGridLayout>(mark, "gridLayout_30");
    mg->setHorizontalSpacing(10);
    mg->addWidget(label(mark, "markPolarity_LB", TR("Polarity")), 0, 0);
    mg->addWidget(combo(mark, "markPolarity_CB", {TR("Negative"), TR("Positive")}), 0, 1);
    mg->addWidget(label(mark, "markOffset_LB", TR("<html><head/><body><p>Offset (ns)</p></body></html>")), 1, 0);
    mg->addWidget(spin(mark, "markOffset_SB", 0, 65535), 1, 1);
    mg->addWidget(label(mark, "markPeriod_LB", TR("Period (ms)")), 2, 0);
    // A minimum of 2 ms to begin with; processAlgorithmTypeIndexChanged lowers it to 0 for the IMU
    // algorithm and restores 2 for the others.
    mg->addWidget(spin(mark, "markPeriod_SB", 2, 65535), 2, 1);
    grid->addWidget(mark, 0, 0);

    QGroupBox *pps = group(tab, "ppsControl_GB", TR("PPS control"));
    auto *pg = layout<QGridLayout>(pps, "gridLayout_33");
    pg->setHorizontalSpacing(10);
    pg->addWidget(label(pps, "ppsSwitch_LB", TR("PPS signal")), 0, 0);
    // Left empty by the form. The text shown is turned into a switch code, and that decides
    // whether the three settings below can be edited.
    pg->addWidget(combo(pps, "ppsSwitch_CB"), 0, 1);
    pg->addWidget(label(pps, "ppsControlPolarity_LB", TR("Polarity")), 1, 0);
    pg->addWidget(combo(pps, "ppsControlPolarity_CB", {TR("Negative"), TR("Positive")}), 1, 1);
    pg->addWidget(label(pps, "ppsControlPeriod_LB", TR("Period (s)")), 2, 0);
    QComboBox *period =
        combo(pps, "ppsControlPeriod_CB",
              {TR("0.05"), TR("0.1"),  TR("0.2"),  TR("0.25"), TR("0.5"),  TR("1.0"),  TR("2.0"),  TR("3.0"),  TR("4.0"),
               TR("5.0"),  TR("6.0"),  TR("7.0"),  TR("8.0"),  TR("9.0"),  TR("10.0"), TR("11.0"), TR("12.0"), TR("13.0"),
               TR("14.0"), TR("15.0"), TR("16.0"), TR("17.0"), TR("18.0"), TR("19.0"), TR("20.0")});
    // There are 25 entries, so room for 30 lets the list open in full without scrolling.
    period->setMaxVisibleItems(30);
    pg->addWidget(period, 2, 1);
    pg->addWidget(label(pps, "ppsControlPulseWidth_LB",
                        TR("<html><head/><body><p>Pulse width (<span style=\" font-family:'sans-serif'; "
                           "font-size:14px;\">µs</span>)</p></body></html>")),
                  3, 0);
    // In microseconds: the initial 1000 is 1 ms and the upper limit is 10 s.
    QSpinBox *width = spin(pps, "ppsControlPulseWidth_SB", 0, 10000000);
    width->setValue(1000);
    pg->addWidget(width, 3, 1);
    grid->addWidget(pps, 1, 0);
    grid->addItem(hspace(538), 1, 1);

    QGroupBox *synchro = group(tab, "frqSynchrol_GB", TR("Glintara control"));
    auto *row = layout<QHBoxLayout>(synchro);
    row->addWidget(label(synchro, "frqSynchrol_LB", TR("Synchro trigger frequency (Hz)")));
    row->addWidget(spin(synchro, "frqSynchrol_SB", 0, 200));
    grid->addWidget(synchro, 2, 0);
    grid->addItem(vspace(), 3, 0);
}

} // namespace

// --- the form -------------------------------------------------------------------------------------

// The message-set button images are the program's drawn pictures, compiled into this library,
// which a program may link statically.
static void initOptionsDevicesResources()
{
    // The static initializer runs once, however often a form is set up. The function stands
    // outside the unnamed namespace because Q_INIT_RESOURCE declares an external function and
    // cannot be used inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(telvicons);
        return true;
    }();
    Q_UNUSED(done);
}

// The steps depend on one another. Building has to finish before the members are bound, the
// members are needed for the focus chain and the closing steps, and the lists need retranslateUi
// before an index can be selected in them.
void Ui_OptionsDevices::setupUi(QDialog *OptionsDevices)
{
    // Has to precede the tabs, since the CAN page asks for its icons while it is being built.
    initOptionsDevicesResources();
    if (OptionsDevices->objectName().isEmpty())
        OptionsDevices->setObjectName(QStringLiteral("OptionsDevices"));
    OptionsDevices->resize(801, 677);
    OptionsDevices->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Drops entries of an earlier run, whose targets may no longer exist.
    texts.clear();
    texts.append(Text{OptionsDevices, Text::WindowTitle, TR("Devices options"), {}, nullptr});

    // Needed during setup alone; the widgets belong to the dialog and the texts to the form.
    Builder b(texts);
    auto *frame = b.layout<QGridLayout>(OptionsDevices, "gridLayout_3");
    QTabWidget *tabs = b.make<QTabWidget>(OptionsDevices, "optionsDeviceTabs");
    tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // tabPage adds the page before the tab function fills it, so the order of these calls is the
    // order of the tabs.
    b.deviceTab(b.tabPage(tabs, "telvTab", TR("TELV")), *this);
    b.gnssTab(b.tabPage(tabs, "gnssReceiverTab", TR("GNSS receiver")), *this);
    b.airDataTab(b.tabPage(tabs, "airDataTab", TR("Pressure sensor")));
    b.externalSensorsTab(b.tabPage(tabs, "ExternalSensorTab", TR("External sensors")));
    b.canComTab(b.tabPage(tabs, "CAN_COM_Tab", TR("CAN / COM4, COM5")));
    b.ethernetTab(b.tabPage(tabs, "EthernetTab", TR("Ethernet")));
    b.triggersTab(b.tabPage(tabs, "TriggersTab", TR("Triggers")));

    // Closing steps: frame cells, button box, focus chain, texts, button box connections,
    // first pages and items, slots by name.
    frame->addWidget(tabs, 0, 0);
    frame->addItem(Builder::hspace(1000), 0, 1);
    frame->addItem(Builder::vspace(), 1, 0);
    auto *box = b.make<QDialogButtonBox>(OptionsDevices, "buttonBox");
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    frame->addWidget(box, 2, 0, 1, 2);

    // Fill the members from the tree: one walk over the dialog's objects.
    QHash<QString, QObject *> byName;
    // Searches the whole tree, so pages must have been added to their tab widget or stack by now.
    // The result also contains Qt's own inner widgets.
    const QList<QObject *> all = OptionsDevices->findChildren<QObject *>();
    // Names that occur more than once, such as those of the inner line edits of the spin boxes,
    // overwrite each other here. A name bound below therefore has to be unique, or the member gets
    // the object inserted last.
    byName.reserve(all.size());
    for (QObject *o : all)
        if (!o->objectName().isEmpty())
            byName.insert(o->objectName(), o);
// Makes the member name the object name: pulseLength_DSB is looked up as "pulseLength_DSB". A
// missing object and one of another class both give null and a warning while setup goes on, so
// heed the warning: the steps below use the members without testing them.
#define TELV_OD_BIND(Class, name)                                                                                      \
    name = qobject_cast<Class *>(byName.value(QStringLiteral(#name)));                                                 \
    if (!name)                                                                                                         \
        qWarning("Devices options form: no %s %s", #Class, #name);
    // TELV_OD_FORM_MEMBERS supplies the pairs of class and name. A new widget that the dialog
    // needs as a member has to be entered there under the name it is built with here.
    TELV_OD_FORM_MEMBERS(TELV_OD_BIND)
#undef TELV_OD_BIND

    const QList<QWidget *> chain{optionsDeviceTabs,
                                 DeviceType,
                                 Period,
                                 ptnv,
                                 Device_Name,
                                 IDN,
                                 firmware,
                                 Latitude,
                                 Longitude,
                                 Altitude,
                                 Mdec_date,
                                 autoButton,
                                 AlAngles_0,
                                 AlAngles_1,
                                 AlAngles_2,
                                 verticalPosition_CB,
                                 autoStart_CB,
                                 Fgps_SB,
                                 GNSS_COM2_DataRate_CB,
                                 GNSS_corr_type_NO_RB,
                                 GNSS_corr_type_AUTO_RB,
                                 GNSS_corr_type_SBAS_RB,
                                 GNSS_corr_type_DGPS_RB,
                                 useSBAS_CB,
                                 useDGPS_CB,
                                 GNSSModelsList_Button,
                                 GNSSModels_ComboBox};
    // The chain leaves the tab widget from its tab bar, not from the last widget of its pages.
    QWidget *from = optionsDeviceTabs->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    // setTabOrder places one widget after another, so the chain is made pair by pair and a step
    // starts from the widget just placed. Index 0, the tab widget, is skipped because its tab bar
    // stands in for it.
    for (int i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(from, chain.at(i));
        from = chain.at(i);
    }

    // Here the noted texts and list items first reach the widgets; until now captions and boxes
    // were blank.
    retranslateUi(OptionsDevices);

    QObject::connect(buttonBox, &QDialogButtonBox::accepted, OptionsDevices, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, OptionsDevices, &QDialog::reject);

    // Selecting comes after retranslateUi, because a box without items has no index 0 to select.
    // Page 0 of the sensor stack is main.
    optionsDeviceTabs->setCurrentIndex(0);
    externalSensors_StackedWidget->setCurrentIndex(0);
    CAN_Adapter_Tabs->setCurrentIndex(0);
    CAN_1_Adapter_Tabs->setCurrentIndex(0);
    useCAN_1_Transmit_CB->setCurrentIndex(0);
    CAN_2_Adapter_Tabs->setCurrentIndex(0);
    useCAN_2_Transmit_CB->setCurrentIndex(0);
    ppsControlPeriod_CB->setCurrentIndex(0);

    // Comes last because it matches slots to children by object name and so needs the complete
    // tree. on_autoButton_clicked is named for it.
    QMetaObject::connectSlotsByName(OptionsDevices);
}

// Can be called again after a change of language. It refills the boxes whose items were given to
// the builder, so their selection falls back to the first entry, and it rewrites the address
// placeholders; a caller has to restore stored values afterwards.
void Ui_OptionsDevices::retranslateUi(QDialog *OptionsDevices)
{
    // The dialog is reached through its own entry in the list, the window title.
    Q_UNUSED(OptionsDevices);
    // The context has to equal the one in TR, or the lookup fails and the source text is shown.
    const auto tr = [](const char *source) { return QCoreApplication::translate("OptionsDevices", source); };
    for (const Text &t : std::as_const(texts)) {
        // The kind tells which class the target has. The casts are unchecked, so an entry noted
        // with the wrong kind is undefined behaviour rather than an error message.
        switch (t.kind) {
        case Text::WindowTitle:
            static_cast<QWidget *>(t.target)->setWindowTitle(tr(t.source));
            break;
        case Text::Label:
            static_cast<QLabel *>(t.target)->setText(tr(t.source));
            break;
        // QAbstractButton covers check boxes, radio buttons, push buttons and tool buttons alike.
        case Text::Button:
            static_cast<QAbstractButton *>(t.target)->setText(tr(t.source));
            break;
        case Text::Group:
            static_cast<QGroupBox *>(t.target)->setTitle(tr(t.source));
            break;
        case Text::TabText: {
            auto *tabs = static_cast<QTabWidget *>(t.target);
            tabs->setTabText(tabs->indexOf(t.tabPage), tr(t.source));
            break;
        }
        case Text::ToolTip:
            static_cast<QWidget *>(t.target)->setToolTip(tr(t.source));
            break;
        case Text::LineText:
            static_cast<QLineEdit *>(t.target)->setText(tr(t.source));
            break;
        case Text::Items: {
            auto *box = static_cast<QComboBox *>(t.target);
            QStringList items;
            items.reserve(t.items.size());
            for (const char *item : t.items)
                items << tr(item);
            // One insertion for the list: the box reacts to each insertion it is handed.
            box->clear();
            // Adding to an empty box makes its first entry current, which can signal an index
            // change to connected slots.
            box->addItems(items);
            break;
        }
        }
    }
}
