#ifndef DIALOGFIXTURE_H
#define DIALOGFIXTURE_H

// What the composer, CAN set and preset tests share: the main window (whose message box tells
// the results) over a kernel pointed at the test device, in an application folder of their own.

#include "app/mainwindow.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/kernel/kernelfixture.h"
#include "udd/uddselection.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace dialogfixture {

struct Desk
{
    appfixture::AppFolder folder;
    appfixture::SoundRecorder sounds;
    appfixture::FakePrompts prompts;
    MainWindow window;
    explicit Desk(int programType, TestDeviceHost *device = nullptr) : window(programType)
    {
        if (device)
            kernelfixture::useDevice(*window.kernel(), *device);
    }
    PKernel *kernel() { return window.kernel(); }
    PParam *settings() { return window.kernel()->settings(); }
    QString dataFolder() const { return folder.file(QStringLiteral("data/")); }
    // The main window shows what a window it opens reports, as its command table connects it.
    template <typename Window>
    void showsInfoOf(Window *w)
    {
        QObject::connect(w, &Window::info, &window, &MainWindow::showInfo);
    }
};

// A record transmitting CAN 2.0A on both ports with message sets of its own: the devices
// dialog loads the standard-set boxes unchecked, so the message-set groups start editable.
inline void transmitOwnCanSets(PParam &record)
{
    for (const char *field : {"Use_CAN", "Use_CAN2", "CAN_regular_msg", "CAN2_regular_msg"})
        record.setU8(PParam::blockField(field)->offset, 1);
}

// The checkable row of an id, found by its id column ("0x%1").
inline QTreeWidgetItem *idItem(QTreeWidget *tree, quint8 id)
{
    const QString text = QStringLiteral("0x%1").arg(id, 2, 16, QLatin1Char('0'));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(1) == text)
            return *it;
    return nullptr;
}

inline QList<quint8> checkedIds(QTreeWidget *tree)
{
    QList<quint8> out;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Checked); *it; ++it)
        out << quint8((*it)->text(1).toInt(nullptr, 16));
    return out;
}

inline QStringList listed(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList topLevelTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Clicks a listed row as the operator does, making its id current.
inline void clickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace dialogfixture

#endif
