#include "params/reportfile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

bool writeReportFile(const QString &fileName, const QStringList &lines, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QCoreApplication::translate("PParam", "Cannot write %1: %2").arg(fileName, reason);
        return false;
    };

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return fail(file.errorString());
    {
        // Reports are read back by people and by the report reader on the same machine: the
        // system's own encoding.
        QTextStream out(&file);
        out.setEncoding(QStringConverter::System);
        for (const QString &line : lines)
            out << line << '\n';
        out.flush();
        if (out.status() != QTextStream::Ok) {
            // Cancelling puts its own text in place of the system's reason.
            const QString reason = file.errorString();
            file.cancelWriting();
            return fail(reason);
        }
    }
    // The save file keeps the first write error to itself and refuses to commit after one.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
