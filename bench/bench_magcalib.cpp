// Time of the calibration's calculation of one position of 120,000 samples (20 minutes at
// 100 Hz) for every method: means, motion filter, fit and grading.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"
#include "params/pwmmcalculator.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Writes synthetic magnetometer samples with a known distortion straight into the calibration
// object's arrays and times its calculation for five cases. One function appends a whole position
// with its bookkeeping; the tumbling one calls it first, then overwrites the samples in place. For
// each case main resets the object, runs any earlier positions untimed, and times only the last.
// All cases share one random generator, so the noise a case gets depends on the cases before it.
constexpr int kSamples = 120000;
constexpr double kPi = 3.141592653589793;

// A device turned at a fixed attitude, samples with 20 nT of noise.
void fillPosition(PMagFieldClb *c, double pitch, double roll, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 20.0);
    const double h = 15000.0, zUp = -50000.0;
    const double p = pitch * kPi / 180.0, r = roll * kPi / 180.0;
    // Samples are appended below, and fillTumbling later overwrites them by index from 0, so old
    // ones must be gone first.
    c->clearPosition();
    for (int k = 0; k < kSamples; ++k) {
        // One turn takes 1200 samples, so the 120,000 samples make 100 full turns.
        const double psi = 2.0 * kPi * k / 1200.0;
        const double lx = h * std::sin(psi), ly = h * std::cos(psi), lz = zUp;
        // Level frame to body: the transpose of Rx(p) x Ry(r).
        const double bx = std::cos(r) * lx + std::sin(r) * std::sin(p) * ly - std::cos(p) * std::sin(r) * lz;
        // Tilt mixes the vertical field into this axis: at pitch 20 it is about 14095 cos(psi) -
        // 17101 nT.
        const double by = std::cos(p) * ly + std::sin(p) * lz;
        const double bz = std::sin(r) * lx - std::cos(r) * std::sin(p) * ly + std::cos(p) * std::cos(r) * lz;
        c->sampleHeading.append(std::fmod(psi * 180.0 / kPi, 360.0));
        c->samplePitch.append(pitch);
        c->sampleRoll.append(roll);
        // The distortion to be fitted: a scale per axis, a small coupling between x and y, and a
        // constant offset, with the noise added last.
        c->sampleMagX.append(0.95 * bx + 0.02 * by + 1200.0 + noise(rng));
        c->sampleMagY.append(0.02 * bx + 1.03 * by + -800.0 + noise(rng));
        c->sampleMagZ.append(0.99 * bz + 500.0 + noise(rng));
    }
    c->samplesCount = kSamples;
    // The size is read before the append, so successive positions get 0, 45, 90 and 135 degrees.
    c->positionReference.append(45.0 * c->positionReference.size());
    // The position lists grow together, one entry each per position, so that an index means the
    // same position in all of them.
    c->positionSamples.append(kSamples);
    c->positionPitch0.append(pitch);
    c->positionRoll0.append(roll);
    c->positionBegsetMagX.append(0.0);
    c->positionBegsetMagY.append(0.0);
    c->positionBegsetMagZ.append(0.0);
    c->positionUswList.append(0);
    // Assigned whole rather than or-ed in, so no result flag of an earlier calculation carries
    // over.
    c->status = PMagFieldClb::IS_STARTED | PMagFieldClb::EXIT_REQUESTED;
}

// A device tumbling through every heading with pitch and roll swinging within +-40 and
// +-30 degrees, reporting a heading 20 degrees off; the model's field at the site, 20 nT of noise.
void fillTumbling(PMagFieldClb *c, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 20.0);
    PWmmCalculator::Inputs site;
    site.latitude = 55.75;
    site.longitude = 37.62;
    site.year = 2023;
    site.month = 7;
    site.day = 1;
    const PWmmCalculator::Field f = PWmmCalculator::instance()->evaluate(site);
    const double e = f.eastComponent, n = f.northComponent, u = -f.verticalComponent;
    // Gives the arrays their kSamples entries and adds the position's bookkeeping; the loop below
    // writes by index and relies on both.
    fillPosition(c, 0.0, 0.0, rng);
    for (int k = 0; k < kSamples; ++k) {
        // Heading, pitch and roll repeat every 1200, 6000 and 4100 samples, which coincide only
        // after 246,000, so no combination of phases recurs within the run.
        const double hd = 360.0 * k / 1200.0;
        const double pd = 40.0 * std::sin(2.0 * kPi * k / 6000.0);
        const double rd = 30.0 * std::sin(2.0 * kPi * k / 4100.0);
        // The field is built for a heading 20 degrees below the one stored: a reported 90 is
        // really 70.
        const double hh = (hd - 20.0) * kPi / 180.0, p = pd * kPi / 180.0, r = rd * kPi / 180.0;
        const double ch = std::cos(hh), sh = std::sin(hh), cp = std::cos(p), sp = std::sin(p), cr = std::cos(r),
                     sr = std::sin(r);
        // Body axes into east, north, up; the body field is its transpose times the model.
        const double m[3][3] = {{ch * cr + sh * sp * sr, sh * cp, ch * sr - sh * sp * cr},
                                {-sh * cr + ch * sp * sr, ch * cp, -sh * sr - ch * sp * cr},
                                {-cp * sr, sp, cp * cr}};
        const double bx = m[0][0] * e + m[1][0] * n + m[2][0] * u;
        const double by = m[0][1] * e + m[1][1] * n + m[2][1] * u;
        const double bz = m[0][2] * e + m[1][2] * n + m[2][2] * u;
        c->sampleHeading[k] = std::fmod(hd, 360.0);
        c->samplePitch[k] = pd;
        c->sampleRoll[k] = rd;
        c->sampleMagX[k] = 0.95 * bx + 0.02 * by + 1200.0 + noise(rng);
        c->sampleMagY[k] = 0.02 * bx + 1.03 * by + -800.0 + noise(rng);
        c->sampleMagZ[k] = 0.99 * bz + 500.0 + noise(rng);
    }
}

double timeCalculate(PMagFieldClb *c)
{
    QElapsedTimer t;
    t.start();
    // A direct connection runs the calculation in this thread before the call returns, so the
    // timer covers all of it.
    QMetaObject::invokeMethod(c, "calculate", Qt::DirectConnection);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PKernel kernel;
    PParam *params = kernel.dataParams();
    // The same place and date as fillTumbling gives the model, 2023.5 being about 1 July; change
    // them together.
    params->setF32(ParamOffset::Latitude, 55.75f);
    params->setF32(ParamOffset::Longitude, 37.62f);
    params->setF32(ParamOffset::Mdec_date, 2023.5f);
    params->setU16(ParamOffset::f_out, 100);
    params->setDeviceBlock(params->deviceBlock());
    PMagFieldClb *c = kernel.magFieldClb();
    // A fixed seed repeats the same noise sequence on every run.
    std::mt19937 rng(120000);

    struct Case
    {
        const char *name;
        int type;
        double pitch, roll;
        int earlierPositions;
        bool tumbling;
    };
    const Case cases[] = {
        {"2D", MagFieldClb2D, 0.0, 0.0, 0, false},
        {"2D-2T (second position)", MagFieldClb2D2T, 20.0, 0.0, 1, false},
        {"3D", MagFieldClb3D, 0.0, 0.0, 0, true},
        {"Zone-3D (fourth position)", MagFieldClbZone3D, 10.0, -5.0, 3, false},
        {"VG3D", MagFieldClbVG3D, 0.0, 0.0, 0, true},
    };
    for (const Case &cs : cases) {
        // Drops the flags left by the previous case before exit() runs; the new type is set only
        // afterwards.
        c->status = PMagFieldClb::EXIT_REQUESTED;
        c->exit();
        c->clbType = cs.type;
        for (int k = 0; k < cs.earlierPositions; ++k) {
            // Each earlier position gets its own attitude: pitch -15, -5, 5 with roll 0, 5, 10 for
            // the three before the timed Zone-3D one.
            fillPosition(c, -15.0 + 10.0 * k, 5.0 * k, rng);
            QMetaObject::invokeMethod(c, "calculate", Qt::DirectConnection);
        }
        if (cs.tumbling)
            fillTumbling(c, rng);
        else
            fillPosition(c, cs.pitch, cs.roll, rng);
        const double s = timeCalculate(c);
        // The success flag is read after the calculation, so a time without a valid fit is marked
        // as such.
        std::printf("calculate() %-26s on %d samples: %.3f s (%.0f samples/s)%s\n", cs.name, kSamples, s,
                    kSamples / s, c->status & PMagFieldClb::SUCCESS ? "" : " [no valid fit]");
    }
    return 0;
}
