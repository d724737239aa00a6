// User-defined data through the decoder of its items: the items the packet names drive the
// follow-up steps; a packet that decodes to nothing is neither counted nor passed on; the
// packets of a layout kept decode into the items already made, as a fresh decode would.
#include "decoding/pdata.h"
#include "params/pparam.h"
#include "support/pquaternion.h"
#include "udd/udddecoder.h"
#include "udd/udd_variable.h"
#include "udd/udditemlist.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <atomic>
#include <cstring>
#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELV_MALLOC_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TELV_MALLOC_HOOKS 1
#endif
#ifdef TELV_MALLOC_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Every allocation of the program while counting is on (the sanitizer's hooks see malloc and
// operator new alike).
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

#ifdef TELV_MALLOC_HOOKS
void countAllocation(const volatile void *, size_t)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void ignoreFree(const volatile void *)
{
}
#endif

using Packets = QList<QByteArray>;

// Orientation angles (7) and gyro data (32) of record i.
QByteArray anglesAndGyro(int i)
{
    return Bytes().u8(2).u8(7).u8(32).u16(quint16(100 * i)).i16(qint16(i)).i16(qint16(-i)).i16(qint16(3 * i))
        .i16(qint16(i * i)).i16(7).data();
}

// The same ids in the other order.
QByteArray gyroAndAngles(int i)
{
    return Bytes().u8(2).u8(32).u8(7).i16(qint16(3 * i)).i16(qint16(i * i)).i16(7).u16(quint16(100 * i))
        .i16(qint16(i)).i16(qint16(-i)).data();
}

// The status word (83) and the temperature (82).
QByteArray statusAndTemperature(int i)
{
    return Bytes().u8(2).u8(83).u8(82).u16(quint16(0x8000 | i)).i16(qint16(10 * i)).data();
}

} // namespace

Q_DECLARE_METATYPE(Packets)

class TstPDataUdd : public QObject
{
    Q_OBJECT

private slots:
    void itemsDriveTheSteps_data();
    void itemsDriveTheSteps();
    void emptyDecodeIsNotCounted_data();
    void emptyDecodeIsNotCounted();
    void referencePositionOfTheFirstPacket();
    void keptLayoutDecodesInPlace_data();
    void keptLayoutDecodesInPlace();
};

void TstPDataUdd::itemsDriveTheSteps_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("quaternionStep");

    // Before every packet: heading, pitch, roll 5, 6, 7; sensor angles 5; acceleration
    // (0, 0, 1) g and field (1, 1, 1); GNSS flags and satellites cleared.
    // Quaternion (0.8, 0, 0, 0.6): heading atan2(-0.96, 0.28) + 360 = 286.26020470831196, level.
    QTest::newRow("quaternion alone gives the attitude")
        << Bytes().u8(1).u8(9).i16(8000).i16(0).i16(0).i16(6000).data()
        << QStringList{"quaternion[0]=0.8", "quaternion[3]=0.6", "heading=286.26020470831196", "pitch=0",
                       "roll=0", "magAccHeading=5"}
        << true;
    QTest::newRow("quaternion beside orientation angles: the angles stay")
        << Bytes().u8(2).u8(7).u8(9).u16(1000).i16(200).i16(-300).i16(8000).i16(0).i16(0).i16(6000).data()
        << QStringList{"heading=10", "pitch=2", "roll=-3", "quaternion[0]=0.8"} << false;
    QTest::newRow("accelerometer item: sensor angles")
        << Bytes().u8(1).u8(34).i16(0).i16(1000).i16(0).data()
        << QStringList{"acc[1]=1", "magAccPitch=90", "magAccRoll=0", "heading=5"} << false;
    QTest::newRow("magnetometer item: sensor angles")
        << Bytes().u8(1).u8(36).i16(-1).i16(2).i16(5).data()
        << QStringList{"mag[0]=-10", "mag[1]=20", "mag[2]=50", "magAccHeading=26.56505117707799",
                       "magAccPitch=0"}
        << false;
    QTest::newRow("gyro item alone: no sensor angles")
        << Bytes().u8(1).u8(32).i16(1).i16(2).i16(3).data()
        << QStringList{"magAccHeading=5", "magAccPitch=5", "magAccRoll=5"} << false;
    QTest::newRow("GNSS velocity: east, north and up components")
        << Bytes().u8(1).u8(50).i32(1000).u16(9000).i32(-50).data()
        << QStringList{"gnssHorSpeed=10", "gnssTrack=90", "gnssVelEast=10", "gnssVelNorth=0", "gnssVelUp=-0.5"}
        << false;
    QTest::newRow("short GNSS info: its flags decoded")
        << Bytes().u8(1).u8(54).u8(0x12).u8(0xB6).data()
        << QStringList{"gnssInfoFlags2=182", "gnssTimeStatus=18", "gnssSolStatus=6", "gnssExtSol=1",
                       "gnssGalBei=48", "gnssGpsGlo=55"}
        << false;
    QTest::newRow("short GNSS info beside the full satellites item: the flags are not decoded")
        << Bytes().u8(2).u8(54).u8(55).u8(0x12).u8(0xB6).u8(12).u8(10).u8(9).u8(8).u8(0).u8(2).u8(0x12).u8(0).data()
        << QStringList{"gnssSolStatus=0", "gnssGpsGlo=2", "gnssSVs=12", "gnssSolnSVs=10"} << false;
    QTest::newRow("satellites in the solution: also the satellite count")
        << Bytes().u8(1).u8(59).u8(9).data() << QStringList{"gnssSolnSVs=9", "gnssSVs=9"} << false;
    QTest::newRow("satellites beside the full satellites item: counts as sent")
        << Bytes().u8(2).u8(59).u8(55).u8(9).u8(12).u8(10).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).data()
        << QStringList{"gnssSolnSVs=10", "gnssSVs=12"} << false;
}

void TstPDataUdd::itemsDriveTheSteps()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, expected);
    QFETCH(bool, quaternionStep);
    PParam param;
    param.setU16(kOutputRate, 100);
    param.setU8(kOutputDataFormat, 46);
    param.setU16(kAccelDataScale, 1000);
    PData data(&param, nullptr);
    P_Data &d = data.currentData;
    d.heading = 5.0;
    d.pitch = 6.0;
    d.roll = 7.0;
    d.magAccHeading = d.magAccPitch = d.magAccRoll = 5.0;
    d.acc[2] = 1.0;
    for (int i = 0; i < 3; ++i)
        d.mag[i] = 1.0;
    d.fireCounter = 1;

    QVERIFY(data.decodePayload(46, payload));
    QCOMPARE(quint32(d.packetCount), 1u);
    QCOMPARE(int(d.slowSlotMask), 127);
    QCOMPARE(int(d.slowSlotMaskPrev), 127);
    // No fire-value expiry for user-defined data.
    QCOMPARE(int(d.fireCounter), 1);
    const QString mismatch = checkFields(d, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The quaternion object sees the record's quaternion only when the step ran; it starts
    // each run at the unit quaternion.
    QCOMPARE(data.quaternion()->q0, quaternionStep ? double(d.quaternion[0]) : 1.0);
    if (quaternionStep)
        QVERIFY(data.uddContentFlags.hasQuaternion());
    QVERIFY(data.updateOutputData());
}

void TstPDataUdd::emptyDecodeIsNotCounted_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("count without ids") << Bytes().u8(2).u8(9).data();
    QTest::newRow("item bytes missing") << Bytes().u8(1).u8(9).i16(0).data();
    QTest::newRow("item bytes beyond the items") << Bytes().u8(1).u8(59).u8(9).u8(0).data();
    QTest::newRow("only a reserved id") << Bytes().u8(1).u8(0).data();
    QTest::newRow("negative count") << Bytes().u8(0x80).zeros(200).data();
}

void TstPDataUdd::emptyDecodeIsNotCounted()
{
    QFETCH(QByteArray, payload);
    PParam param;
    param.setU16(kAccelDataScale, 1000);
    PData data(&param, nullptr);
    QVERIFY(data.decodePayload(46, Bytes().u8(1).u8(59).u8(9)));
    data.currentData.heading = 12.0;
    const P_Data before = data.currentData;
    const UddContentFlags flags = data.uddContentFlags;
    QVERIFY(!data.decodePayload(46, payload));
    QVERIFY(!data.setUDD(payload));
    QCOMPARE(quint32(data.currentData.packetCount), 1u);
    QVERIFY(std::memcmp(&before, &data.currentData, sizeof before) == 0);
    QVERIFY(data.uddContentFlags == flags);
}

// The first packet of a run fixes the reference positions; later ones are offsets from them.
void TstPDataUdd::referencePositionOfTheFirstPacket()
{
    PParam param;
    PData data(&param, nullptr);
    data.currentData.latitude = 10.0;
    data.currentData.gnssLat = 20.0;
    data.currentData.gnssHeight = 100.0;
    const QByteArray packet = Bytes().u8(1).u8(59).u8(9);
    QVERIFY(data.decodePayload(46, packet));
    QVERIFY(data.referencePositionTaken);
    QCOMPARE(double(data.currentData.refLat), 10.0);
    QCOMPARE(double(data.currentData.refGnssLat), 20.0);
    QCOMPARE(double(data.currentData.northOffset), 0.0);
    data.currentData.latitude = 10.001;
    data.currentData.gnssHeight = 98.5;
    QVERIFY(data.decodePayload(46, packet));
    QCOMPARE(double(data.currentData.refLat), 10.0);
    // 0.001 deg of latitude on a sphere of 6371 km: 111.19492664455874 m
    QVERIFY(std::fabs(data.currentData.northOffset - 111.19492664455874) < 1e-6);
    QCOMPARE(double(data.currentData.gnssUpOffset), -1.5);
}

void TstPDataUdd::keptLayoutDecodesInPlace_data()
{
    QTest::addColumn<Packets>("packets");
    // Packets that must decode without one allocation: a layout that stays.
    QTest::addColumn<QList<bool>>("inPlace");
    Packets kept;
    for (int i = 1; i <= 6; ++i)
        kept << anglesAndGyro(i);
    QTest::newRow("one layout") << kept << QList<bool>{false, true, true, true, true, true};
    QTest::newRow("another layout and back")
        << Packets{anglesAndGyro(1), statusAndTemperature(2), statusAndTemperature(3), anglesAndGyro(4),
                   anglesAndGyro(5)}
        << QList<bool>{false, false, true, false, true};
    QTest::newRow("the same ids in another order")
        << Packets{anglesAndGyro(1), gyroAndAngles(2), anglesAndGyro(3)} << QList<bool>{false, false, false};
    // A packet of the kept ids that is a byte short decodes to nothing and is not counted.
    QTest::newRow("the kept ids, a byte short")
        << Packets{anglesAndGyro(1), anglesAndGyro(2).chopped(1), anglesAndGyro(3), anglesAndGyro(4)}
        << QList<bool>{false, false, false, true};
}

// Each packet leaves the items, their texts and the record as a decoder that makes every
// packet's items anew leaves them.
void TstPDataUdd::keptLayoutDecodesInPlace()
{
    QFETCH(Packets, packets);
    QFETCH(QList<bool>, inPlace);
#ifdef TELV_MALLOC_HOOKS
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
#else
    const bool hooked = false;
#endif
    PParam param;
    param.setU16(kGyroDataScale, 100);
    PData data(&param, nullptr);
    P_Data fresh = data.currentData;
    UddDecoder reference(&fresh, &param, param.programType());
    for (int k = 0; k < packets.size(); ++k) {
        const QByteArray &packet = packets.at(k);
        g_allocations = 0;
        g_counting = true;
        const bool taken = data.setUDD(packet);
        g_counting = false;
        const std::unique_ptr<UddItemList> made(reference.decode(packet));
        QCOMPARE(taken, !made->isEmpty());
        QVERIFY(data.uddItems());
        QCOMPARE(uddIdsText(*data.uddItems()), uddIdsText(*made));
        QCOMPARE(uddValuesText(*data.uddItems()), uddValuesText(*made));
        for (int i = 0; i < made->count(); ++i)
            QCOMPARE(data.uddItems()->at(i)->bytes(), made->at(i)->bytes());
        // Copied out: the record's fields are packed.
        QCOMPARE(double(data.currentData.heading), double(fresh.heading));
        QCOMPARE(double(data.currentData.gyro[0]), double(fresh.gyro[0]));
        QCOMPARE(int(data.currentData.usw), int(fresh.usw));
        QCOMPARE(double(data.currentData.temperature), double(fresh.temperature));
        if (hooked && inPlace.at(k))
            QVERIFY2(g_allocations == 0, qPrintable(QStringLiteral("packet %1: %2 allocations").arg(k + 1).arg(g_allocations.load())));
    }
    if (!hooked)
        QSKIP("the allocations are counted only where the sanitizer's malloc hooks are at hand");
}

QTEST_GUILESS_MAIN(TstPDataUdd)
#include "tst_pdataudd.moc"
