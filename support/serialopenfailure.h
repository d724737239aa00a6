#pragma once

#include <QString>

// The words for a serial port that did not open, shared by the program's serial link and the
// plug-ins' own: both say a port another program holds in the same way.
//
// Qt reports a port held elsewhere as a permission error with one of two texts: its own
// "Permission error while locking the device" (another program holds the port's lock file)
// or the system's word for EBUSY (the line was opened exclusively). A real permission denial
// (EACCES), or a lock file that cannot be made, is a permission error too, and keeps its word.

// QSerialPort::PermissionError: this library does not link the serial port module, so the
// callers, which do, check it against the enumeration.
constexpr int kSerialPortPermissionError = 2;

// Whether a port's open failed because another program holds it; the arguments are
// QSerialPort::error() as an int and QSerialPort::errorString().
bool serialPortHeldElsewhere(int serialPortError, const QString &errorString);

// Why the port did not open, for the operator: "<port> is in use by another program" for a port
// held elsewhere, else Qt's own text (the system's word).
QString serialPortOpenCause(const QString &port, int serialPortError, const QString &errorString);

