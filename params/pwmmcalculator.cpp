/*
 * Evaluates the magnetic field from a position, a date and a prepared coefficient model. The
 * stored-input path runs setters, calculate() and getters in that order; evaluate() takes its
 * inputs directly, and both end in synthesize(). One mutex guards the shared members but is
 * released during the arithmetic. Loading or resetting coefficients swaps in a new model, and
 * running evaluations finish on the old one.
 */
#include "params/pwmmcalculator.h"

#include "protocol/wmmsynthesis.h"

#include <QMutexLocker>

// A coefficient set in force: its epoch and its normalised tables.
struct PWmmCalculator::Model
{
    double epoch = 0.0;
    WmmSynthesis<double> sum;

    explicit Model(const WmmCoeffs2020 &set)
        : epoch(set.epoch)
        , sum(set.rows)
    {
    }
};

// The model is built from m_coeffs, so m_coeffs must stay declared before m_model in the class.
PWmmCalculator::PWmmCalculator()
    : m_coeffs(WmmCoeffs2020::builtIn())
    , m_model(std::make_shared<const Model>(m_coeffs))
{
}

PWmmCalculator::~PWmmCalculator() = default;

PWmmCalculator *PWmmCalculator::instance()
{
    // Never destroyed: callers may still ask for it while the process winds down.
    static PWmmCalculator *const calculator = new PWmmCalculator;
    return calculator;
}

// Like the other single setters, this leaves the last outputs standing until calculate() runs.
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

// One lock covers all six values, so calculate() cannot pick up a half-changed position or date.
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

// The inputs are copied and the lock dropped first, because evaluate() locks the same
// non-recursive mutex and would deadlock.
void PWmmCalculator::calculate()
{
    Inputs inputs;
    {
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

// Each getter locks separately, so two calls can straddle a calculate() on another thread;
// evaluate() returns one consistent set.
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
        // Sharing ownership keeps this model alive even if another set is installed before the sum
        // ends.
        model = m_model;
    }
    return synthesize(inputs, *model);
}

bool PWmmCalculator::loadCoeffs(const QString &path, QString *error)
{
    // The file is read into a local set without the lock, so slow reading does not hold up
    // evaluations.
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

// The caller must hold m_mutex. The set and its model change together, and the old model is
// replaced, never altered.
void PWmmCalculator::installLocked(const WmmCoeffs2020 &set)
{
    m_coeffs = set;
    m_model = std::make_shared<const Model>(m_coeffs);
}

double PWmmCalculator::decimalYear(int year, int month, int day)
{
    return wmmDecimalYear(year, month, day);
}

PWmmCalculator::Field PWmmCalculator::synthesize(const Inputs &inputs, const Model &model)
{
    // Years since the epoch, negative for earlier dates: 1 July 2020 is 2020.5, giving 0.5 against
    // epoch 2020.0.
    const double dt = decimalYear(inputs.year, inputs.month, inputs.day) - model.epoch;
    const WmmElements<double> e =
        wmmElements<double>(model.sum.field(inputs.latitude, inputs.longitude, inputs.altitude, dt));
    Field field;
    field.declination = e.declination;
    field.inclination = e.inclination;
    field.totalIntensity = e.totalIntensity;
    field.horizontalIntensity = e.horizontalIntensity;
    field.northComponent = e.northComponent;
    field.eastComponent = e.eastComponent;
    field.verticalComponent = e.verticalComponent;
    return field;
}
