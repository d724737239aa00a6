#include "support/plainfile.h"

#include <QFileInfo>

bool isPlainFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && info.isFile();
}
