#include "plugins/accuracy/ttheodolitedata.h"

#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include <QStringList>

namespace {

constexpr int kTries = 3;
constexpr quint32 kReplyBytes = 30;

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
    TVistrelCOM com(QStringLiteral("\\\\.\\") + SerialName.trimmed(), SerialRate, false, nullptr);
    if (!com.Opened()) {
        Error = true;
        return;
    }
    com.SetWaitTime(ReplyWaitMs);
    for (int t = 0; t < kTries; ++t) {
        com.ClearCom();
        if (!com.SendByte('A'))
            continue;
        char buf[kReplyBytes] = {};
        quint32 got = 0;
        // What came within the wait is used, even short of 30 bytes.
        com.GetBuf(buf, kReplyBytes, got, true, false, false);
        float h = 0, v = 0;
        if (ParseReply(QByteArray(buf, int(qMin(got, kReplyBytes))), h, v)) {
            HorizontalAngle = h;
            VerticalAngle = v;
            Error = false;
            return;
        }
    }
}
