/*
 * Turns a sound type into a wave file path and plays it. A player, shared by all objects, gets the
 * path first if one is set, even for a missing file; otherwise a sound effect kept per path plays
 * it.
 */
#include "plugins/accuracy/tsoundthread.h"

#include "plugins/common/vistrelservices.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

TSoundThread::Player g_player;

// The TSoundType value is the index, so both must keep the same order: SOUND_DONE, 2, gives
// init.wav.
const char *const kSoundFiles[] = {
    nullptr,                     // SOUND_NONE
    "complete-success.wav",      // SOUND_COMPLETE
    "init.wav",                  // SOUND_DONE
    "complete-unsuccess.wav",    // SOUND_ERROR
    "usw-error-failure.wav",     // SOUND_FAILURE
    "usw-error-warning.wav",     // SOUND_WARNING
};

} // namespace

TSoundThread::TSoundThread(const QString &SoundDir, QObject *parent) : QObject(parent), FSoundDir(SoundDir)
{
    // An empty folder stays empty, since a lone slash would make every cue a path from the root.
    if (!FSoundDir.isEmpty() && !FSoundDir.endsWith(QLatin1Char('/')))
        FSoundDir += QLatin1Char('/');
}

TSoundThread::~TSoundThread() = default;

QString TSoundThread::SoundFile(TSoundType SoundType)
{
    const int i = int(SoundType);
    if (i <= 0 || i >= int(sizeof kSoundFiles / sizeof kSoundFiles[0]))
        return QString();
    return QString::fromLatin1(kSoundFiles[i]);
}

QString TSoundThread::DefaultSoundDir()
{
    return GetProgramFolder() + QStringLiteral("sounds/");
}

void TSoundThread::SetPlayer(const Player &player)
{
    g_player = player;
}

void TSoundThread::Play(TSoundType SoundType)
{
    const QString file = SoundFile(SoundType);
    if (file.isEmpty())
        return;
    const QString path = FSoundDir + file;
    if (g_player) {
        g_player(path);
        return;
    }
    // The sound output reports a missing file as a warning; a missing cue is silence.
    if (!QFileInfo::exists(path))
        return;
    // A path not seen before gets a null entry here, and the reference stores the new effect in
    // it.
    QSoundEffect *&effect = FEffects[path];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}
