// Remote heave commands: "<prefix><code>.<value>\r\n", e.g. "$rhxset#2580.01.50\r\n".
#include "fieldtests/remoteheavedataimitator.h"

#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <cmath>

// The kernel is kept as a plain pointer and may be null: accessCode() then gives the default and
// send() returns false.
RemoteHeaveDataImitator::RemoteHeaveDataImitator(PKernel *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel)
{
}

QString RemoteHeaveDataImitator::valueText(double value)
{
    // The sign is put in front separately so it takes no part of the five-character width: -0.25
    // becomes "0.25", is padded to "00.25" and ends as "-00.25". Larger numbers simply run longer,
    // 123.456 giving "123.46".
    return QStringLiteral("%1%2").arg(value < 0 ? QStringLiteral("-") : QString(),
                                      QStringLiteral("%1").arg(std::fabs(value), 5, 'f', 2, QLatin1Char('0')));
}

int RemoteHeaveDataImitator::accessCode() const
{
    // A record that never held the setting (0) or holds more than four digits uses the default.
    const int code = m_kernel && m_kernel->settings()
                         ? m_kernel->settings()->u16(ParamOffset::remoteHeaveCode) : 0;
    return (code > 0 && code <= 9999) ? code : defaultAccessCode();
}

bool RemoteHeaveDataImitator::send(const char *prefix, double value)
{
    CommunicationDevice *device = m_kernel ? m_kernel->device() : nullptr;
    if (!device || !device->isConnected())
        return false;
    // The code is padded to four digits, so 42 goes out as 0042. setZ_RAM(-0.25) with code 2580
    // sends "$rdzset#2580.-00.25" and the line end.
    const QString line = QStringLiteral("%1%2.%3\r\n")
                             .arg(QLatin1String(prefix))
                             .arg(accessCode(), 4, 10, QLatin1Char('0'))
                             .arg(valueText(value));
    const QByteArray bytes = line.toLatin1();
    // The result is that of the write alone; nothing the device answers is looked at.
    return device->writeRaw(bytes.constData(), bytes.size());
}

// The setters differ in prefix only: "rh" for flash, "rd" for RAM, then the axis letter.
bool RemoteHeaveDataImitator::setX_Flash(double value) { return send("$rhxset#", value); }
bool RemoteHeaveDataImitator::setY_Flash(double value) { return send("$rhyset#", value); }
bool RemoteHeaveDataImitator::setZ_Flash(double value) { return send("$rhzset#", value); }
bool RemoteHeaveDataImitator::setX_RAM(double value) { return send("$rdxset#", value); }
bool RemoteHeaveDataImitator::setY_RAM(double value) { return send("$rdyset#", value); }
bool RemoteHeaveDataImitator::setZ_RAM(double value) { return send("$rdzset#", value); }
