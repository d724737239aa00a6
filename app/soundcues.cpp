/*
 * Turns a cue's name into a path below the program's folder and hands it to the installed player
 * or, without one, to Qt's sound effects. The default path checks a file before its first use and
 * keeps one effect for each path that passed.
 */
#include "app/soundcues.h"

#include "support/appfolder.h"
#include "support/plainfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSoundEffect>
#include <QUrl>

namespace {

SoundPlayer g_player;

// A cue that cannot be played is silence; it says so once on stderr, naming the file, so a
// person can see why nothing is heard. Qt's playback names a file it cannot decode itself.
bool playable(const QString &path)
{
    QFile file(path);
    QString why;
    if (!file.exists())
        why = QStringLiteral("no such file");
    else if (!isPlainFile(path))
        why = QStringLiteral("not a plain file");
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else {
        // A wave file begins with "RIFF", four bytes of size, which are not checked, and "WAVE" at
        // byte 8.
        const QByteArray head = file.read(12);
        if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
            why = QStringLiteral("not a wave file");
    }
    if (why.isEmpty())
        return true;
    static QSet<QString> told;
    if (!told.contains(path)) {
        told.insert(path);
        qWarning("Cannot play the sound cue %s: %s", qPrintable(path), qPrintable(why));
    }
    return false;
}

void platformPlay(const QString &path)
{
    if (!QCoreApplication::instance())
        return;
    static QHash<QString, QSoundEffect *> effects;
    // The lookup inserts a null entry for a new path. It is removed again if the file is refused,
    // so a later call checks the file anew and plays it once it is usable.
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        if (!playable(path)) {
            effects.remove(path);
            return;
        }
        // Owned by the application object, which is why none is made without one.
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

} // namespace

void setSoundPlayer(const SoundPlayer &player)
{
    g_player = player;
}

void playSound(const QString &name)
{
    const QString path = applicationFolder() + QStringLiteral("/sounds/") + name;
    if (g_player)
        g_player(path);
    else
        platformPlay(path);
}

void playInitSound()
{
    playSound(QStringLiteral("init.wav"));
}

void playCompleteSound(bool ok)
{
    playSound(ok ? QStringLiteral("complete-success.wav") : QStringLiteral("complete-unsuccess.wav"));
}

// At most one cue sounds, failure first: 0x0401 has a bit in both groups and plays only the
// failure cue, 0x8080 has none in either and is silent.
void playUswErrorSound(int word)
{
    if (word & 0x007F)
        playSound(QStringLiteral("usw-error-failure.wav"));
    else if (word & 0x7F00)
        playSound(QStringLiteral("usw-error-warning.wav"));
}
