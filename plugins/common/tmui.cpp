/*
 * Fills a table of texts from the built-in ones, then overlays it with records from the first
 * language file that exists, matching them by position alone. Both constructors run this load, so
 * Text has its full length before a caller sees it. Saving writes the same record form back, which
 * a later load can read.
 */
#include "plugins/common/tmui.h"

#include "plugins/common/vistrelservices.h"
#include "support/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

TMUI::TMUI()
    : AppPath(GetProgramFolder())
{
    Create();
}

TMUI::TMUI(const QString &appPath)
    : AppPath(appPath)
{
    Create();
}

void TMUI::Create()
{
    Text.resize(kMuiTextCount);
    for (int i = 0; i < kMuiTextCount; ++i)
        Text[i] = kMuiBuiltInTexts[i] ? QString::fromUtf8(kMuiBuiltInTexts[i]) : QString();
    for (const char *name : {"configs/plugins.lng", "languages/MUI.lng"}) {
        const QString fileName = AppPath + QLatin1String(name);
        if (QFileInfo::exists(fileName)) {
            ReadLanguageFile(fileName);
            return;
        }
    }
}

void TMUI::ReadLanguageFile(const QString &fileName)
{
    // Only a regular file is opened: a pipe or a device of that name could block the window.
    if (!QFileInfo(fileName).isFile())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    // Read as unsigned, so that length bytes from 128 to 255 do not turn negative.
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    for (int i = 0; i < kMuiTextCount && pos < size; ++i) {
        const int n = p[pos];
        // A record takes 1 + 2 * n bytes, 7 for n = 3; one that would pass the end stops the loop
        // before its text is touched.
        if (pos + 1 + 2 * n > size)
            break;
        QString text(n, Qt::Uninitialized);
        for (int k = 0; k < n; ++k)
            text[k] = QChar(qFromLittleEndian<quint16>(p + pos + 1 + 2 * k));
        Text[i] = text;
        pos += 1 + 2 * n;
    }
}

bool TMUI::SaveToFile(const QString &Filename) const
{
    QByteArray out;
    for (const QString &text : Text) {
        // The length must fit one byte, so 300 units are written as 44. A null text becomes a lone
        // zero byte, which keeps later records at their index.
        const int n = int(text.size() % 256);
        out.append(char(n));
        for (int k = 0; k < n; ++k) {
            uchar unit[2];
            qToLittleEndian(text[k].unicode(), unit);
            out.append(reinterpret_cast<const char *>(unit), 2);
        }
    }
    QString why;
    return saveWholeFile(AppPath + Filename, out.constData(), out.size(), &why);
}
