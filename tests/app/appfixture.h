#ifndef APPFIXTURE_H
#define APPFIXTURE_H

// What the window tests share: an application folder of their own, prompts answered by the
// test, recorded sound cues and stand-in dialogs.

#include "widgets/prompts.h"
#include "app/soundcues.h"
#include "decoding/payloadrecords.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "tests/common/ownappfolder.h"
#include "widgets/infodialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>
#include <functional>

namespace appfixture {

// A recording of an output format at a data rate: base + ".prm" and base + ".bin", the
// alignment record first, then the records record(0), record(1), ...
inline bool writeRecording(const QString &base, int rate, int format, int records,
                           const std::function<QByteArray(int)> &record)
{
    PParam p;
    p.setU16(ParamOffset::f_out, quint16(rate));
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset b;
    b.write(&f);
    for (int i = 0; i < records; ++i)
        f.write(record(i));
    return f.error() == QFile::NoError;
}

// Format 13 records whose heading is (i mod 600) + 1 degrees.
inline bool writeRecording(const QString &base, int rate, int records)
{
    return writeRecording(base, rate, 13, records, [](int i) {
        QByteArray r(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
        const quint16 h = quint16(100 * (i % 600 + 1));
        std::memcpy(r.data(), &h, 2);
        return r;
    });
}

// Points the program at an empty folder for the test's life.
class AppFolder : public OwnAppFolder
{
public:
    AppFolder() { QDir(path()).mkpath(QStringLiteral("configs")); }
    QString settingsFile() const { return file(QStringLiteral("configs/default.prm")); }
};

// One box as the operator would have seen it.
struct Box
{
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton; // the one Return presses; empty when the box names none
    bool hasIcon = false;
};

// Answers every prompt without a person: boxes are recorded and answered with the button of a
// given text (none: the box's first button, or closed when it has none of that text), file
// selectors with the next queued name, dialogs with the next queued result (1 accept).
class FakePrompts : public Prompts
{
public:
    FakePrompts() { Prompts::setInstance(this); }
    ~FakePrompts() override { Prompts::setInstance(nullptr); }

    QList<Box> boxes;
    QString answer;
    QStringList fileNames;
    QStringList fileCaptions;
    QStringList filePaths;
    QList<int> dialogResults;
    QStringList dialogsShown;
    std::function<void(QDialog *)> onDialog;

    QString nextFile(const QString &caption, const QString &path)
    {
        fileCaptions << caption;
        filePaths << path;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString askSaveFileName(QWidget *, const QString &caption, const QString &path, const QString &) override
    {
        return nextFile(caption, path);
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &folder, const QString &) override
    {
        return nextFile(caption, folder);
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &folder, const QString &) override
    {
        const QString f = nextFile(caption, folder);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &folder) override
    {
        return nextFile(caption, folder);
    }
    QAbstractButton *execMessageBox(QMessageBox *box) override
    {
        Box b;
        b.title = box->windowTitle();
        b.text = box->text();
        b.hasIcon = !box->iconPixmap().isNull();
        for (QAbstractButton *button : box->buttons())
            b.buttons << button->text().remove(QLatin1Char('&'));
        if (box->defaultButton())
            b.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        boxes << b;
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == answer)
                return button;
        return answer.isEmpty() && !box->buttons().isEmpty() ? box->buttons().first() : nullptr;
    }
    int execDialog(QDialog *dialog) override
    {
        dialogsShown << dialog->objectName();
        if (onDialog)
            onDialog(dialog);
        return dialogResults.isEmpty() ? 0 : dialogResults.takeFirst();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Box &b : boxes)
            t << b.text;
        return t;
    }
};

// The cues played, by file name.
class SoundRecorder
{
public:
    SoundRecorder()
    {
        setSoundPlayer([this](const QString &path) { played << QFileInfo(path).fileName(); });
    }
    ~SoundRecorder() { setSoundPlayer(SoundPlayer()); }
    QStringList played;
};

// A dialog of another subsystem, standing in for it in the command table.
inline InfoDialog *standInDialog(QWidget *parent, const QString &name)
{
    auto *d = new InfoDialog(parent);
    d->setObjectName(name);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(name, d));
    return d;
}

} // namespace appfixture

#endif
