// The accuracy test's arithmetic: run reduction, reset of the store, the angles computed from
// the averaged sensor codes with the device's calibration and the tilter, errors and figures.
#include "plugins/accuracy/taccuracystore.h"

#include "plugins/accuracy/ttiltertable.h"
#include "plugins/common/matrix.h"
#include "support/numeric.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Rows go by accuracy type: heading, pitch, roll. The 999 entries (kUnused) stand at the tail, so
// CountCheckingPoints finds 13, 15 and 13 points in use.
constexpr float kDefaultAngles[3][TAccuracyStore::kPoints] = {
    {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 999, 999, 999},
    {0, 30, 60, 80, 100, 120, 150, 180, 210, 240, 260, 280, 300, 330, 360, 999},
    {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 999, 999, 999},
};

// An angle as its caption reads: 2 decimals.
double asCaptionReads(float angle)
{
    // Rounding in double keeps the chart positions and errors in step with the shown text: a
    // stored 45.678 counts as 45.68.
    return std::round(double(angle) * 100.0) / 100.0;
}

// A value that cannot be formed (a vector of length 0, for instance) is shown and stored as 0.
double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

template <typename T>
void readAt(const TKRYParamPayload &block, int offset, T &out)
{
    // The type of `out` decides how many bytes are copied, whole arrays included. A byte copy is
    // needed because fields may lie at odd offsets, where a direct float read could be misaligned.
    std::memcpy(&out, reinterpret_cast<const char *>(&block) + offset, sizeof(T));
}

TMatrix matrix3(const double m[3][3])
{
    TMatrix r;
    CreateMatrix(3, 3, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][j];
    return r;
}

// The heading from the horizontal components; both 0 leave it undefined, taken as 0.
float headingOf(float phi, float theta, float mx, float my, float mz)
{
    // The magnetic vector is turned back by roll and pitch into the horizontal plane, so that the
    // heading does not depend on the inclination.
    const float xh = std::cos(phi) * mx + std::sin(phi) * mz;
    const float yh = std::sin(phi) * std::sin(theta) * mx + std::cos(theta) * my - std::cos(phi) * std::sin(theta) * mz;
    if (xh == 0 && yh == 0)
        return 0;
    double psi;
    // The smaller component is divided by the larger, so the quotient stays within -1 to 1 and the
    // divisor is not 0. The added multiples of pi pick the quadrant and give 0 to 2 pi: (xh, yh) =
    // (0, 1) gives 0, (-1, 0) gives 90 degrees, (0, -1) 180 and (1, 0) 270.
    if (std::fabs(yh) > std::fabs(xh)) {
        psi = -std::atan(double(xh) / yh);
        if (yh >= 0 && xh > 0)
            psi += 2 * kPi;
        else if (yh < 0)
            psi += kPi;
    } else {
        psi = std::atan(double(yh) / xh) + kPi / 2;
        if (xh >= 0)
            psi += kPi;
    }
    return float(psi);
}

} // namespace

// Field types and offsets belong together: K_cp takes 9 floats, 36 bytes, from 106, and Ua00
// follows at 142. Changing a member's type or array size changes what is read here.
TAccuracyCalibration TAccuracyCalibration::From(const TKRYParamPayload &b)
{
    // Offsets of the device block's address dump.
    TAccuracyCalibration c;
    readAt(b, 106, c.K_cp);
    readAt(b, 142, c.Ua00);
    readAt(b, 154, c.M_cp);
    readAt(b, 190, c.Um00);
    readAt(b, 358, c.aa1);
    readAt(b, 382, c.aa2);
    readAt(b, 406, c.ma1);
    readAt(b, 430, c.ma2);
    readAt(b, 454, c.K_cm0);
    readAt(b, 482, c.T_Nominal_1_8);
    readAt(b, 498, c.M_cm0);
    readAt(b, 510, c.Tm_c);
    readAt(b, 546, c.Hm0);
    readAt(b, 586, c.SFG);
    readAt(b, 594, c.SFA);
    readAt(b, 598, c.BiasA);
    readAt(b, 602, c.SFM);
    readAt(b, 606, c.BiasM);
    readAt(b, 793, c.apoly1);
    readAt(b, 817, c.apoly2);
    readAt(b, 841, c.mpoly1);
    readAt(b, 865, c.mpoly2);
    // Picks the temperature compensation in ComputeAngles: 0 takes the aa and ma coefficients,
    // another value the apoly and mpoly ones.
    readAt(b, 889, c.ThermoCompType);
    readAt(b, 1134, c.Ext_MC);
    return c;
}

TAccuracyStore::TAccuracyStore()
{
    std::memset(VistrelData, 0, sizeof VistrelData);
    std::memset(STDAccur, 0, sizeof STDAccur);
    std::memset(AnglesCorrTilter, 0, sizeof AnglesCorrTilter);
    std::memset(AnglesCorrTilter_WoIncl, 0, sizeof AnglesCorrTilter_WoIncl);
    std::memset(AnglesDone, 0, sizeof AnglesDone);
    std::memset(CanterAnglesText, 0, sizeof CanterAnglesText);
    // 10101 decodes as mode 1, tilter 1, position 1. In mode 1 without the coil controller the
    // measured angles are used as they are.
    for (qint32 &v : ValueCanter)
        v = 10101;
    ClearRunRefAngles();
    LoadDefaultCheckingPoints();
}

void TAccuracyStore::ClearRunRefAngles()
{
    float *first = &RunRefAngles[0][0][0][0];
    // The four-dimensional array is filled as one flat run of floats. NaN marks "no reference of
    // its own", since 0 is a valid angle and could not be told apart.
    std::fill(first, first + sizeof RunRefAngles / sizeof(float), std::numeric_limits<float>::quiet_NaN());
}

void TAccuracyStore::LoadDefaultCheckingPoints()
{
    for (int type = 0; type < kTypes; ++type)
        for (int p = 0; p < kPoints; ++p) {
            AccuracyCheckingRefAngles[type][p] = kDefaultAngles[type][p];
            // The state is what PointInUse tests; the 999 left in the angle of an unused point is
            // not looked at there.
            AccuracyCheckingRefAnglesState[type][p] = kDefaultAngles[type][p] != kUnused;
        }
}

QString TAccuracyStore::PointCaption(int p) const
{
    return PointInUse(p) ? localFixedText(AccuracyCheckingRefAngles[TypeIndex()][p], 2) : QString();
}

double TAccuracyStore::PointAngle(int p) const
{
    return asCaptionReads(AccuracyCheckingRefAngles[TypeIndex()][p]);
}

float TAccuracyStore::RefAngle(int type, int p, int t, int d) const
{
    // A run's reference counts if the point is done and the value is not NaN; otherwise the
    // point's present angle is used, so changing that angle does not shift results that carry
    // their own reference.
    const float own = RunRefAngles[type][p][t][d];
    return AnglesDone[p][t][d] && !std::isnan(own) ? own : AccuracyCheckingRefAngles[type][p];
}

QString TAccuracyStore::PointCaption(int p, int t, int d) const
{
    if (!PointInUse(p))
        return QString();
    // The device is clamped because it is used as an index. If it has no results here, the
    // lowest-numbered device that has some supplies the caption.
    int shown = qBound(0, d, kDevices - 1);
    if (!AnglesDone[p][t][shown])
        for (int k = 0; k < kDevices; ++k)
            if (AnglesDone[p][t][k]) {
                shown = k;
                break;
            }
    // No device with results there: RefAngle gives the point's own angle.
    return localFixedText(RefAngle(TypeIndex(), p, t, shown), 2);
}

bool TAccuracyStore::PointDone(int p, int t) const
{
    for (int d = 0; d < kDevices; ++d)
        if (AnglesDone[p][t][d])
            return true;
    return false;
}

int TAccuracyStore::CountCheckingPoints() const
{
    // Counting stops at the first gap, so points in use behind an unused one are not counted.
    int n = 0;
    while (n < kPoints && PointInUse(n))
        ++n;
    return n;
}

// Folds a full turn into -90 to 90, as pitch rises to the vertical and then falls again: 120 gives
// 60, 200 gives -20, 300 gives -60. A NaN fails all three ranges and ends as not ok.
double TAccuracyStore::PitchReference(double a, bool *ok)
{
    if (ok)
        *ok = true;
    if (a >= 0 && a <= 90)
        return a;
    if (a > 90 && a <= 270)
        return 180 - a;
    if (a > 270 && a <= 360)
        return a - 360;
    if (ok)
        *ok = false;
    return 0;
}

// Folds a full turn into -180 to 180: 200 gives -160, while 180 itself stays positive.
double TAccuracyStore::RollReference(double a, bool *ok)
{
    if (ok)
        *ok = true;
    if (a >= 0 && a <= 180)
        return a;
    if (a > 180 && a <= 360)
        return a - 360;
    if (ok)
        *ok = false;
    return 0;
}

// The position list is not touched here, yet ComputeAngles handles just the points found in it, so
// the caller has to append p to PositionCounter for a reduced run.
bool TAccuracyStore::ReduceRun(const TSmallintMatrix &data, int delivered, int p, int t, int d,
                               std::optional<float> reference)
{
    // Rows 0 to 11 and 16 are read below, hence at least 17 rows. The indexes are checked before
    // anything is written, so a refused call leaves the store as it was.
    if (data.size() < 17 || p < 0 || p >= kPoints || t < 0 || t >= kTemps || d < 0 || d >= kDevices)
        return false;
    int n = delivered;
    // The shortest row limits the count, so the loops below cannot read past the end of a row that
    // holds fewer samples than `delivered`.
    for (const QVector<qint16> &row : data)
        n = qMin(n, int(row.size()));
    // A stopped run is reduced over what the device delivered: missing samples are not zeros.
    if (n <= 0)
        return false;

    double sums[15] = {};
    double slotSum[8] = {};
    int slotCount[8] = {};
    const int tested = TypeIndex();
    const qint16 *row[17];
    for (int r = 0; r < 17; ++r)
        row[r] = data[r].constData();
    // The tested angle's spread is summed about its first sample, which keeps the sums small
    // and the deviations exact enough without keeping the whole series.
    double x0 = 0, dSum = 0, dSq = 0;

    // Heading is read as unsigned because 360.00 degrees is 36000 in hundredths, beyond the signed
    // 16-bit range. Pitch and roll are signed.
    float prevH = float(quint16(row[0][0])) / 100.0f;
    float prevR = float(row[2][0]) / 100.0f;
    for (int j = 0; j < n; ++j) {
        float h = float(quint16(row[0][j])) / 100.0f;
        const float pt = float(row[1][j]) / 100.0f;
        float r = float(row[2][j]) / 100.0f;
        // Unwraps a jump through north so the mean is not spoilt: 359.9 followed by 0.1 is summed
        // as 360.1, giving 360.0 instead of 180. The mean may therefore lie slightly outside 0 to
        // 360; errorOf in RecalculateResults folds the difference back.
        if (std::fabs(h - prevH) > 180)
            h += prevH > 180 ? 360.0f : -360.0f;
        // The same for roll at the half turn: 179.9 followed by -179.9 is summed as 180.1.
        if (std::fabs(r - prevR) > 180)
            r += prevR > 0 ? 360.0f : -360.0f;
        sums[0] += h;
        sums[1] += pt;
        sums[2] += r;
        const double x = tested == 0 ? h : tested == 1 ? pt : r;
        if (j == 0)
            x0 = x;
        dSum += x - x0;
        dSq += (x - x0) * (x - x0);
        // The unwrapped values are carried on, so the samples after a crossing stay on the same
        // side of it.
        prevH = h;
        prevR = r;
        for (int rr = 3; rr <= 11; ++rr)
            sums[rr + 3] += row[rr][j];
        // The slow-data word carries its slot number in the low 3 bits and the value in the rest:
        // 0x1235 adds 0x1230 to slot 5. The bits are masked off before the sign is restored.
        const quint16 w = quint16(row[16][j]);
        const int slot = w & 7;
        slotSum[slot] += qint16(w & ~7u);
        ++slotCount[slot];
    }

    float q[kQuantities] = {};
    // Each mean angle is stored twice, at 0-2 and 3-5. Entries 6 to 14 hold the averaged sensor
    // codes, 15 to 23 the temperature codes.
    for (int i = 0; i < 3; ++i)
        q[i] = q[i + 3] = float(sums[i] / n);
    for (int i = 6; i <= 14; ++i)
        q[i] = float(sums[i] / n);
    // A slot without a sample in the run (a very short run) has no temperature: 0.
    for (int s = 0; s <= 6; ++s)
        q[15 + s] = slotCount[s] ? float(std::nearbyint(slotSum[s] / slotCount[s])) : 0.0f;
    // The three magnetometer axes share the code of slot 6: ComputeAngles reads entries 21, 22 and
    // 23 for them, one for each axis.
    q[22] = q[23] = q[21];
    for (int i = 0; i < kQuantities; ++i)
        VistrelData[i][p][t][d] = q[i];

    // sum (x - m)^2 with c = m - x0: sum (x - x0)^2 - 2 c sum (x - x0) + n c^2.
    const double c = double(q[tested]) - x0;
    // Rounding can leave a tiny negative sum for a steady signal; the lower limit of 0 keeps the
    // square root from giving NaN.
    const double sq = qMax(0.0, dSq - 2 * c * dSum + n * c * c);
    STDAccur[p][t][d] = float(std::sqrt(sq / n));
    // References of all three types are copied now, so later edits of the points leave this run's
    // errors alone. The theodolite reading must come after this loop, or the copy would overwrite
    // it.
    for (int type = 0; type < kTypes; ++type)
        RunRefAngles[type][p][t][d] = AccuracyCheckingRefAngles[type][p];
    if (reference)
        RunRefAngles[tested][p][t][d] = *reference;
    AnglesDone[p][t][d] = true;
    // A note that the run was cut short must be set after this call, since one set earlier is
    // wiped here.
    CutShort[p][t][d] = {};
    return true;
}

// Quantities 0 to 5 receive the reference angles of the present type, the rest 0. ProgSetPoint
// must therefore be set before the call.
void TAccuracyStore::ResetResults(bool resetPosCounter)
{
    const int type = TypeIndex();
    for (int p = 0; p < kPoints; ++p) {
        float ref[6] = {};
        if (PointInUse(p)) {
            const double a = PointAngle(p);
            if (type == 0) {
                ref[0] = ref[3] = float(a);
            } else if (type == 1) {
                ref[1] = ref[4] = float(PitchReference(a));
                // Beyond the vertical a device turned in pitch lies on its back: point 120 is
                // pitch 60 with roll 180. At exactly 90 and 270 the roll is taken as 0.
                ref[2] = ref[5] = (a > 90 && a < 270) ? 180.0f : 0.0f;
            } else {
                ref[2] = ref[5] = float(RollReference(a));
            }
        }
        for (int t = 0; t < kTemps; ++t)
            for (int d = 0; d < kDevices; ++d)
                for (int i = 0; i < kQuantities; ++i)
                    VistrelData[i][p][t][d] = i < 6 ? ref[i] : 0.0f;
    }
    // Temperature point 0 can stand for all four, because the loop above wrote the same values to
    // each.
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < kPoints; ++p)
            for (int d = 0; d < kDevices; ++d)
                AnglesCorrTilter[i][p][d] = AnglesCorrTilter_WoIncl[i][p][d] = VistrelData[i][p][0][d];
    // The flags say "this point has results": a point whose results are gone is not measured,
    // and neither its reference angles nor an earlier run's noise may stand for a result.
    std::memset(AnglesDone, 0, sizeof AnglesDone);
    std::memset(STDAccur, 0, sizeof STDAccur);
    ClearRunRefAngles();
    for (auto &point : CutShort)
        for (auto &temper : point)
            for (TSamples &samples : temper)
                samples = {};
    // A position list that is kept does no harm to later calculations: ComputeAngles skips its
    // entries until AnglesDone is set again.
    if (resetPosCounter)
        PositionCounter.clear();
}

QString TAccuracyStore::NoiseStdText(int p, int t, int d) const
{
    return QStringLiteral(" ") + localFixedText(STDAccur[p][t][d], 2);
}

void TAccuracyStore::ComputeAngles(const TRecalcInput &in, int t, double nominal[10])
{
    // Each point is computed once; repeats in the position list would give the same angles.
    // Only the device's points with results at t: the first of them gives the inclination of
    // the heading without it.
    const int d = in.Device;
    QVector<int> points;
    bool seen[kPoints] = {};
    for (quint16 p : PositionCounter)
        if (p < kPoints && !seen[p] && AnglesDone[p][t][d]) {
            seen[p] = true;
            points << p;
        }
    const qint32 canter = ValueCanter[d];
    const int mode = Mode(canter);
    // The device's own mean angles are taken over and no inclination is removed. With the coil
    // controller, mode 1 goes on below with tilter angles of 0, so the rotation is the identity
    // and the angles come from the sensor codes.
    if (mode == 1 && !in.CoilController) {
        for (int p : points)
            for (int i = 0; i < 3; ++i)
                AnglesCorrTilter[i][p][d] = AnglesCorrTilter_WoIncl[i][p][d] = VistrelData[i][p][t][d];
        return;
    }

    double psiT = 0, thetaT = 0, gammaT = 0;
    if (mode == 2) {
        const TTilterTable::TAngles e = TTilterTable::Entry(Tilter(canter), Position(canter));
        psiT = e.psi * kPi / 180;
        thetaT = e.theta * kPi / 180;
        gammaT = e.gamma * kPi / 180;
    } else if (mode == 3) {
        psiT = CanterAnglesText[0][d] * kPi / 180;
        thetaT = CanterAnglesText[1][d] * kPi / 180;
        gammaT = CanterAnglesText[2][d] * kPi / 180;
    }
    // Rotations about the third, first and second axis, for the tilter's psi, theta and gamma.
    // They are combined as c * b * a; the transpose of a rotation is its inverse, so rt takes the
    // tilter's setting out of the measured vectors.
    const double a[3][3] = {{std::cos(psiT), std::sin(psiT), 0}, {-std::sin(psiT), std::cos(psiT), 0}, {0, 0, 1}};
    const double b[3][3] = {{1, 0, 0}, {0, std::cos(thetaT), std::sin(thetaT)}, {0, -std::sin(thetaT), std::cos(thetaT)}};
    const double c[3][3] = {{std::cos(gammaT), 0, -std::sin(gammaT)}, {0, 1, 0}, {std::sin(gammaT), 0, std::cos(gammaT)}};
    TMatrix cb, r, rt;
    MultiplyMatrix(matrix3(c), matrix3(b), cb);
    MultiplyMatrix(cb, matrix3(a), r);
    TransposeMatrix(r, rt);

    // Without a device record the calibration is all zeros. Both vectors then come out as 0, and
    // so do the computed angles.
    TAccuracyCalibration cal = in.Prm ? TAccuracyCalibration::From(in.Prm->Params) : TAccuracyCalibration{};
    TMatrix acc, mag;
    CreateMatrix(3, points.size(), acc);
    CreateMatrix(3, points.size(), mag);
    for (int col = 0; col < points.size(); ++col) {
        const int p = points[col];
        double q[kQuantities];
        for (int i = 0; i < kQuantities; ++i)
            q[i] = VistrelData[i][p][t][d];
        // Indexes 3 to 8 follow the nominal temperatures: 3-5 for the accelerometer axes, 6-8 for
        // the magnetometer axes. kk is 1 at or above nominal and 0 below, choosing the coefficient
        // row.
        int deltaT[9] = {};
        int kk[9] = {};
        for (int i = 3; i <= 8; ++i) {
            deltaT[i] = int(std::nearbyint(q[15 + i]) - nominal[i]);
            kk[i] = deltaT[i] >= 0 ? 1 : 0;
        }
        double ka[3], km[3], ba[3], bm[3];
        for (int j = 0; j < 3; ++j) {
            const double dA = deltaT[3 + j], dM = deltaT[6 + j];
            const int sA = kk[3 + j], sM = kk[6 + j];
            // Type 0 is linear with separate slopes below and above nominal; the other branch is a
            // quadratic with one set for both sides. Gain coefficients are in millionths: aa2 =
            // 100 at 50 codes above nominal divides the gain by 1.005.
            if (cal.ThermoCompType == 0) {
                ba[j] = cal.Ua00[j] + double(cal.aa1[sA][j]) * dA;
                bm[j] = cal.Um00[j] + double(cal.ma1[sM][j]) * dM;
                ka[j] = cal.K_cm0[j] / (1 + double(cal.aa2[sA][j]) * dA * 1e-6);
                km[j] = cal.M_cm0[j] / (1 + double(cal.ma2[sM][j]) * dM * 1e-6);
            } else {
                ba[j] = cal.Ua00[j] + double(cal.apoly1[j]) * dA + double(cal.apoly1[3 + j]) * dA * dA * 1e-6;
                bm[j] = cal.Um00[j] + double(cal.mpoly1[j]) * dM + double(cal.mpoly1[3 + j]) * dM * dM * 1e-6;
                ka[j] = cal.K_cm0[j] / (1 + double(cal.apoly2[j]) * dA * 1e-6 + double(cal.apoly2[3 + j]) * dA * dA * 1e-12);
                km[j] = cal.M_cm0[j] / (1 + double(cal.mpoly2[j]) * dM * 1e-6 + double(cal.mpoly2[3 + j]) * dM * dM * 1e-12);
            }
        }
        double cm[3];
        for (int i = 0; i < 3; ++i) {
            double av = 0, mv = 0;
            for (int j = 0; j < 3; ++j) {
                // Order matters: the offset is subtracted first, then the axis gain applied, then
                // the 3 x 3 matrix mixes the axes.
                av += double(cal.K_cp[i][j]) * ka[j] * (q[9 + j] - ba[j]);
                mv += double(cal.M_cp[i][j]) * km[j] * (q[12 + j] - bm[j]);
            }
            acc[i][col] = finiteOrZero(av);
            // With ExtMC the averaged codes times 10 replace the calibrated values; Tm_c and Hm0
            // are applied in both cases. That step needs all three components of cm, hence the
            // separate loop.
            cm[i] = in.ExtMC ? 10.0 * q[12 + i] : mv;
        }
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            for (int j = 0; j < 3; ++j)
                v += double(cal.Tm_c[i][j]) * (cm[j] - cal.Hm0[j]);
            mag[i][col] = finiteOrZero(v);
        }
    }
    TMatrix accT, magT;
    MultiplyMatrix(rt, acc, accT);
    MultiplyMatrix(rt, mag, magT);

    for (int n = 0; n < points.size(); ++n) {
        const int p = points[n];
        const float ax = float(accT[0][n]), ay = float(accT[1][n]), az = float(accT[2][n]);
        const float mx = float(magT[0][n]), my = float(magT[1][n]), mz = float(magT[2][n]);
        const float g = std::sqrt(ax * ax + ay * ay + az * az);
        // A vector of length 0 (codes never filled) has no pitch: 0.
        const float theta = g > 0 ? float(std::asin(qBound(-1.0, double(ay) / g, 1.0))) : 0.0f;
        double phi = 0;
        // With the y axis almost vertical, ax and az are close to 0 and roll is undetermined, so
        // it stays 0. Otherwise the smaller is divided by the larger and the quadrant added: (ax,
        // az) = (1, 0) gives -90 degrees, (-1, 0) gives 90.
        if (!(std::fabs(ax) < 0.001f && std::fabs(az) < 0.001f)) {
            if (std::fabs(az) >= std::fabs(ax)) {
                phi = -std::atan(double(ax) / az);
                if (az < 0 && ax < 0)
                    phi += kPi;
                else if (az < 0 && ax >= 0)
                    phi -= kPi;
            } else {
                phi = std::atan(double(az) / ax) + kPi / 2;
                if (ax >= 0)
                    phi -= kPi;
            }
        }
        // n counts in the order of the position list, so this is the point measured first, not the
        // lowest-numbered one. Both values are kept for the later temperature points; without
        // results at temperature point 0 they stay 0.
        if (t == 0 && n == 0) {
            m_phi0 = float(phi);
            m_theta0 = theta;
        }
        const float psi = headingOf(float(phi), theta, mx, my, mz);
        AnglesCorrTilter[0][p][d] = float(finiteOrZero(psi * 180 / kPi));
        AnglesCorrTilter[1][p][d] = float(finiteOrZero(theta * 180 / kPi));
        AnglesCorrTilter[2][p][d] = float(finiteOrZero(phi * 180 / kPi));
        const float psi0 = headingOf(m_phi0, m_theta0, mx, my, mz);
        AnglesCorrTilter_WoIncl[0][p][d] = float(finiteOrZero(psi0 * 180 / kPi));
        AnglesCorrTilter_WoIncl[1][p][d] = float(finiteOrZero(m_theta0 * 180 / kPi));
        AnglesCorrTilter_WoIncl[2][p][d] = float(finiteOrZero(m_phi0 * 180 / kPi));
    }
}

TAccuracyStore::TRecalcOutput TAccuracyStore::RecalculateResults(const TRecalcInput &in)
{
    TRecalcOutput out;
    const int d = qBound(0, in.Device, kDevices - 1);
    // A copy carries the clamped device, as ComputeAngles indexes with it unchecked.
    TRecalcInput input = in;
    input.Device = d;
    const TAccuracyCalibration cal = in.Prm ? TAccuracyCalibration::From(in.Prm->Params) : TAccuracyCalibration{};
    double nominal[10] = {};
    for (int i = 3; i <= 8; ++i) {
        // The record's array starts with sensor 1, so sensor i is element i - 1.
        out.Termonominal[i] = in.Prm ? cal.T_Nominal_1_8[i - 1] : 0;
        nominal[i] = out.Termonominal[i];
    }
    m_phi0 = m_theta0 = 0;
    const int temps = in.ThermoAccuracy ? kTemps : 1;
    // The limits 1 to 9 keep the index 14 + numOfTD used for Chart2 within quantities 15 to 23;
    // sensor 7 reads entry 21.
    const int numOfTD = qBound(1, in.NumOfTD, 9);
    const int type = TypeIndex();
    double minE = 100000, maxE = -100000;
    double rms[kTemps] = {};
    bool shown = false;
    const double k = type == 0 ? cal.SFM : cal.SFA;
    const double b = type == 0 ? cal.BiasM : cal.BiasA;

    for (int t = 0; t < temps; ++t) {
        QVector<int> done;
        for (int p = 0; p < kPoints; ++p)
            if (AnglesDone[p][t][d] && PointInUse(p))
                done << p;
        if (done.isEmpty())
            continue;
        // The corrected angles have no temperature index, so each round overwrites them. The
        // charts of t must be filled before the next round calls ComputeAngles.
        if (!PositionCounter.isEmpty())
            ComputeAngles(input, t, nominal);
        double refH = 0, refP = 0, refR = 0, sq = 0;
        for (int p : done) {
            if (CutShort[p][t][d].Planned > 0)
                out.Cut.append({p, t, CutShort[p][t][d]});
            // Each run's figures are taken against the reference it was measured against.
            const double a = asCaptionReads(RefAngle(type, p, t, d));
            bool ok;
            refH = a;
            const double rp = PitchReference(a, &ok);
            if (ok)
                refP = rp;
            const double rr = RollReference(a, &ok);
            if (ok)
                refR = rr;
            const double ref = type == 0 ? refH : type == 1 ? refP : refR;
            auto errorOf = [&](double angle) {
                double e = angle - ref;
                if (type == 1) {
                    // Past the vertical, pitch falls as the point angle rises, so the sign is
                    // turned round. At point 120 the reference is 60; a measured 61 means the turn
                    // stopped at 119, an error of -1.
                    if (a > 90 && a <= 270)
                        e = -e;
                } else {
                    // The difference is taken the short way round: 359.8 measured at point 0 is
                    // -0.2, not 359.8.
                    if (e > 180)
                        e -= 360;
                    if (e < -180)
                        e += 360;
                }
                return finiteOrZero(e);
            };
            const double e = errorOf(AnglesCorrTilter[type][p][d]);
            out.Chart1[t] << QPointF(a, e);
            minE = qMin(minE, e);
            maxE = qMax(maxE, e);
            sq += e * e;
            out.Chart6[t] << QPointF(a, errorOf(AnglesCorrTilter_WoIncl[type][p][d]));
            double y;
            if (type == 1) {
                // Between 90 and 270 a roll of about 180 is expected. Adding 180 and folding shows
                // the deviation near 0: 179 becomes 359, then -1.
                y = AnglesCorrTilter[2][p][d] + ((a > 90 && a < 270) ? 180.0 : 0.0);
                if (y > 180)
                    y -= 360;
            } else {
                y = AnglesCorrTilter[1][p][d];
            }
            out.Chart4[t] << QPointF(a, finiteOrZero(y));
            if (type == 0)
                out.Chart5[t] << QPointF(a, finiteOrZero(AnglesCorrTilter[2][p][d]));
            // Scale and bias turn the sensor's averaged code into a temperature. The magnetometer
            // pair serves a heading test, the accelerometer pair the other two.
            out.Chart2[t] << QPointF(a, finiteOrZero(k * VistrelData[14 + numOfTD][p][t][d] + b));
        }
        rms[t] = std::sqrt(sq / done.size());
        shown = true;
    }
    // Without results the output keeps its zero texts, and the starting limits of +/-100000 are
    // not shown.
    if (shown) {
        double worst = 0;
        // The RMS shown is that of the worst temperature point, not one over all of them. The
        // figure in brackets is half the spread: -0.2 to 0.4 gives 0.300.
        for (int t = 0; t < temps; ++t)
            worst = qMax(worst, rms[t]);
        out.MinMax = QStringLiteral(" %1..%2 (+/-%3)")
                         .arg(localFixedText(minE, 3), localFixedText(maxE, 3), localFixedText(std::fabs(maxE - minE) / 2, 3));
        out.RMS = QStringLiteral(" ") + localFixedText(worst, 2);
    }
    return out;
}
