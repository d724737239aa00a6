#ifndef MAGRIG_H
#define MAGRIG_H

// The calibration without a device: a kernel whose data parameters hold the site, samples fed
// in through the slots the kernel's signals reach, and calculate() run as its timer would.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/magnetics/magtruth.h"

#include <QtTest>

#include <random>

namespace magrig {

using namespace magtruth;

// A kernel whose data parameters hold the site and 100 Hz, as a parameter read leaves them.
struct Rig
{
    PKernel kernel;
    PMagFieldClb *clb = kernel.magFieldClb();
    Site site = modelSite();

    Rig()
    {
        PParam *p = kernel.dataParams();
        putSite(*p);
        p->setU16(ParamOffset::f_out, 100);
        p->setDeviceBlock(p->deviceBlock());
    }

    // The state start() or next() leaves once the output of a position runs.
    void beginPosition(int type)
    {
        clb->clearPosition();
        clb->clbType = type;
        clb->status = PMagFieldClb::IS_STARTED | PMagFieldClb::INIT_ALIGNMENT | PMagFieldClb::STOP_REQUESTED
                      | PMagFieldClb::EXIT_REQUESTED;
        clb->samplesCount = 0;
        clb->keptCount = 0;
        clb->samplesTarget = 1 << 30;
        clb->awaitingBegset = true;
    }

    void report(double pitch, double roll, quint16 usw = 0)
    {
        P_Begset b{};
        b.pitch = pitch;
        b.roll = roll;
        b.magnetometers[0] = 100;
        b.usw = usw;
        QVERIFY(QMetaObject::invokeMethod(clb, "completeRunVistrel", Qt::DirectConnection, Q_ARG(P_Begset, b)));
    }

    void sample(double pitch, double roll, double x, double y, double z, quint8 mask = 127, quint16 usw = 0,
                double heading = 0)
    {
        P_Data d{};
        d.heading = heading;
        d.slowSlotMaskPrev = mask;
        d.pitch = pitch;
        d.roll = roll;
        d.magScaledAligned[0] = x;
        d.magScaledAligned[1] = y;
        d.magScaledAligned[2] = z;
        d.usw = usw;
        QVERIFY(QMetaObject::invokeMethod(clb, "completeRunVistrel", Qt::DirectConnection, Q_ARG(P_Data, d)));
    }

    void feed(const Samples &s)
    {
        for (int i = 0; i < s.x.size(); ++i)
            sample(s.pitch[i], s.roll[i], s.x[i], s.y[i], s.z[i]);
    }

    // The end of the output as completeRunStop(true) leaves it, then the calculation.
    void finish()
    {
        if (!clb->positionSamples.isEmpty() && !clb->awaitingBegset)
            clb->positionSamples.last() = clb->samplesCount;
        clb->status &= ~(PMagFieldClb::INIT_ALIGNMENT | PMagFieldClb::DATA_ACCUMULATING
                         | PMagFieldClb::STOP_REQUESTED);
        QVERIFY(QMetaObject::invokeMethod(clb, "calculate", Qt::DirectConnection));
    }

    // One whole position of a device turned at the given attitude.
    void position(int type, double pitch, double roll, int count, const PMatrix &soft, const PMatrix &hard)
    {
        std::mt19937 rng(7);
        beginPosition(type);
        report(pitch, roll);
        feed(turnedPosition(site, pitch, roll, 120, count, soft, hard, 0.0, rng));
        finish();
    }

    bool has(quint16 bits) const { return (clb->status & bits) == bits; }
};


} // namespace magrig

#endif // MAGRIG_H
