#ifndef MAGDEVICE_H
#define MAGDEVICE_H

// The test device as a magnetometer under calibration: it streams full-format payloads whose
// 16-bit magnetometer codes come from a known soft-iron matrix and hard-iron offset, its
// slow-data slots cycling as a device's do.

#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/devicefeed.h"
#include "tests/magnetics/magtruth.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <functional>
#include <random>

namespace magdevice {

constexpr int kFullFormat = 0;
constexpr int kRate = 200;
constexpr int kCodeNt = 2;              // nT per magnetometer code: the block's scale 2
constexpr int kOffsetM_cp = 154;
constexpr int kOffsetM_cm0 = 498;
constexpr int kSlowWordOffset = 32;

// The device's block: 200 Hz, a magnetometer scale of 2 nT a code, the site, the name.
inline void setUpDevice(TestDeviceEngine &e)
{
    using namespace testdevice;
    e.setOutputRate(kRate);
    // An alignment long enough to be seen by a status poll on a busy machine.
    e.setReportDelay(400);
    QByteArray &b = e.blockRef();
    for (int i = 0; i < 3; ++i) {
        putF32(b, kOffsetM_cp + 4 * (4 * i), 1.0f);
        putF32(b, kOffsetM_cm0 + 4 * i, float(kCodeNt));
    }
    PParam site;
    magtruth::putSite(site);
    for (int offset : {int(ParamOffset::Latitude), int(ParamOffset::Longitude), int(ParamOffset::Altitude),
                       int(ParamOffset::Mdec_date)})
        b.replace(offset, 4, site.bytes(offset, 4));
    b.replace(ParamOffset::IDN, 8, QByteArray("MAGDEV01"));
}

// Full-format payloads of a device turned through 120 headings at one attitude.
inline QList<QByteArray> turnedPayloads(const magtruth::Site &site, double pitch, double roll, const PMatrix &soft,
                                        const PMatrix &hard, quint16 usw = 0)
{
    using namespace testdevice;
    std::mt19937 rng(0);
    const magtruth::Samples s = magtruth::turnedPosition(site, pitch, roll, 120, 120, soft, hard, 0.0, rng);
    QList<QByteArray> payloads;
    for (int k = 0; k < s.x.size(); ++k) {
        QByteArray p(34, '\0');
        putU16(p, 0, quint16(qRound(3.0 * k * 100)));
        putU16(p, 2, quint16(qint16(qRound(pitch * 100))));
        putU16(p, 4, quint16(qint16(qRound(roll * 100))));
        putU16(p, 18, quint16(qint16(qRound(s.x[k] / kCodeNt))));
        putU16(p, 20, quint16(qint16(qRound(s.y[k] / kCodeNt))));
        putU16(p, 22, quint16(qint16(qRound(s.z[k] / kCodeNt))));
        putU16(p, 28, usw);
        payloads << p;
    }
    return payloads;
}

// Full-format payloads of a device at the given headings, pitches and rolls (degrees, one
// each a payload) in the field enu (east, north, up): raw = soft^-1 x body + hard.
inline QList<QByteArray> attitudePayloads(const PMatrix &enu, const QList<double> &heading, const QList<double> &pitch,
                                          const QList<double> &roll, const PMatrix &soft, const PMatrix &hard)
{
    using namespace testdevice;
    const PMatrix inverse = soft.inverted();
    QList<QByteArray> payloads;
    for (int k = 0; k < heading.size(); ++k) {
        const PMatrix raw = inverse * magtruth::bodyField(enu, heading[k], pitch[k], roll[k]) + hard;
        QByteArray p(34, '\0');
        putU16(p, 0, quint16(qRound(std::fmod(heading[k] + 360.0, 360.0) * 100)));
        putU16(p, 2, quint16(qint16(qRound(pitch[k] * 100))));
        putU16(p, 4, quint16(qint16(qRound(roll[k] * 100))));
        putU16(p, 18, quint16(qint16(qRound(raw(0, 0) / kCodeNt))));
        putU16(p, 20, quint16(qint16(qRound(raw(1, 0) / kCodeNt))));
        putU16(p, 22, quint16(qint16(qRound(raw(2, 0) / kCodeNt))));
        payloads << p;
    }
    return payloads;
}

inline void streamPosition(TestDeviceHost &dev, const QList<QByteArray> &payloads, double pitch, double roll)
{
    dev.configure([&](TestDeviceEngine &e) {
        e.setPayloadSequence(kFullFormat, payloads, kSlowWordOffset);
        TestDeviceReportValues v;
        v.pitch = float(pitch);
        v.roll = float(roll);
        e.setReportValues(v);
    });
}

// The device paced by hand, for feedPosition; reportAtOnce: no pause for the initial
// alignment, for runs where no poll needs to see it.
inline void paceByHand(TestDeviceEngine &e, bool reportAtOnce = true)
{
    e.setManualPacing(true);
    if (reportAtOnce)
        e.setReportDelay(0);
}

using devicefeed::feedUntil;

// The samples of a position as fast as the calibration takes them, not at the device's 200 a
// second: once the position's report is in (accumulating), until the calibration has counted
// all it waits for.
inline bool feedPosition(TestDeviceHost &dev, const PMagFieldClb &clb, int timeoutMs)
{
    if (!QTest::qWaitFor([&clb] { return (clb.status & PMagFieldClb::DATA_ACCUMULATING) != 0; }, timeoutMs))
        return false;
    return feedUntil(dev, [&clb] { return clb.samplesCount >= clb.samplesTarget; }, timeoutMs);
}

} // namespace magdevice

#endif // MAGDEVICE_H
