#include "support/serialopenfailure.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

// Qt's text for a lock file another program holds, as Qt itself gives it: translated where
// the serial port module's translation is loaded, in English otherwise.
const char kLockHeld[] = "Permission error while locking the device";

} // namespace

bool serialPortHeldElsewhere(int serialPortError, const QString &errorString)
{
    if (serialPortError != kSerialPortPermissionError)
        return false;
    return errorString == QLatin1String(kLockHeld)
           || errorString == QCoreApplication::translate("QSerialPort", kLockHeld)
           || errorString == qt_error_string(EBUSY);
}

QString serialPortOpenCause(const QString &port, int serialPortError, const QString &errorString)
{
    if (serialPortHeldElsewhere(serialPortError, errorString))
        return QCoreApplication::translate("SerialPort", "%1 is in use by another program").arg(port);
    return errorString;
}

