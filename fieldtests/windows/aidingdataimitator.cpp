// The aiding data imitator window: the form is one table of value boxes walked once; every
// group sends its whole record to the imitator when any of its boxes changes.
#include "fieldtests/windows/aidingdataimitator.h"

#include "fieldtests/paidingdataimitator.h"
#include "fieldtests/remoteheavedataimitator.h"
#include "kernel/pkernel.h"
#include "widgets/screenfit.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One checkable group of the form. The code joins the tables: values and places with the same code
// belong to this group, and the constructor casts it to AidingDataType when the group is ticked.
// The name becomes the widget's object name.
struct GroupDef {
    quint8 code;
    const char *name;
    const char *title;
    bool horizontal; // boxes left to right (antennas, ambient air, date)
};

// The codes must stay within 1 to 13, which is what the imitator accepts. The order here sets the
// order of creation, not that of the package: the imitator appends types as they are ticked, so
// ticking wind and then odometer sends 3 before 1. Titles are only marked here and are translated
// in buildForm().
const GroupDef kGroups[] = {
    {1, "odometer_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Odometer"), false},
    {2, "airSpeed_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Air speed"), false},
    {3, "windData_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Wind data"), false},
    {4, "extPosition_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "External position"), false},
    {5, "dopplerShift_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Doppler shift from locator"), false},
    {6, "headingExternal_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Heading external"), false},
    {7, "dvlData_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "DVL"), false},
    {8, "sensorsBiasExternal_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Sensors bias external"), false},
    {9, "pitchAndRollExternal_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Pitch and roll external"), false},
    {10, "GNSS_AntennasPosition_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "GNSS antennas position"), true},
    {11, "ambientAirData_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Ambient Air Data"), true},
    {12, "altitudeExternal_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Altitude external"), false},
    {13, "date_GB", QT_TRANSLATE_NOOP("AidingDataImitator", "Date"), true},
};

// decimals < 0: an integer spin box. A NaN default: from today's date (day, month, year).
struct ValueDef {
    // One editor of the form: where it belongs, how it is built and what it starts with.
    quint8 code;
    const char *name;
    const char *label;
    double min, max;
    int decimals;
    double step;
    double value;
    int inner; // antennas: 1 primary, 2 secondary group
};

// One fixed point for the external position and the locator defaults.
constexpr double kLatitude = 55.7558000;
constexpr double kLongitude = 37.6173000;
// NaN compares unequal even to itself, so a row holding this marker has to be recognised with
// std::isnan, as the constructor does.
constexpr double kToday = std::numeric_limits<double>::quiet_NaN();

#define TR(s) QT_TRANSLATE_NOOP("AidingDataImitator", s)
// Rows of one group appear in the form in this order, and a name must be unique because editors
// are found by it. Many limits follow from the scale used in encodeItem(): 655.35 at factor 100 is
// 65535, the top of an unsigned 16-bit field, and -0.0256 at factor 5000 is -128, the bottom of a
// signed byte. Widening such a range lets the user enter values that the encoder then holds at the
// field's limit.
const ValueDef kValues[] = {
    {1, "odometer_DSB", TR("Odometer (m)"), -2147480, 2147480, 3, 0.001, 2356.456, 0},
    {2, "airSpeed_DSB", TR("Air speed (kt)"), 0, 99.99, 2, 0.01, 30.01, 0},
    {3, "nWind_DSB", TR("N_Wind (kt)"), -327.6, 327.6, 2, 0.01, 10.01, 0},
    {3, "eWind_DSB", TR("E_Wind (kt)"), -32.76, 32.76, 2, 0.01, -5.01, 0},
    {3, "nWind_STD_DSB", TR("N_Wind STD (kt)"), 0, 655.35, 2, 0.01, 0.52, 0},
    {3, "eWind_STD_DSB", TR("E_Wind STD (kt)"), 0, 655.35, 2, 0.01, 0.42, 0},
    {4, "latitude_DSB", TR("Latitude (deg)"), -90, 90, 7, 0.001, kLatitude, 0},
    {4, "longitude_DSB", TR("Longitude (deg)"), -180, 180, 7, 0.001, kLongitude, 0},
    {4, "altitude_DSB", TR("Altitude (m)"), -2147480, 2147480, 3, 0.001, 152.034, 0},
    {4, "latitude_STD_DSB", TR("Latitude STD (m)"), 0, 655.35, 2, 0.01, 1.25, 0},
    {4, "longitude_STD_DSB", TR("Longitude STD (m)"), 0, 655.35, 2, 0.01, 5.62, 0},
    {4, "altitude_STD_DSB", TR("Altitude STD (m)"), 0, 655.35, 2, 0.01, 10.54, 0},
    {4, "latency_DSB", TR("Latency (s)"), 0, 65.535, 3, 0.001, 0.3, 0},
    {5, "locatorLatitude_DSB", TR("Latitude (deg)"), -90, 90, 7, 0.001, kLatitude, 0},
    {5, "locatorLongitude_DSB", TR("Longitude (deg)"), -180, 180, 7, 0.001, kLongitude, 0},
    {5, "locatorAltitude_DSB", TR("Altitude (m)"), -2147480, 2147480, 3, 0.001, 152.034, 0},
    {5, "dopplerShift_DSB", TR("Doppler shift (cm/s)"), -327.67, 327.67, 2, 0.01, -10.5, 0},
    {5, "dopplerShift_STD_DSB", TR("Doppler shift STD (cm/s)"), 0, 655.35, 2, 0.01, 0.5, 0},
    {6, "headingExternal_DSB", TR("Heading (deg)"), 0, 655.35, 2, 0.01, 179.89, 0},
    {6, "headingExternalSTD_DSB", TR("Headingl STD (deg)"), 0, 655.35, 2, 0.01, 2.45, 0},
    {6, "headingExternalLatency_DSB", TR("Latency (s)"), 0, 65.535, 3, 0.001, 0.4, 0},
    {7, "starboardVel_DSB", TR("Starboard velocity (m/s)"), -2147480, 2147480, 3, 1, 5, 0},
    {7, "forwardVel_DSB", TR("Forward velocity (m/s)"), -2147480, 2147480, 3, 1, 6, 0},
    {7, "mastVel_DSB", TR("Mast velocity (m/s)"), -2147480, 2147480, 3, 1, 7, 0},
    {7, "starboardVel_STD_DSB", TR("Starboard velocity STD (m/s)"), 0, 65.535, 3, 1, 0.1, 0},
    {7, "forwardVel_STD_DSB", TR("Forward velocity STD(m/s)"), 0, 65.535, 3, 1, 0.1, 0},
    {7, "mastVel_STD_DSB", TR("Mast velocity STD (m/s)"), 0, 65.535, 3, 1, 0.1, 0},
    {7, "velLatency_DSB", TR("Velocity latency (s)"), 0, 65.535, 3, 0.001, 0.1, 0},
    {7, "pressure_SB", TR("Pressure (Pa)"), 0, 429496729, -1, 10, 101700, 0},
    {8, "gyroBiasX_DSB", TR("Gyro bias X (deg/s)"), -0.0256, 0.0254, 4, 0.0001, 0.0002, 0},
    {8, "gyroBiasY_DSB", TR("Gyro bias Y (deg/s)"), -0.0256, 0.0254, 4, 0.0001, 0.0002, 0},
    {8, "gyroBiasZ_DSB", TR("Gyro bias Z (deg/s)"), -0.0256, 0.0254, 4, 0.0001, 0.0002, 0},
    {8, "accelBiasX_DSB", TR("Accel bias X (g)"), -0.00256, 0.00254, 5, 0.00001, 0.00002, 0},
    {8, "accelBiasY_DSB", TR("Accel bias Y (g)"), -0.00256, 0.00254, 5, 0.00001, 0.00002, 0},
    {8, "accelBiasZ_DSB", TR("Accel bias Z (g)"), -0.00256, 0.00254, 5, 0.00001, 0.00002, 0},
    {8, "sbeReserved_SB", TR("Reserved"), 0, 255, -1, 1, 255, 0},
    {9, "pitchExternal_DSB", TR("Pitch (deg)"), -327.68, 327.67, 2, 0.01, 0.5, 0},
    {9, "rollExternal_DSB", TR("Roll (deg)"), -327.68, 327.67, 2, 0.01, -0.85, 0},
    // The antenna offsets travel as signed millimetres in 16 bits: +-32.767 m is what fits.
    {10, "primaryRight_DSB", TR("Right (m)"), -32.767, 32.767, 3, 0.001, 0, 1},
    {10, "primaryForward_DSB", TR("Forward (m)"), -32.767, 32.767, 3, 0.001, 0, 1},
    {10, "primaryUp_DSB", TR("Up (m)"), -32.767, 32.767, 3, 0.001, 0, 1},
    {10, "secondaryRight_DSB", TR("Right (m)"), -32.767, 32.767, 3, 0.001, 0, 2},
    {10, "secondaryForward_DSB", TR("Forward (m)"), -32.767, 32.767, 3, 0.001, 0, 2},
    {10, "secondaryUp_DSB", TR("Up (m)"), -32.767, 32.767, 3, 0.001, 0, 2},
    {11, "AAD_Temperature_DSB", TR("Temperature (\u00b0C)"), -273, 1000, 1, 0.1, 23, 0},
    {11, "AAD_Altitude_DSB", TR("Altitude (m)"), -1000, 100000, 2, 0.01, 150, 0},
    {11, "AAD_Pressure_SB", TR("Pressure (Pa)"), 0, 130000, -1, 1, 101700, 0},
    {12, "altitudeExternal_DSB", TR("Altitude (m)"), -2147480, 2147480, 3, 0.001, 152.034, 0},
    {12, "altitudeExternal_STD_DSB", TR("Altitude STD (m)"), 0, 655.35, 2, 0.01, 10.54, 0},
    {13, "day_SB", TR("Day"), 1, 31, -1, 1, kToday, 0},
    {13, "month_SB", TR("Month"), 1, 12, -1, 1, kToday, 0},
    {13, "year_SB", TR("Year"), 1, 65535, -1, 1, kToday, 0},
};
#undef TR

// Where each group sits in the form's grid: row, column, row span, column span.
struct Place {
    quint8 code;
    int row, col, rowSpan, colSpan;
};
// Spans must not overlap: group 8 takes rows 0 and 1 of the last column, so the next box there
// starts at row 2. Rows 0 to 6 are used and the button bar follows in row 7. A group without an
// entry here would be created but left out of the grid.
const Place kPlaces[] = {
    {1, 0, 0, 1, 1}, {3, 0, 1, 2, 1}, {8, 0, 2, 2, 1}, {2, 1, 0, 1, 1},
    {4, 2, 0, 1, 1}, {5, 2, 1, 1, 1}, {7, 2, 2, 2, 1}, {6, 3, 0, 1, 1},
    {9, 3, 1, 1, 1}, {10, 4, 0, 1, 3}, {11, 5, 0, 1, 2}, {12, 5, 2, 1, 1},
    {13, 6, 0, 1, 3},
};

// Called for rows whose default is NaN. A name other than the day and month boxes gets the year,
// so a further row with that marker would need its own case.
double todayValue(const char *name)
{
    const QDate d = QDate::currentDate();
    // The wrapper makes the comparisons below compare text; two plain char pointers would compare
    // addresses.
    const QByteArray n(name);
    if (n == "day_SB")
        return d.day();
    if (n == "month_SB")
        return d.month();
    return d.year();
}

} // namespace

// The order of the steps matters. The form comes first, because the connections look up its
// widgets by name; the imitator comes before the connections that target it; the default values
// come last. A null kernel is accepted: the form still works and ticks find no device to write to.
AidingDataImitator::AidingDataImitator(PKernel *kernel, QWidget *parent)
    : QDialog(parent),
      m_imitator(nullptr),
      m_remoteHeave(nullptr)
{
    buildForm();
    // Both objects are children of the window, so Qt deletes them together with it.
    m_imitator = new PAidingDataImitator(kernel, this);
    m_remoteHeave = new RemoteHeaveDataImitator(kernel, this);

    for (const Group &g : qAsConst(m_groups)) {
        // The lambdas outlive the loop, so they capture this copy of the code and not the loop's
        // reference.
        const quint8 code = g.code;
        // Ticking only selects the type for the package. The record itself is kept up to date
        // whether or not the group is ticked, so a newly ticked group goes out with the values on
        // show.
        connect(g.box, &QGroupBox::toggled, this, [this, code](bool on) {
            m_imitator->insertAidingDataType(AidingDataType(code), on);
        });
        for (QWidget *w : g.values) {
            // The list holds plain widgets, so the cast finds out which of the two editor kinds
            // this is and which signal to connect. The new value carried by the signal is dropped,
            // since sendRecord() reads the whole group again.
            if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
                connect(d, &QDoubleSpinBox::valueChanged, this, [this, code] { sendRecord(code); });
            else if (auto *s = qobject_cast<QSpinBox *>(w))
                connect(s, &QSpinBox::valueChanged, this, [this, code] { sendRecord(code); });
        }
    }
    // The results are used without a null test, so the names here must match those given to the
    // check boxes in buildForm().
    auto check = [this](const char *name) { return findChild<QCheckBox *>(QLatin1String(name)); };
    connect(check("wrongCS_ChB"), &QCheckBox::toggled, m_imitator, &PAidingDataImitator::setWrongCS);
    connect(check("garbage_ChB"), &QCheckBox::toggled, m_imitator, &PAidingDataImitator::setGarbage);
    connect(check("request_ChB"), &QCheckBox::toggled, m_imitator, &PAidingDataImitator::setRequest);
    connect(check("trimPackage_ChB"), &QCheckBox::toggled, m_imitator, &PAidingDataImitator::setTrimPackage);
    connect(check("useGNSS_Data_ChB"), &QCheckBox::toggled, m_imitator, &PAidingDataImitator::setUseGNSS_Data);
    auto *interval = findChild<QSpinBox *>(QStringLiteral("interval_SB"));
    connect(interval, &QSpinBox::valueChanged, m_imitator, &PAidingDataImitator::setInterval);
    // Connected to toggled, not clicked, so that unticking the button from code stops the imitator
    // as well. The run's stop, setRunOn() and closing the window all depend on this.
    connect(m_imitate, &QPushButton::toggled, this, &AidingDataImitator::imitate_PB_clicked);
    connect(this, &QDialog::rejected, this, &AidingDataImitator::closeButtonClicked);
    // Emitted at the end of a tick with the GNSS option on, after the package has been written.
    connect(m_imitator, &PAidingDataImitator::usedGNSSData, this, &AidingDataImitator::processUsedGNSSData);
    // A run's stop ends the imitation: the button shows it.
    if (kernel)
        connect(kernel, &PKernel::runStopping, this, [this] { m_imitate->setChecked(false); });

    // The defaults, set with the connections standing, reach the imitator as edits do.
    for (const ValueDef &v : kValues) {
        // Spin boxes signal only real changes, and a group resends its record with each one. For
        // wind, 10.01 goes out first with the other fields still 0, and the fourth default, 0.42,
        // completes the record. On the first day of a month the day box already stands at 1 and
        // stays silent, but the year's change sends the day along. Nothing reaches the device
        // here; the records are only stored.
        const double x = std::isnan(v.value) ? todayValue(v.name) : v.value;
        if (auto *d = findChild<QDoubleSpinBox *>(QLatin1String(v.name)))
            d->setValue(x);
        else if (auto *s = findChild<QSpinBox *>(QLatin1String(v.name)))
            s->setValue(int(x));
    }
    interval->setValue(1000);
    // Setting the interval on a timer that is not running stores the period and does not start it.
    m_imitator->setInterval(interval->value());
    // A check box that was not toggled has sent no signal, so the states are read and handed over
    // directly.
    m_imitator->setWrongCS(check("wrongCS_ChB")->isChecked());
    m_imitator->setGarbage(check("garbage_ChB")->isChecked());
    m_imitator->setRequest(check("request_ChB")->isChecked());
    m_imitator->setUseGNSS_Data(check("useGNSS_Data_ChB")->isChecked());
}

// Builds the widgets from the tables in three passes: group boxes, their places in the grid, then
// a label and editor per value; the button bar comes last. It leaves the connections to the
// imitator to the constructor, which finds the widgets by the object names set here.
void AidingDataImitator::buildForm()
{
    setObjectName(QStringLiteral("AidingDataImitator"));
    setWindowTitle(tr("Aiding data imitator"));
    resize(846, 730);

    auto *grid = new QGridLayout(this);
    QHash<quint8, QGroupBox *> boxes;
    for (const GroupDef &g : kGroups) {
        auto *box = new QGroupBox(tr(g.title), this);
        box->setObjectName(QLatin1String(g.name));
        box->setCheckable(true);
        // Making a group box checkable also ticks it, so it is unticked here, before anything
        // listens. An unticked box disables its children, so the user must select a type before
        // editing its values.
        box->setChecked(false);
        boxes.insert(g.code, box);
        // The editor list starts empty and is filled in the value loop below.
        m_groups.append({g.code, box, {}});
    }
    // Top alignment lets a short box keep its own height instead of stretching to that of its
    // tallest neighbour.
    for (const Place &p : kPlaces)
        grid->addWidget(boxes.value(p.code), p.row, p.col, p.rowSpan, p.colSpan, Qt::AlignTop);

    // The antenna group holds two plain inner groups.
    QGroupBox *antennas = boxes.value(10);
    // This layout belongs to the two inner boxes. A value row with code 10 therefore needs inner 1
    // or 2: with 0, layoutOf() would try to give this box a second layout, which Qt refuses.
    auto *antennaLayout = new QHBoxLayout(antennas);
    // Indexed directly by ValueDef::inner. Slot 0 stays null, because 0 means that the value sits
    // in the group box itself.
    QGroupBox *inner[3] = {nullptr, new QGroupBox(tr("Primary antenna position"), antennas),
                           new QGroupBox(tr("Secondary antenna position"), antennas)};
    inner[1]->setObjectName(QStringLiteral("primaryAntennaPosition_GB"));
    inner[2]->setObjectName(QStringLiteral("secondAntennaPosition_GB"));
    antennaLayout->addWidget(inner[1]);
    antennaLayout->addWidget(inner[2]);

    QHash<QWidget *, QGridLayout *> layouts;
    // Creates a parent's grid when its first value arrives and returns the same one afterwards, so
    // the values of a group share a layout.
    auto layoutOf = [&](QWidget *w) {
        if (!layouts.contains(w))
            layouts.insert(w, new QGridLayout(w));
        return layouts.value(w);
    };
    for (const ValueDef &v : kValues) {
        const GroupDef *g = nullptr;
        for (const GroupDef &d : kGroups)
            if (d.code == v.code)
                g = &d;
        // Antenna values go into one of the inner boxes, the rest straight into the box of their
        // code.
        QWidget *parent = v.inner ? static_cast<QWidget *>(inner[v.inner]) : boxes.value(v.code);
        QGridLayout *l = layoutOf(parent);
        QWidget *editor;
        if (v.decimals < 0) {
            auto *s = new QSpinBox(parent);
            s->setRange(int(v.min), int(v.max));
            s->setSingleStep(int(v.step));
            editor = s;
        } else {
            auto *d = new QDoubleSpinBox(parent);
            // Qt rounds a double spin box's limits and value to its decimals, so the precision
            // decides what can be entered: at the default two places a limit of 0.0254 would turn
            // into 0.03.
            d->setDecimals(v.decimals);
            d->setRange(v.min, v.max);
            d->setSingleStep(v.step);
            editor = d;
        }
        // This name is the only link between the table row and value(), sendRecord() and the GNSS
        // update.
        editor->setObjectName(QLatin1String(v.name));
        auto *label = new QLabel(tr(v.label), parent);
        label->setBuddy(editor);
        // A value adds two items, label and editor, so half the count is the index of the new one.
        // With two values present the count is 4 and n is 2: a horizontal group uses columns 4 and
        // 5, a vertical one row 2. The antenna boxes have separate layouts, so both count from 0.
        const int n = l->count() / 2;
        if (g && g->horizontal) {
            l->addWidget(label, 0, 2 * n);
            l->addWidget(editor, 0, 2 * n + 1);
        } else {
            l->addWidget(label, n, 0);
            l->addWidget(editor, n, 1);
        }
        // Collected by code, not by parent, so the editors of both antenna boxes land in the one
        // list of group 10 and any of them resends the full record.
        for (Group &group : m_groups)
            if (group.code == v.code)
                group.values.append(editor);
    }

    auto *bar = new QHBoxLayout;
    // Object name first, then the title, which is marked here and translated in the loop.
    const char *checks[][2] = {{"wrongCS_ChB", QT_TR_NOOP("Wrong CS")},
                               {"garbage_ChB", QT_TR_NOOP("Garbage")},
                               {"request_ChB", QT_TR_NOOP("Request")},
                               {"trimPackage_ChB", QT_TR_NOOP("Trim package")},
                               {"useGNSS_Data_ChB", QT_TR_NOOP("Use GNSS Data")}};
    for (const auto &c : checks) {
        auto *b = new QCheckBox(tr(c[1]), this);
        b->setObjectName(QLatin1String(c[0]));
        bar->addWidget(b);
    }
    auto separator = [this](const char *name) {
        auto *f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    bar->addWidget(separator("line"));
    auto *intervalLabel = new QLabel(tr("Set interval (ms)"), this);
    intervalLabel->setObjectName(QStringLiteral("interval_LB"));
    auto *interval = new QSpinBox(this);
    interval->setObjectName(QStringLiteral("interval_SB"));
    interval->setAccelerated(true);
    // The lower limit also keeps 0 out of reach, with which a QTimer would fire on every pass of
    // the event loop.
    interval->setRange(10, 60000);
    interval->setSingleStep(10);
    bar->addWidget(intervalLabel);
    bar->addWidget(interval);
    bar->addWidget(separator("line_2"));
    m_imitate = new QPushButton(tr("Imitate"), this);
    m_imitate->setObjectName(QStringLiteral("imitate_PB"));
    // The checked state stands for a running imitation, and its toggled signal does the starting
    // and stopping.
    m_imitate->setCheckable(true);
    bar->addWidget(m_imitate);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The Close button has the reject role, so it ends in QDialog::rejected, as the Escape key
    // does, and from there in closeButtonClicked().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bar->addWidget(buttons);
    // The row just below the last groups, across all three columns. A new row of groups in kPlaces
    // has to move it down.
    grid->addLayout(bar, 7, 0, 1, 3);
    // The bar starts and ends the imitation: it stays in view while the values scroll.
    fitToScreen(this, bar);
}

// Reads an editor of either kind by its object name; whole numbers from integer boxes come back
// exactly as doubles.
double AidingDataImitator::value(const char *name) const
{
    if (auto *d = findChild<QDoubleSpinBox *>(QLatin1String(name)))
        return d->value();
    if (auto *s = findChild<QSpinBox *>(QLatin1String(name)))
        return s->value();
    // An unknown name reads as 0 without a message, so a box renamed in kValues must be renamed in
    // sendRecord() too.
    return 0;
}

// Reads the boxes of one group and replaces the imitator's record of that type in a single call.
// Nothing is written to the device here: the next tick encodes whatever record is stored then,
// provided the type is selected.
void AidingDataImitator::sendRecord(quint8 code)
{
    if (!m_imitator)
        return;
    auto f = [this](const char *name) { return float(value(name)); };
    switch (code) {
    case 1:
        m_imitator->setOdometerMeasurement({value("odometer_DSB")});
        break;
    case 2:
        m_imitator->setAirSpeedMeasurement({f("airSpeed_DSB")});
        break;
    case 3:
        // The braces fill the record by position, so the order must follow its fields: north
        // before east, values before deviations. The compiler would accept two swapped floats.
        m_imitator->setWindDataMeasurement({f("nWind_DSB"), f("eWind_DSB"), f("nWind_STD_DSB"), f("eWind_STD_DSB")});
        break;
    case 4:
        // The coordinates stay double. Near 55.7558 a float moves in steps of about 0.0000038
        // degrees, too coarse for the seven decimals of the box and the wire.
        m_imitator->setExternalPositionMeasurement({value("latitude_DSB"), value("longitude_DSB"), value("altitude_DSB"),
                                                    f("latitude_STD_DSB"), f("longitude_STD_DSB"),
                                                    f("altitude_STD_DSB"), f("latency_DSB")});
        break;
    case 5:
        m_imitator->setDopplerShiftMeasurement({value("locatorLatitude_DSB"), value("locatorLongitude_DSB"),
                                                value("locatorAltitude_DSB"), f("dopplerShift_DSB"),
                                                f("dopplerShift_STD_DSB")});
        break;
    case 6:
        m_imitator->setHeadingExternal({f("headingExternal_DSB"), f("headingExternalSTD_DSB"),
                                        f("headingExternalLatency_DSB")});
        break;
    case 7:
        // Pressure is handed over in whole pascals and the encoder divides it by 10: 101700 goes
        // out as 10170.
        m_imitator->setDVL({f("starboardVel_DSB"), f("forwardVel_DSB"), f("mastVel_DSB"),
                            f("starboardVel_STD_DSB"), f("forwardVel_STD_DSB"), f("mastVel_STD_DSB"),
                            f("velLatency_DSB"), quint32(value("pressure_SB"))});
        break;
    case 8: {
        SensorsBiasExternal b;
        // The encoder sends the arrays in index order, so 0, 1 and 2 must stay X, Y and Z.
        b.gyroBias[0] = f("gyroBiasX_DSB");
        b.gyroBias[1] = f("gyroBiasY_DSB");
        b.gyroBias[2] = f("gyroBiasZ_DSB");
        b.accelBias[0] = f("accelBiasX_DSB");
        b.accelBias[1] = f("accelBiasY_DSB");
        b.accelBias[2] = f("accelBiasZ_DSB");
        b.reserved = quint8(value("sbeReserved_SB"));
        m_imitator->setSensorsBiasExternal(b);
        break;
    }
    case 9:
        m_imitator->setPitchAndRollExternal({f("pitchExternal_DSB"), f("rollExternal_DSB")});
        break;
    case 10: {
        GNSS_AntennasPosition p;
        // Right, forward, up is the order on the wire, the primary antenna before the secondary
        // one.
        p.primary[0] = f("primaryRight_DSB");
        p.primary[1] = f("primaryForward_DSB");
        p.primary[2] = f("primaryUp_DSB");
        p.secondary[0] = f("secondaryRight_DSB");
        p.secondary[1] = f("secondaryForward_DSB");
        p.secondary[2] = f("secondaryUp_DSB");
        m_imitator->setGNSS_AntennasPosition(p);
        break;
    }
    case 11:
        // The encoder halves this pressure to fit 16 bits: 101700 Pa goes out as 50850, and the
        // box's top of 130000 as 65000.
        m_imitator->setAmbientAirData({f("AAD_Temperature_DSB"), f("AAD_Altitude_DSB"), quint32(value("AAD_Pressure_SB"))});
        break;
    case 12:
        m_imitator->setAltitudeExternal({value("altitudeExternal_DSB"), f("altitudeExternal_STD_DSB")});
        break;
    case 13:
        // The box ranges make the narrowing casts lossless: day and month fit a byte, and the year
        // ends at 65535.
        m_imitator->setDateData({quint8(value("day_SB")), quint8(value("month_SB")), quint16(value("year_SB"))});
        break;
    default:
        break;
    }
}

// Follows the button's state, however it was changed. start() also queues a tick at once, so the
// first package does not wait for a full interval.
void AidingDataImitator::imitate_PB_clicked(bool checked)
{
    if (checked)
        m_imitator->start();
    else
        m_imitator->stop();
}

// Unticking comes before disabling and stops the imitator through the toggled signal. Switching on
// again only enables the button; the imitation stays off until the user presses it.
void AidingDataImitator::setRunOn(bool on)
{
    if (!on)
        m_imitate->setChecked(false);
    m_imitate->setEnabled(on);
}

void AidingDataImitator::closeButtonClicked()
{
    // Only the ticks end here; the selected types and the values stay as they are.
    m_imitate->setChecked(false);
}

void AidingDataImitator::processUsedGNSSData(ReplacedGNSSData data)
{
    // Each box keeps its range: a speed above 99.99 kt shows as 99.99, while the package of
    // that tick carried the full value.
    findChild<QDoubleSpinBox *>(QStringLiteral("airSpeed_DSB"))->setValue(data.airSpeed);
    // A changed box sends its group's record back to the imitator, so at this point the record
    // briefly holds the new latitude with the old longitude and altitude. The data is the slot's
    // own copy, so the lines below still set the tick's values and complete the record. For a type
    // that is not selected the data repeats the stored record, and the boxes normally stay
    // unchanged.
    findChild<QDoubleSpinBox *>(QStringLiteral("latitude_DSB"))->setValue(data.latitude);
    findChild<QDoubleSpinBox *>(QStringLiteral("longitude_DSB"))->setValue(data.longitude);
    findChild<QDoubleSpinBox *>(QStringLiteral("altitude_DSB"))->setValue(data.altitude);
}
