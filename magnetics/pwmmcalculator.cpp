/*
 * Computes the geomagnetic field for a place and date from a set of WMM coefficients, behind one
 * shared object that several threads may use. Inputs are stored first, calculate turns them into a
 * stored result, and the getters read that result; evaluate does the same work for a caller's own
 * inputs without storing anything. One mutex guards inputs, result and coefficients, but the
 * synthesis itself runs outside it on a model that is never changed, only replaced.
 */
#include "magnetics/pwmmcalculator.h"

#include "magnetics/wmmsynthesis.h"

#include <QMutexLocker>

#include <cmath>

namespace {

constexpr double kDegToRad = WmmConstants<double>::DegToRad;

} // namespace

// A coefficient set in force: its epoch and its normalised tables.
struct PWmmCalculator::Model
{
    // The epoch is in decimal years, the same scale as decimalYear, because synthesize subtracts
    // one from the other.
    double epoch = 0.0;
    WmmSynthesis<double> sum;

    explicit Model(const WmmCoeffs2020 &set)
        : epoch(set.epoch)
        , sum(set.rows)
    {
    }
};

// The model is built from m_coeffs, so the class must declare m_coeffs ahead of m_model.
PWmmCalculator::PWmmCalculator()
    : m_coeffs(WmmCoeffs2020::builtIn())
    , m_model(std::make_shared<const Model>(m_coeffs))
{
}

PWmmCalculator::~PWmmCalculator() = default;

// The first call creates the object; the language makes concurrent first calls wait for that one
// creation.
PWmmCalculator *PWmmCalculator::instance()
{
    // Never destroyed: callers may still ask for it while the process winds down.
    static PWmmCalculator *const calculator = new PWmmCalculator;
    return calculator;
}

// The single setters change one input and leave the last result standing, so the getters give the
// old field until calculate runs again.
void PWmmCalculator::setLatitude(double degrees)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.latitude = degrees;
}

void PWmmCalculator::setLongitude(double degrees)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.longitude = degrees;
}

void PWmmCalculator::setAltitude(double metres)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.altitude = metres;
}

void PWmmCalculator::setYear(int year)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.year = year;
}

void PWmmCalculator::setMonth(int month)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.month = month;
}

void PWmmCalculator::setDay(int day)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.day = day;
}

// Sets all six under one lock, so a concurrent calculate cannot mix an old place with a new date.
// It also resets the stored result, unlike the single setters.
void PWmmCalculator::setInputs(double latitude, double longitude, double altitude, int year, int month,
                               int day)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.latitude = latitude;
    m_inputs.longitude = longitude;
    m_inputs.altitude = altitude;
    m_inputs.year = year;
    m_inputs.month = month;
    m_inputs.day = day;
    m_outputs = Field();
}

void PWmmCalculator::calculate()
{
    Inputs inputs;
    {
        // The lock is held only for the copy: evaluate takes the same mutex, and a plain QMutex
        // held across that call would deadlock.
        QMutexLocker lock(&m_mutex);
        inputs = m_inputs;
    }
    const Field field = evaluate(inputs);
    QMutexLocker lock(&m_mutex);
    m_outputs = field;
}

PWmmCalculator::Field PWmmCalculator::lastField() const
{
    QMutexLocker lock(&m_mutex);
    return m_outputs;
}

// This and the getters below each take their own copy of the result. Values that must belong
// together are better read from one lastField call.
double PWmmCalculator::declination() const
{
    return lastField().declination;
}

double PWmmCalculator::inclination() const
{
    return lastField().inclination;
}

double PWmmCalculator::totalIntensity() const
{
    return lastField().totalIntensity;
}

double PWmmCalculator::horizontalIntensity() const
{
    return lastField().horizontalIntensity;
}

double PWmmCalculator::northComponent() const
{
    return lastField().northComponent;
}

double PWmmCalculator::eastComponent() const
{
    return lastField().eastComponent;
}

double PWmmCalculator::verticalComponent() const
{
    return lastField().verticalComponent;
}

PWmmCalculator::Field PWmmCalculator::evaluate(const Inputs &inputs) const
{
    std::shared_ptr<const Model> model;
    {
        QMutexLocker lock(&m_mutex);
        // The shared pointer keeps this model alive until the synthesis is done, even if another
        // thread installs a new set meanwhile.
        model = m_model;
    }
    return synthesize(inputs, *model);
}

// The file is read into a local set without the lock; on failure the set in force stays as it was.
// A stored result is not recalculated after a load.
bool PWmmCalculator::loadCoeffs(const QString &path, QString *error)
{
    WmmCoeffs2020 loaded;
    if (!loaded.readCofFile(path, error))
        return false;
    QMutexLocker lock(&m_mutex);
    installLocked(loaded);
    return true;
}

void PWmmCalculator::resetCoeffs()
{
    QMutexLocker lock(&m_mutex);
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = m_coeffs.epochText;
    set.modelName = m_coeffs.modelName;
    set.dateText = m_coeffs.dateText;
    installLocked(set);
}

WmmCoeffs2020 PWmmCalculator::coeffs() const
{
    QMutexLocker lock(&m_mutex);
    return m_coeffs;
}

// The caller must already hold m_mutex. A new model is made rather than the old one altered, since
// evaluate may still be working on that one.
void PWmmCalculator::installLocked(const WmmCoeffs2020 &set)
{
    m_coeffs = set;
    m_model = std::make_shared<const Model>(m_coeffs);
}

// Months count as twelfths and days as 1/365 of a year: 2 July 2021 gives 2021 + 6/12 + 1/365,
// about 2021.5027.
double PWmmCalculator::decimalYear(int year, int month, int day)
{
    // Worked in doubles: no calendar number, however wild, can overflow an int here.
    return double(year) + (double(month) - 1.0) / 12.0 + (double(day) - 1.0) / 365.0;
}

PWmmCalculator::Field PWmmCalculator::synthesize(const Inputs &inputs, const Model &model)
{
    // Years since the epoch: with epoch 2020.0, 1 July 2021 gives 1.5. A date before the epoch
    // gives a negative value.
    const double dt = decimalYear(inputs.year, inputs.month, inputs.day) - model.epoch;
    const WmmSynthesis<double>::Vector b = model.sum.field(inputs.latitude, inputs.longitude, inputs.altitude, dt);
    const double bx = b.north;
    const double by = b.east;
    const double bz = b.down;

    Field field;
    // For north 3, east 4, down 12 the horizontal part is 5 and the total 13.
    const double bh = std::sqrt(bx * bx + by * by);
    double dec = std::atan2(by, bx) / kDegToRad;
    if (dec <= -180.0)
        dec += 360.0; // a southward field with a negative zero east part is +180°, not -180°
    field.declination = dec;
    // atan2 rather than atan(bz/bh): the same angle, and ±90° where the field is vertical.
    field.inclination = std::atan2(bz, bh) / kDegToRad;
    field.totalIntensity = std::sqrt(bh * bh + bz * bz);

    // The components are worked back from the angles and the total, so they agree with them to
    // rounding. In the example above, 13 times the cosine of the inclination is 5, and 5 times the
    // cosine of the declination is 3 again.
    const double decRad = field.declination * kDegToRad;
    const double incRad = field.inclination * kDegToRad;
    field.northComponent = field.totalIntensity * std::cos(decRad) * std::cos(incRad);
    field.horizontalIntensity = field.totalIntensity * std::cos(incRad);
    field.eastComponent = field.horizontalIntensity * std::sin(decRad);
    field.verticalComponent = field.totalIntensity * std::sin(incRad);
    return field;
}
