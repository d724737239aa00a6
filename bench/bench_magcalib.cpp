// Time of the calibration's calculation of one position of 120,000 samples (20 minutes at
// 100 Hz) for the 2D, 2D-2T and Zone-3D methods: means, motion filter, fit and grading.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int kSamples = 120000;
constexpr double kPi = 3.141592653589793;

// A device turned at a fixed attitude, samples with 20 nT of noise.
void fillPosition(PMagFieldClb *c, double pitch, double roll, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 20.0);
    const double h = 15000.0, zUp = -50000.0;
    const double p = pitch * kPi / 180.0, r = roll * kPi / 180.0;
    c->clearPosition();
    for (int k = 0; k < kSamples; ++k) {
        const double psi = 2.0 * kPi * k / 1200.0;
        const double lx = h * std::sin(psi), ly = h * std::cos(psi), lz = zUp;
        // Level frame to body: the transpose of Rx(p) x Ry(r).
        const double bx = std::cos(r) * lx + std::sin(r) * std::sin(p) * ly - std::cos(p) * std::sin(r) * lz;
        const double by = std::cos(p) * ly + std::sin(p) * lz;
        const double bz = std::sin(r) * lx - std::cos(r) * std::sin(p) * ly + std::cos(p) * std::cos(r) * lz;
        c->sampleHeading.append(std::fmod(psi * 180.0 / kPi, 360.0));
        c->samplePitch.append(pitch);
        c->sampleRoll.append(roll);
        c->sampleMagX.append(0.95 * bx + 0.02 * by + 1200.0 + noise(rng));
        c->sampleMagY.append(0.02 * bx + 1.03 * by + -800.0 + noise(rng));
        c->sampleMagZ.append(0.99 * bz + 500.0 + noise(rng));
    }
    c->samplesCount = kSamples;
    c->positionReference.append(45.0 * c->positionReference.size());
    c->positionSamples.append(kSamples);
    c->positionPitch0.append(pitch);
    c->positionRoll0.append(roll);
    c->positionBegsetMagX.append(0.0);
    c->positionBegsetMagY.append(0.0);
    c->positionBegsetMagZ.append(0.0);
    c->positionUswList.append(0);
    c->status = PMagFieldClb::IS_STARTED | PMagFieldClb::EXIT_REQUESTED;
}

double timeCalculate(PMagFieldClb *c)
{
    QElapsedTimer t;
    t.start();
    QMetaObject::invokeMethod(c, "calculate", Qt::DirectConnection);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PKernel kernel;
    PParam *params = kernel.dataParams();
    params->setF32(ParamOffset::Latitude, 55.75f);
    params->setF32(ParamOffset::Longitude, 37.62f);
    params->setF32(ParamOffset::Mdec_date, 2023.5f);
    params->setU16(ParamOffset::f_out, 100);
    params->setDeviceBlock(params->deviceBlock());
    PMagFieldClb *c = kernel.magFieldClb();
    std::mt19937 rng(120000);

    struct Case
    {
        const char *name;
        int type;
        double pitch, roll;
        int earlierPositions;
    };
    const Case cases[] = {
        {"2D", MagFieldClb2D, 0.0, 0.0, 0},
        {"2D-2T (second position)", MagFieldClb2D2T, 20.0, 0.0, 1},
        {"Zone-3D (fourth position)", MagFieldClbZone3D, 10.0, -5.0, 3},
    };
    for (const Case &cs : cases) {
        c->status = PMagFieldClb::EXIT_REQUESTED;
        c->exit();
        c->clbType = cs.type;
        for (int k = 0; k < cs.earlierPositions; ++k) {
            fillPosition(c, -15.0 + 10.0 * k, 5.0 * k, rng);
            QMetaObject::invokeMethod(c, "calculate", Qt::DirectConnection);
        }
        fillPosition(c, cs.pitch, cs.roll, rng);
        const double s = timeCalculate(c);
        std::printf("calculate() %-26s on %d samples: %.3f s (%.0f samples/s)%s\n", cs.name, kSamples, s,
                    kSamples / s, c->status & PMagFieldClb::SUCCESS ? "" : " [no valid fit]");
    }
    return 0;
}
