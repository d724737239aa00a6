#include "plugins/embedded/wmm2020.h"

#include "magnetics/wmmcoeffs2020.h"
#include "magnetics/wmmsynthesis.h"

#include <QDate>

#include <cmath>

namespace {

using Sum = WmmSynthesis<float>;
constexpr float kEpoch = 2020.0f;
constexpr float kDegToRad = Sum::Constants::DegToRad;

} // namespace

float WmmDecimalYear(float date)
{
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(double(date))));
    float year = float(d.year());
    year += float(d.month() - 1) / 12.0f;
    year += float(d.day() - 1) / 365.0f;
    return year;
}

void CalcMagneticField(const TWmmInput &input, TWmmResult &result)
{
    result = TWmmResult{0, 0, 0, 0, 0, 0, 0};
    // The built-in rows never change: their tables are made once, on the first call.
    static const Sum sum(WmmCoeffs2020::kBuiltInRows);
    const float dt = WmmDecimalYear(input.Date) - kEpoch;
    const Sum::Vector b = sum.field(input.Latitude, input.Longitude, input.Altitude, dt);
    const float bx = b.north;
    const float by = b.east;
    const float bz = b.down;

    const float bh = std::sqrt(bx * bx + by * by);
    // The quadrant counts: a field pointing south-east is not one pointing north-west, and a
    // north component of zero is a declination of +-90 deg, not a division by zero.
    result.D = std::atan2(by, bx) / kDegToRad;
    result.I = std::atan2(bz, bh) / kDegToRad;
    result.F = std::sqrt(bh * bh + bz * bz);
    const float dr = result.D * kDegToRad;
    const float ir = result.I * kDegToRad;
    result.H = std::cos(ir) * result.F;
    result.X = std::cos(dr) * std::cos(ir) * result.F;
    result.Y = std::sin(dr) * std::cos(ir) * result.F;
    result.Z = std::sin(ir) * result.F;
}
