/*
 * Checks the cue table, the playing of requests and the viewer loader, without a speaker or a
 * device. The cue cases go from a sound type to a file name, then to the path handed to a caught
 * player, and last to the real output with the file absent. The viewer cases run the loader on a
 * module with the entry, on one without it and on an empty folder. The player and the loaded
 * module are state of the process, so a case puts back what it changed before the next one runs.
 */
#include "plugins/accuracy/readoutpanelib.h"
#include "plugins/accuracy/tsoundthread.h"

#include "readoutpane_paths.h"

#include <QLibrary>
#include <QSoundEffect>
#include <QtTest>

// The cues the accuracy windows play and the viewer module they start.

class TstAccuracyPlayer : public QObject
{
    Q_OBJECT
private slots:
    void soundFiles_data();
    void soundFiles();
    void everyRequestIsPlayed();
    void missingFileIsSilent();
    void viewerCalledOnceAndUnloaded();
    void viewerWithoutEntry();
    void viewerMissing();
};

void TstAccuracyPlayer::soundFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::newRow("none") << int(SOUND_NONE) << QString();
    QTest::newRow("complete") << int(SOUND_COMPLETE) << "complete-success.wav";
    QTest::newRow("done") << int(SOUND_DONE) << "init.wav";
    QTest::newRow("error") << int(SOUND_ERROR) << "complete-unsuccess.wav";
    QTest::newRow("failure") << int(SOUND_FAILURE) << "usw-error-failure.wav";
    QTest::newRow("warning") << int(SOUND_WARNING) << "usw-error-warning.wav";
    // A value with no entry must give an empty name, as SOUND_NONE does.
    QTest::newRow("outside the table") << 6 << QString();
}

void TstAccuracyPlayer::soundFiles()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QCOMPARE(TSoundThread::SoundFile(TSoundType(type)), file);
}

void TstAccuracyPlayer::everyRequestIsPlayed()
{
    QStringList played;
    TSoundThread::SetPlayer([&](const QString &path) { played << path; });
    TSoundThread player(QStringLiteral("/host/sounds"));
    player.Play(SOUND_COMPLETE);
    // The request for no sound stands between two real ones: three calls, two paths.
    player.Play(SOUND_NONE);
    player.Play(SOUND_DONE);
    // Taken out before the checks, since a failed check returns at once and the lambda refers to
    // the local list.
    TSoundThread::SetPlayer({});
    QCOMPARE(played, QStringList({"/host/sounds/complete-success.wav", "/host/sounds/init.wav"}));
    QVERIFY(TSoundThread::DefaultSoundDir().endsWith(QStringLiteral("/sounds/")));
}

void TstAccuracyPlayer::missingFileIsSilent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sound output warns of a source it cannot read; a missing cue must not reach it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The folder "sounds" is never made, so both cues below are missing.
    TSoundThread player(dir.filePath(QStringLiteral("sounds")));
    player.Play(SOUND_DONE);
    player.Play(SOUND_WARNING);
    QVERIFY(player.findChildren<QSoundEffect *>().isEmpty());
}

void TstAccuracyPlayer::viewerCalledOnceAndUnloaded()
{
    // The test keeps its own hold on the module, so its count outlives the loader's unload.
    QLibrary own(QStringLiteral(TELV_VIEWER_MODULE));
    QVERIFY2(own.load(), qPrintable(own.errorString()));
    auto calls = reinterpret_cast<int (*)()>(own.resolve("ReadoutpaneCalls"));
    QVERIFY(calls);
    QCOMPARE(calls(), 0);
    QVERIFY(RunReadoutpane(QStringLiteral(TELV_VIEWER_HOST)));
    QCOMPARE(calls(), 1);
    // This tells of the loader's own hold; the module itself stays in memory through the test's.
    QVERIFY(!ReadoutpaneLoaded());
    QVERIFY(RunReadoutpane(QStringLiteral(TELV_VIEWER_HOST)));
    QCOMPARE(calls(), 2);
    own.unload();
}

void TstAccuracyPlayer::viewerWithoutEntry()
{
    QVERIFY(LoadReadoutpane(QStringLiteral(TELV_VIEWER_HOST_NO_EXEC)));
    QVERIFY(ReadoutpaneLoaded());
    QVERIFY(FreeReadoutpane());
    QVERIFY(!ReadoutpaneLoaded());
    // Loading succeeds without the entry but running must fail, and leave nothing loaded.
    QVERIFY(!RunReadoutpane(QStringLiteral(TELV_VIEWER_HOST_NO_EXEC)));
    QVERIFY(!ReadoutpaneLoaded());
}

void TstAccuracyPlayer::viewerMissing()
{
    QTemporaryDir dir;
    QVERIFY(!LoadReadoutpane(dir.path()));
    QVERIFY(!RunReadoutpane(dir.path()));
    QVERIFY(!ReadoutpaneLoaded());
}

QTEST_MAIN(TstAccuracyPlayer)
#include "tst_accuracyplayer.moc"
