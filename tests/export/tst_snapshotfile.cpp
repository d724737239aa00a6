/*
 * Takes snapshots with recordTestFullData() and checks what they leave on a real disk: the CSV
 * file, its lines, the numbering and the signals raised on failure. Each test builds a fresh Rig,
 * which owns a temporary folder, the parameters and the PData that uses both, and fills the mean
 * record with known values. The file's text is then compared with kHeader and expectedLine(). That
 * expected line takes its time from the latest snapshot, so it must be fetched before the next one
 * is taken. A line reaches the disk when a run is on and saving is allowed.
 */
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <limits>
#include <memory>

namespace {

// Twenty-five titles in the order of the values in expectedLine(); a column added or moved in one
// has to move in the other.
const char kHeader[] = "Snapshot_P13,hrs:min:sec,Measured_H,Measured_P,Measured_R,Mag_H,Target_H,Target_P,"
                       "Target_R,Mag_Dec,Vdd,USW(L),USW(H),Lat,Long,Alt,Lat_GNSS,Long_GNSS,Height_GNSS,"
                       "ms_gps,GNSS_info_1,GNSS_info_2,soln_SVs,anglesPosType,Heading_GNSS";

// Members are destroyed in reverse order of declaration, so data goes before the param it points
// to, and the temporary folder goes last.
struct Rig
{
    // Leaves the data folder uncreated, which lets a test check that no snapshot made it.
    Rig()
    {
        folder = dir.path() + QStringLiteral("/data/");
        param.setU8(ParamOffset::outputDataFormat, 13);
        param.setU8(ParamOffset::allowDataSaving, 1);
        param.setU16(ParamOffset::f_out, 10);
        param.setF32(ParamOffset::Mdec, 7.25f);
        data = std::make_unique<PData>(&param, nullptr);
        data->setDataFolder(folder);
        data->resetData();
        data->currentData.runFlag = 1;

        // Values chosen to print without a rounding tie.
        P_Data &m = data->historyMeanData;
        m.heading = 10.5;
        m.pitch = -2.25;
        m.roll = -3.5;
        m.magAccHeading = 359.75;
        m.vdd = 12.25;
        m.uswLow = 5;
        m.uswHigh = 128;
        m.latitude = 55.123456789;
        m.longitude = -37.5;
        m.height = 123.25;
        m.gnssLat = 55.1;
        m.gnssLon = 37.2;
        m.gnssHeight = 150.5;
        m.gnssTimeMs = 123456789;
        m.gnssTimeStatus = 3;
        m.gnssInfoFlags2 = 0xa5;
        m.gnssSolnSVs = 12;
        // Only the low byte reaches the record and the line: 0x0132 gives 0x32, written as 50.
        m.gnssAnglesPosType = 0x0132;
        m.gnssHeading = 271.25;
        data->testSnapshot.targetHeading = 350.0f;
        data->testSnapshot.targetPitch = 0.5f;
        // NaN stands for a target that is not set, and its column reads nan.
        data->testSnapshot.targetRoll = std::numeric_limits<float>::quiet_NaN();
    }

    // Gives an empty list unless the folder holds exactly one readable file, so a stray second
    // file fails the comparison too. The text ends in a newline, and splitting leaves an empty
    // last piece, which is dropped.
    QStringList lines() const
    {
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (files.size() != 1)
            return {};
        QFile f(folder + files.first());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    // Only the number and the time vary; the rest is the Rig's values as text, such as uswHigh 128
    // as 10000000 and gnssInfoFlags2 0xa5 as 10100101.
    QString expectedLine(int number) const
    {
        const QString time = QDateTime::fromMSecsSinceEpoch(data->testSnapshot.time).toString("hh:mm:ss");
        return QString::number(number) + "," + time
               + ",10.50,-2.25,-3.50,359.75,350.00,0.50,nan,7.25,12.250,00000101,10000000,"
                 "55.123456789,-37.500000000,123.2500000,55.100000000,37.200000000,150.5000000,"
                 "123456789,00000011,10100101,12,50,271.25";
    }

    QTemporaryDir dir;
    QString folder;
    PParam param;
    std::unique_ptr<PData> data;
};

} // namespace

class TstSnapshotFile : public QObject
{
    Q_OBJECT

private slots:
    void firstSnapshotWritesHeaderAndLine();
    void laterSnapshotsAppend();
    void snapshotRecordFollowsTheMean_data();
    void snapshotRecordFollowsTheMean();
    void nothingWrittenWithoutSavingOrRun_data();
    void nothingWrittenWithoutSavingOrRun();
    void nextRunStartsItsOwnFile();
    void unwritableFolderIsReported();
    void shortWriteTakesTheLineBack();
};

void TstSnapshotFile::firstSnapshotWritesHeaderAndLine()
{
    Rig rig;
    QVERIFY(rig.data->recordTestFullData());
    const QString name = rig.data->testFullDataFileName;
    // The folder is escaped because a path may hold characters, such as a dot, that have another
    // meaning in a pattern.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1TestFullData-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.csv$")
                                    .arg(QRegularExpression::escape(rig.folder)))
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    QCOMPARE(rig.lines(), QStringList({kHeader, rig.expectedLine(1)}));
}

void TstSnapshotFile::laterSnapshotsAppend()
{
    Rig rig;
    rig.data->recordTestFullData();
    const QString first = rig.expectedLine(1);
    rig.data->recordTestFullData();
    QCOMPARE(rig.lines(), QStringList({kHeader, first, rig.expectedLine(2)}));
}

// The record keeps what the snapshot measured, whether or not a line is written.
void TstSnapshotFile::snapshotRecordFollowsTheMean_data()
{
    QTest::addColumn<double>("measured");
    QTest::addColumn<float>("target");
    QTest::addColumn<float>("error");
    // 10.5 - 350 is -339.5, which wraps by 360 to 20.5, the short way round.
    QTest::newRow("across north") << 10.5 << 350.0f << 20.5f;
    QTest::newRow("across north, other way") << 350.0 << 10.0f << -20.0f;
    QTest::newRow("plain difference") << 100.25 << 90.0f << 10.25f;
    // A NaN target must not spread into the error, which stays 0.
    QTest::newRow("no target") << 100.25 << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void TstSnapshotFile::snapshotRecordFollowsTheMean()
{
    QFETCH(double, measured);
    QFETCH(float, target);
    QFETCH(float, error);
    Rig rig;
    rig.param.setU8(ParamOffset::allowDataSaving, 0);
    rig.data->historyMeanData.heading = measured;
    rig.data->testSnapshot.targetHeading = target;
    rig.data->recordTestFullData();
    // A copy: the packed record's fields are not aligned for references.
    const P_FireRecord t = rig.data->testSnapshot;
    QCOMPARE(float(t.headingError), error);
    QCOMPARE(float(t.measuredHeading), float(measured));
    QCOMPARE(float(t.magDeclination), 7.25f);
    QCOMPARE(int(t.anglesPosType), 0x32);
    QCOMPARE(quint32(t.gnssTime), 123456789u);
    QCOMPARE(double(t.altitude), 123.25);
    QCOMPARE(int(t.number), 1);
}

void TstSnapshotFile::nothingWrittenWithoutSavingOrRun_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<int>("saving");
    QTest::newRow("data saving off") << 1 << 0;
    QTest::newRow("no run") << 0 << 1;
}

// Snapshots are numbered all the same, so the numbers in a file can have gaps.
void TstSnapshotFile::nothingWrittenWithoutSavingOrRun()
{
    QFETCH(int, running);
    QFETCH(int, saving);
    Rig rig;
    rig.data->currentData.runFlag = quint8(running);
    rig.param.setU8(ParamOffset::allowDataSaving, quint8(saving));
    // The result tells whether a run is on, not whether a line was written: with saving off it is
    // still true.
    QCOMPARE(rig.data->recordTestFullData(), running != 0);
    QCOMPARE(rig.data->recordTestFullData(), running != 0);
    QCOMPARE(int(rig.data->testSnapshot.number), 2);
    QVERIFY(!QFileInfo::exists(rig.folder));
    QVERIFY(rig.data->testFullDataFileName.isEmpty());

    rig.data->currentData.runFlag = 1;
    rig.param.setU8(ParamOffset::allowDataSaving, 1);
    rig.data->recordTestFullData();
    QCOMPARE(rig.lines(), QStringList({kHeader, rig.expectedLine(3)}));
}

// The end of a run forgets the file; the next run's first snapshot names its own, or appends
// to one of the same second without a second header.
void TstSnapshotFile::nextRunStartsItsOwnFile()
{
    Rig rig;
    QDir().mkpath(rig.folder);
    const QDateTime now = QDateTime::currentDateTime();
    // The clock may pass into the next second before the snapshot names its file, so a file waits
    // under both names.
    for (const QDateTime &t : {now, now.addSecs(1)}) {
        QFile f(rig.folder + "TestFullData-" + t.toString("yyyy-MM-dd-hh-mm-ss") + ".csv");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier\n");
    }
    rig.data->recordTestFullData();
    const QString name = rig.data->testFullDataFileName;
    rig.data->terminate();
    QVERIFY(rig.data->testFullDataFileName.isEmpty());
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(QString::fromUtf8(f.readAll()), "earlier\n" + rig.expectedLine(1) + "\n");
}

void TstSnapshotFile::unwritableFolderIsReported()
{
    Rig rig;
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    // An ordinary file stands where the folder should be, so nothing can be created beneath it.
    QFile plain(rig.dir.path() + "/plain");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    rig.data->setDataFolder(rig.dir.path() + "/plain/");
    QVERIFY(rig.data->recordTestFullData());
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("TestFullData-"));
    QCOMPARE(log.count(), 1);
    QCOMPARE(int(rig.data->testSnapshot.number), 1);
}

// The disk takes part of the second line: the file keeps the first whole, the operator hears.
void TstSnapshotFile::shortWriteTakesTheLineBack()
{
    Rig rig;
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    rig.data->recordTestFullData();
    const QString name = rig.data->testFullDataFileName;
    const qint64 size = QFileInfo(name).size();
    // Writing past the size limit raises SIGXFSZ, which by default ends the process; ignored, it
    // leaves the write to fail with an error the recorder can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Room for 40 bytes past the first line, fewer than a line needs, so the write breaks off part
    // way.
    limit.rlim_cur = rlim_t(size + 40);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool result = rig.data->recordTestFullData();
    // Put back before the checks, since a failing QVERIFY returns at once and would leave the
    // limit on the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(result);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(QFileInfo(name).size(), size);
    QCOMPARE(rig.lines().size(), 2);
}

QTEST_GUILESS_MAIN(TstSnapshotFile)
#include "tst_snapshotfile.moc"
