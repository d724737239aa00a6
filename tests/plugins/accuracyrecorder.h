#ifndef ACCURACYRECORDER_H
#define ACCURACYRECORDER_H

#include "plugins/accuracy/accuracyprompts.h"
#include "plugins/accuracy/tsoundthread.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

// What the accuracy windows would play and ask while a test drives them: the sounds by file
// name and the message boxes by text, caught instead of played or shown, so a run needs no
// speaker and no one to click. One at a time: it takes over the module's player and prompts.
struct Recorder {
    QStringList sounds;
    QStringList boxes;
    QStringList titles;
    Recorder()
    {
        TSoundThread::SetPlayer([this](const QString &path) { sounds << QFileInfo(path).fileName(); });
        AccuracyPrompts::SetBoxHandler([this](QMessageBox *box) {
            boxes << box->text();
            titles << box->windowTitle();
        });
    }
    ~Recorder()
    {
        TSoundThread::SetPlayer({});
        AccuracyPrompts::SetBoxHandler({});
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
};

#endif
