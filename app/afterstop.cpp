#include "app/afterstop.h"

#include "kernel/pkernel.h"

#include <QTimer>

namespace {

// ms between looks at the stop: its wait ends within 100 ms of the line's quiet.
constexpr int kLookMs = 20;

} // namespace

bool followStop(PKernel *kernel, QObject *owner, const QString &name, const std::function<void()> &command)
{
    if (!kernel->isStopping())
        return false;
    if (owner->findChild<QTimer *>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto *later = new QTimer(owner);
    later->setObjectName(name);
    later->setInterval(kLookMs);
    QObject::connect(later, &QTimer::timeout, owner, [kernel, later, command] {
        if (kernel->isStopping())
            return;
        later->stop();
        // Gone from the owner's names at once: a click from here on is a command of its own.
        later->setObjectName(QString());
        later->deleteLater();
        command();
    });
    later->start();
    return true;
}
