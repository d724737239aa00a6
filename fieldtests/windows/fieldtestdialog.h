#pragma once

#include <QDialog>

// What the field-test windows share: a result signal that whoever opens the window connects
// to the message box it shows results in, and Escape closing the window as its close button
// does, so that the window's own closing steps (stopping a test, a picture, ending a
// collection) always run.
class FieldTestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FieldTestDialog(QWidget *parent = nullptr);

signals:
    // A result for the operator; the main window's command table shows it in its message box.
    void info(bool ok, const QString &text);

public slots:
    void reject() override;

protected:
    // A window's own closeEvent does its steps, then calls this one.
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
