#ifndef PROMPTS_H
#define PROMPTS_H

#include <QString>
#include <QStringList>

class QAbstractButton;
class QDialog;
class QMessageBox;
class QWidget;

// Everything that waits for the operator: file selectors, message boxes and modal dialogs go
// through the one process-wide object, so a test can answer them instead of a person.
class Prompts
{
public:
    virtual ~Prompts();

    static Prompts *instance();
    // The object takes over from the default; null restores the default. Not owned.
    static void setInstance(Prompts *prompts);

    // The file the operator names in a save dialog. A name given without a suffix gets the
    // filter's suffix when the filter names one alone, as the dialog's default ("day1" under
    // "(*.prm)" is "day1.prm"), so that the open dialog of the same filter lists the file; a
    // suffix given is kept as given. Empty when the dialog was cancelled.
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter);
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter);
    virtual QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                         const QString &filter);
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &folder);
    // Runs the box modally; returns the button that closed it, or null.
    virtual QAbstractButton *execMessageBox(QMessageBox *box);
    // Runs the dialog modally; returns its result (Accepted 1, Rejected 0).
    virtual int execDialog(QDialog *dialog);

protected:
    // The save dialog itself: the name as the operator left it.
    virtual QString askSaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                    const QString &filter);
};

#endif
