#ifndef TMUI_H
#define TMUI_H

#include "plugins/common/muitexts.h"

#include <QString>
#include <QVector>

// The plug-ins' 700 texts by index: the built-in English texts, replaced in index order by the
// records of a language file in the host's folder ("configs/plugins.lng", else
// "languages/MUI.lng"). A record is one byte N and N UTF-16 code units, low byte first.
//
// Texts the file lacks, and a last record cut short, keep their built-in values; a file that
// exists but cannot be read leaves every built-in text.
class TMUI
{
public:
    TMUI();                                // for the host's folder
    explicit TMUI(const QString &appPath); // for a given folder, with a trailing "/"

    QString appPath() const { return AppPath; }
    // Writes the 700 texts as a language file, AppPath + Filename, whole or not at all; a text
    // longer than 255 code units is cut to its length modulo 256.
    bool SaveToFile(const QString &Filename) const;

    QVector<QString> Text; // kMuiTextCount entries

private:
    void Create();
    void ReadLanguageFile(const QString &fileName);

    QString AppPath;
};

#endif
