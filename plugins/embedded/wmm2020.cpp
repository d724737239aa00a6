/*
 * Turns a place and a day number into the seven field values: the date becomes a decimal year, its
 * offset from the model's epoch goes with the position into the coefficient sum, and the elements
 * derived from that sum are copied out.
 */
#include "plugins/embedded/wmm2020.h"

#include "protocol/wmm2020rows.h"
#include "protocol/wmmsynthesis.h"

#include <QDate>

#include <cmath>

namespace {

using Sum = WmmSynthesis<float>;
constexpr float kEpoch = float(kWmm2020Epoch);

} // namespace

float WmmDecimalYear(float date)
{
    // floor drops the time of day: 2.75 gives 1 January 1900.
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(double(date))));
    return float(wmmDecimalYear(d.year(), d.month(), d.day()));
}

void CalcMagneticField(const TWmmInput &input, TWmmResult &result)
{
    // The built-in rows never change: their tables are made once, on the first call.
    static const Sum sum(kWmm2020Rows);
    const float dt = WmmDecimalYear(input.Date) - kEpoch;
    const WmmElements<float> e = wmmElements<float>(sum.field(input.Latitude, input.Longitude, input.Altitude, dt));
    result.D = e.declination;
    result.I = e.inclination;
    result.F = e.totalIntensity;
    result.H = e.horizontalIntensity;
    result.X = e.northComponent;
    result.Y = e.eastComponent;
    result.Z = e.verticalComponent;
}
