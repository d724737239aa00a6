#include "support/frameendqueue.h"

#include <QtTest>

using Frames = QList<QPair<qint64, qint64>>; // start, end

// Frames come out in the order their last bytes come, those ending together by their first
// byte, whatever order their headers were found in, and only once they end before the limit.
class TstFrameEndQueue : public QObject
{
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void waitingAgain();
};

void TstFrameEndQueue::order_data()
{
    QTest::addColumn<Frames>("pushed");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<Frames>("popped");
    QTest::newRow("found in the order they end") << Frames{{0, 9}, {4, 20}, {12, 30}} << qint64(100)
                                                 << Frames{{0, 9}, {4, 20}, {12, 30}};
    QTest::newRow("a long one first") << Frames{{0, 65535}, {3, 40}, {10, 50}, {20, 30}} << qint64(70000)
                                      << Frames{{20, 30}, {3, 40}, {10, 50}, {0, 65535}};
    QTest::newRow("ending together: first byte first") << Frames{{5, 40}, {2, 40}, {1, 41}} << qint64(100)
                                                       << Frames{{2, 40}, {5, 40}, {1, 41}};
    QTest::newRow("only those ending before the limit") << Frames{{0, 65535}, {3, 40}, {10, 50}} << qint64(50)
                                                        << Frames{{3, 40}};
    QTest::newRow("none") << Frames{} << qint64(10) << Frames{};
}

void TstFrameEndQueue::order()
{
    QFETCH(Frames, pushed);
    QFETCH(qint64, limit);
    QFETCH(Frames, popped);
    FrameEndQueue queue;
    for (const auto &f : pushed)
        queue.push({f.first, f.second});
    Frames got;
    FrameEnd f;
    while (queue.popDueBefore(limit, &f))
        got.append({f.start, f.end});
    QCOMPARE(got, popped);
    queue.clear();
    QVERIFY(!queue.popDueBefore(limit, &f));
}

// Starts waiting for a byte, as a parser follows headers not all at hand: one taken may wait
// again for a later byte while others are taken, and comes again in its turn once that byte is
// before the limit, never before.
void TstFrameEndQueue::waitingAgain()
{
    struct Waiting
    {
        qint64 readyAt;
        qint64 start;
    };
    DueQueue<Waiting, &Waiting::readyAt> queue;
    for (const Waiting &w : {Waiting{9, 0}, Waiting{5, 3}, Waiting{12, 4}, Waiting{5, 1}})
        queue.push(w);
    Frames got; // start, the byte it was taken at
    Waiting w;
    while (queue.popDueBefore(11, &w)) {
        got.append({w.start, w.readyAt});
        if (w.readyAt == 5)
            queue.push({w.start == 1 ? 10 : 11, w.start});
    }
    QCOMPARE(got, (Frames{{1, 5}, {3, 5}, {0, 9}, {1, 10}}));
    while (queue.popDueBefore(100, &w))
        got.append({w.start, w.readyAt});
    QCOMPARE(got, (Frames{{1, 5}, {3, 5}, {0, 9}, {1, 10}, {3, 11}, {4, 12}}));
}

QTEST_GUILESS_MAIN(TstFrameEndQueue)
#include "tst_frameendqueue.moc"
