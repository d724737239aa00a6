#include "plugins/accuracy/ttheodolitedata.h"

#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include <QStringList>
#include <QThread>

namespace {

constexpr int kTries = 3;
constexpr quint32 kReplyBytes = 30;

// A reply as the operator can read it: a garbled line's control bytes (DEL, a stray CR) and
// bytes beyond ASCII would show as nothing or as a box, so each is written \xHH, and a
// backslash of the reply doubled so that it cannot be taken for one.
QString readableReply(const QByteArray &reply)
{
    QString text;
    for (const char c : reply) {
        const auto b = quint8(c);
        if (b == '\\')
            text += QStringLiteral("\\\\");
        else if (b >= 0x20 && b < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace

TTheodoliteData::TTheodoliteData() = default;

bool TTheodoliteData::ParseReply(const QByteArray &reply, float &horizontal, float &vertical)
{
    if (!reply.startsWith("A:"))
        return false;
    QStringList fields;
    SplitToStringList(QString::fromLatin1(reply.mid(2)), QStringLiteral("/"), fields);
    if (fields.size() < 6)
        return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        // The last field arrives with the line's CR LF; blanks and line ends are no part of a number.
        bool ok = false;
        v[i] = fields[i].trimmed().toInt(&ok, 10);
        if (!ok)
            return false;
    }
    horizontal = float(v[0] + v[1] / 60.0 + v[2] / 3600.0);
    vertical = float(v[3] + v[4] / 60.0 + v[5] / 3600.0);
    return true;
}

void TTheodoliteData::StopQuery()
{
    if (!Enabled)
        return;
    // Only this query's own reply may give the point its angle: until one comes, the angles
    // of an earlier query (another point's) are none of this one's.
    Error = true;
    QThread *self = QThread::currentThread();
    TVistrelCOM com(QStringLiteral("\\\\.\\") + SerialName.trimmed(), SerialRate, false, self);
    const QString where = TVistrelCOM::SystemPortName(com.PortName());
    if (!com.Opened()) {
        QueryError = QStringLiteral("%1 cannot be opened: %2").arg(where, com.OpenError());
        return;
    }
    com.SetWaitTime(ReplyWaitMs);
    QByteArray last;
    int t = 0;
    for (; t < kTries && !self->isInterruptionRequested(); ++t) {
        com.ClearCom();
        if (!com.SendByte('A') && !com.PortFailed())
            continue;
        char buf[kReplyBytes] = {};
        quint32 got = 0;
        // What came within the wait is used, even short of 30 bytes.
        com.GetBuf(buf, kReplyBytes, got, true, false, true);
        last = QByteArray(buf, int(qMin(got, kReplyBytes)));
        float h = 0, v = 0;
        if (ParseReply(last, h, v)) {
            HorizontalAngle = h;
            VerticalAngle = v;
            Error = false;
            QueryError.clear();
            return;
        }
        if (com.PortFailed()) {
            // A port that failed answers at once and for good: the tries left would say nothing
            // more.
            QueryError = com.LinkLostText();
            return;
        }
    }
    QueryError = last.isEmpty()
                     ? QStringLiteral("no reply on %1 to the request \"A\" in %2 tries of %3 ms").arg(where).arg(t).arg(ReplyWaitMs)
                     : QStringLiteral("no valid reply on %1 to the request \"A\" in %2 tries of %3 ms (the last: \"%4\")")
                           .arg(where)
                           .arg(t)
                           .arg(ReplyWaitMs)
                           .arg(readableReply(last.trimmed()));
}
