#ifndef TSOUNDTHREAD_H
#define TSOUNDTHREAD_H

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QSoundEffect;

// The accuracy plug-in's notification sounds.
enum TSoundType : quint8 {
    SOUND_NONE = 0,
    SOUND_COMPLETE = 1,
    SOUND_DONE = 2,
    SOUND_ERROR = 3,
    SOUND_FAILURE = 4,
    SOUND_WARNING = 5
};

// Plays the short cues a window asks for, from the wave files of the host's "sounds/" folder.
// Playback is asynchronous on the window's own thread, so a request never holds the window
// up and every request is heard; a missing file or a machine without sound output is silent.
class TSoundThread : public QObject
{
    Q_OBJECT
public:
    // SoundDir: the folder of the wave files, with or without a trailing "/".
    explicit TSoundThread(const QString &SoundDir, QObject *parent = nullptr);
    ~TSoundThread() override;

    void Play(TSoundType SoundType);
    QString SoundDir() const { return FSoundDir; }

    // The file a sound plays; empty for SOUND_NONE and values outside the table.
    static QString SoundFile(TSoundType SoundType);
    // The host's sound folder: the program folder + "sounds/".
    static QString DefaultSoundDir();

    // Receives the full path of every cue in place of the sound output (a test records them);
    // an empty player restores the output.
    using Player = std::function<void(const QString &path)>;
    static void SetPlayer(const Player &player);

private:
    QString FSoundDir;
    QHash<QString, QSoundEffect *> FEffects;
};

#endif
