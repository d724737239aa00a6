#ifndef INFODIALOG_H
#define INFODIALOG_H

#include <QDialog>

// A window the main window's menu commands open. It tells its results to the operator by
// info(), which whoever opens it connects to the message box it shows results in, so that no
// window needs to know the main window. The command table opens only these, and connects the
// signal by its member pointer: a window that cannot report does not compile into the table.
class InfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InfoDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~InfoDialog() override;

signals:
    // A result for the operator: ok picks the message box's icon and title.
    void info(bool ok, const QString &text);
};

#endif
