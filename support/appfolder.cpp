#include "support/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
// Read by the replay and conversion threads (their data folders), set by tests.
QMutex g_lock;
QString g_folder;
} // namespace

QString applicationFolder()
{
    {
        QMutexLocker lock(&g_lock);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    return QCoreApplication::applicationDirPath();
}

void setApplicationFolder(const QString &folder)
{
    QString f = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    QMutexLocker lock(&g_lock);
    g_folder = f;
}
