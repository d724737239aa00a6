#pragma once

#include "widgets/infodialog.h"

class PKernel;
class QLabel;
class QTimer;

// What the field-test windows share: the result signal of the windows the menu commands open,
// Escape closing the window as its close button does, so that the window's own closing
// steps (stopping a test, a picture, ending a collection) always run, and the line under the
// plots that names, while a run is on, a silent device or a lost link in the run tab's words,
// and after it why the run ended when it was not the stop.
class FieldTestDialog : public InfoDialog
{
    Q_OBJECT
public:
    explicit FieldTestDialog(QWidget *parent = nullptr);

public slots:
    void reject() override;

protected:
    // A window's own closeEvent does its steps, then calls this one.
    void closeEvent(QCloseEvent *event) override;

    // The run line, hidden while it has nothing to say; the window lays it out.
    QLabel *runLine() const { return m_runLine; }
    // A run is on: the line follows the kernel's watch of it.
    void watchRun(const PKernel *kernel);
    // The run is over: the line says why, or goes when there is nothing to say.
    void showRunEnd(const QString &why);
    // The line's text as it stands, for a window that follows its run itself.
    void showRunLine(const QString &text);

private:
    bool m_closing = false;
    QLabel *m_runLine = nullptr;
    QTimer *m_watchTimer = nullptr;
    const PKernel *m_watchedKernel = nullptr;
};
