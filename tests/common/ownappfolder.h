#pragma once

#include "support/appfolder.h"

#include <QString>
#include <QTemporaryDir>

// Points the program's folder at an empty one of the test program's own for its life, so that
// what the program writes there (settings, data, the debug log) is no other test's business.
class OwnAppFolder
{
public:
    OwnAppFolder() { setApplicationFolder(m_dir.path()); }
    ~OwnAppFolder() { setApplicationFolder(QString()); }
    OwnAppFolder(const OwnAppFolder &) = delete;
    OwnAppFolder &operator=(const OwnAppFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
