#include "app/appresources.h"

#include <QSet>
#include <QtGlobal>

static void initTelvdeskResources()
{
    Q_INIT_RESOURCE(telvicons);
}

void initAppResources()
{
    static const bool done = (initTelvdeskResources(), true);
    Q_UNUSED(done);
}

QPixmap resourcePixmap(const QString &path)
{
    initAppResources();
    QPixmap pixmap(path);
    if (pixmap.isNull()) {
        // Windows are built again and again (every run tab); one line per picture is enough.
        static QSet<QString> told;
        if (!told.contains(path)) {
            told.insert(path);
            qWarning("Cannot load the picture %s", qPrintable(path));
        }
    }
    return pixmap;
}

QIcon resourceIcon(const QString &path)
{
    const QPixmap pixmap = resourcePixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
