// User-defined data through the decoder of its items: the items the packet names drive the
// follow-up steps; a packet that decodes to nothing is neither counted nor passed on.
#include "decoding/pdata.h"
#include "params/pparam.h"
#include "support/pquaternion.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cstring>

namespace {

} // namespace

class TstPDataUdd : public QObject
{
    Q_OBJECT

private slots:
    void itemsDriveTheSteps_data();
    void itemsDriveTheSteps();
    void emptyDecodeIsNotCounted_data();
    void emptyDecodeIsNotCounted();
    void referencePositionOfTheFirstPacket();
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

QTEST_GUILESS_MAIN(TstPDataUdd)
#include "tst_pdataudd.moc"
