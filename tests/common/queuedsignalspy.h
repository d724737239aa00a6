// A signal spy for signals emitted in another thread.
//
// QSignalSpy (Qt 6.4) appends to its list in the emitting thread while the test reads the same
// list, and quits its wait loop, in its own: a data race that can read a list being
// reallocated. This spy is connected queued, so each emission is copied into an event and
// recorded in the spy's own thread; the list is only ever touched there. An emission is seen
// once the test's event loop has run (wait(), QTRY_*), not at the moment the worker emits.
#pragma once

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QVariant>
#include <QtTest/QTestEventLoop>

class QueuedSignalSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Func>
    QueuedSignalSpy(const typename QtPrivate::FunctionPointer<Func>::Object *sender, Func signal)
    {
        const QMetaMethod method = QMetaMethod::fromSignal(signal);
        for (int i = 0; i < method.parameterCount(); ++i)
            m_types << method.parameterMetaType(i);
        static const int slotIndex = QObject::staticMetaObject.methodCount();
        m_valid = QMetaObject::connect(sender, method.methodIndex(), this, slotIndex,
                                       Qt::QueuedConnection, nullptr);
    }

    bool isValid() const { return m_valid; }

    // True when at least one emission arrived within the time-out.
    bool wait(int timeoutMs = 5000)
    {
        const qsizetype before = size();
        m_waiting = true;
        m_loop.enterLoopMSecs(timeoutMs);
        m_waiting = false;
        return size() > before;
    }

    int qt_metacall(QMetaObject::Call call, int id, void **a) override
    {
        id = QObject::qt_metacall(call, id, a);
        if (id < 0)
            return id;
        if (call == QMetaObject::InvokeMetaMethod) {
            if (id == 0)
                record(a);
            --id;
        }
        return id;
    }

private:
    void record(void **a)
    {
        QList<QVariant> args;
        args.reserve(m_types.size());
        for (qsizetype i = 0; i < m_types.size(); ++i)
            args << QVariant(m_types.at(i), a[i + 1]);
        append(args);
        if (m_waiting)
            m_loop.exitLoop();
    }

    QList<QMetaType> m_types;
    QTestEventLoop m_loop;
    bool m_waiting = false;
    bool m_valid = false;
};
