#ifndef AFTERSTOP_H
#define AFTERSTOP_H

#include <QString>

#include <functional>

class PKernel;
class QObject;

// A command the operator asks for while the kernel's stop takes its last frames: until that is
// over the link sends nothing but the stop (PKernel::isStopping), so the command follows the
// stop instead of being dropped. One command of a name waits at a time (a second click
// meanwhile is that one); it goes with its owner. False, with nothing done, when no stop is
// under way: the caller sends the command itself.
bool followStop(PKernel *kernel, QObject *owner, const QString &name, const std::function<void()> &command);

#endif
