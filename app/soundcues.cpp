#include "app/soundcues.h"

#include "support/appfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

SoundPlayer g_player;

void platformPlay(const QString &path)
{
    // The platform's playback reports a missing file as a warning; a missing cue is silence.
    if (!QFileInfo::exists(path) || !QCoreApplication::instance())
        return;
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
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

void playUswErrorSound(int word)
{
    if (word & 0x007F)
        playSound(QStringLiteral("usw-error-failure.wav"));
    else if (word & 0x7F00)
        playSound(QStringLiteral("usw-error-warning.wav"));
}
