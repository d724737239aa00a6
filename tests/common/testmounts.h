#pragma once

// Mounts a test makes for itself: a folder bound to a second place, a small file system that
// fills up, a folder made read-only. They live in a mount namespace of the test program's own,
// so nothing else on the machine sees them and they go with the program. It takes root (or the
// right to mount); where the system refuses, the case skips with the reason.
//
// A test program that mounts asks for the namespace from a namespace-scope initialiser, before
// its first thread starts (a thread started later shares it):
//     [[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

namespace testmounts {

// Why mounts cannot be made here; empty when they can.
inline QString &unavailable()
{
    static QString why = QStringLiteral("the test program did not ask for a mount namespace of its own");
    return why;
}

inline QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

inline bool enterOwnNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        unavailable() = QStringLiteral("no mount namespace of its own: %1").arg(systemError());
        return false;
    }
    // Mounts are shared with the parent namespace where the system says so: not these.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        unavailable() = QStringLiteral("mounts cannot be kept private: %1").arg(systemError());
        return false;
    }
    unavailable().clear();
    return true;
}

// One mount, undone when the object goes (before the folders it lies in are removed).
class Mount
{
public:
    Mount() = default;
    ~Mount() { undo(); }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    // The folder source seen at target too (target must be a folder).
    bool bind(const QString &source, const QString &target)
    {
        return make(source, target, nullptr, MS_BIND, nullptr);
    }

    // A file system of this many bytes at the folder at.
    bool smallFileSystem(const QString &at, qint64 bytes)
    {
        return make(QStringLiteral("tmpfs"), at, "tmpfs", 0, QByteArray("size=") + QByteArray::number(bytes));
    }

    // The folder at, read-only from here on: bound onto itself, then made read-only.
    bool readOnly(const QString &at)
    {
        if (!bind(at, at))
            return false;
        if (::mount("none", QFile::encodeName(at).constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
            != 0) {
            m_error = QStringLiteral("cannot make %1 read-only: %2").arg(at, systemError());
            return false;
        }
        return true;
    }

    void undo()
    {
        if (!m_target.isEmpty())
            ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
        m_target.clear();
    }

    // Why the last mount failed.
    QString error() const { return m_error; }

private:
    bool make(const QString &source, const QString &target, const char *type, unsigned long flags,
              const QByteArray &options)
    {
        if (!unavailable().isEmpty()) {
            m_error = unavailable();
            return false;
        }
        undo();
        if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), type, flags,
                    options.isNull() ? nullptr : options.constData())
            != 0) {
            m_error = QStringLiteral("cannot mount %1 at %2: %3").arg(source, target, systemError());
            return false;
        }
        m_target = target;
        return true;
    }

    QString m_target;
    QString m_error;
};

// Writes the file until the file system it lies on has no room left; false when it never
// refused a byte (up to the bound).
inline bool fillUp(const QString &fileName, qint64 bound = 64 * 1024 * 1024)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    for (qint64 written = 0; written < bound; written += block.size()) {
        if (file.write(block) != block.size()) {
            // A last part of a block may still fit.
            for (int i = 0; i < block.size() && file.write(block.constData(), 1) == 1; ++i) {
            }
            return true;
        }
    }
    return false;
}

} // namespace testmounts
