#ifndef VISTRELSERVICES_H
#define VISTRELSERVICES_H

#include "plugins/common/vistrelconststypes.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// The plug-ins' free-standing services: the host program's folders, small text routines, the
// exchanges that read and write a device's parameter block, information and firmware text,
// the sensor matrices kept beside the block, and the decimal-year dates of the block.
//
// Each exchange opens its own blocking link on the calling thread, leaves the device with its
// output stopped and closes the link again. It returns 0 on success and 1 on failure (the port
// did not open, no reply of the expected length came, or its checksum is wrong) and then leaves
// its output as it was. Given a try counter it makes up to 10 tries and stores the number of
// the current one (1..10) before each; without one it makes a single try. A failing read with
// a counter can block for 10 x (100 ms + the link's WaitTime). On a worker thread, a stop request
// to that thread (QThread::requestInterruption) ends an exchange within a poll step, with 1.

// A cap on the plug-ins' own pauses and poll steps from now on (0: none): the exchanges' settling
// pauses, the coil controller's, the Embedded run's. For tests that do not time them.
void SetPauseLimit(int ms);
// ms, cut to that cap.
int BoundedPause(int ms);
// Sleeps the calling thread for ms, cut to that cap; on a worker, less when the thread is asked
// to stop.
void PauseFor(int ms);

// The file of the module holding `address` (by default this plug-in, or the program it is
// linked into).
QString GetModuleName(const void *address = nullptr);
// The host's folder for a module's file: the module's folder less a last folder named
// "plugins", with a trailing "/".
QString HostFolderOf(const QString &modulePath);
QString GetProgramFolder();
QString GetDataFolder();
// Creates a missing folder (one level); a failure shows in the file operations that follow.
void ForceFolder(const QString &folder);

// Field n (from 1) of a text; runs of delimiters count as one and leading ones are skipped.
// Empty for n 0 or when the text has fewer than n fields.
QString GetDelimitedField(quint8 n, const QString &text, QChar delimiter);
// The parts of a text between separators, empty parts kept.
void SplitToStringList(const QString &text, const QString &separator, QStringList &list);

// The data frame the device expects after a command: AA 55 01 00, the length, the payload
// and the sum of bytes 2 to size - 3.
QByteArray BuildDataFrame(const void *payload, int size);

class TVistrelCOM;
// Readies the line for a command: purges, stops the device's output, purges, lets the stop take
// effect (100 ms) and purges again, so that what a streaming device sent before it took the
// stop is not read as the command's answer. False when the stop could not be written. The
// exchanges here send their request after it, and so does the Embedded worker every command that
// follows a stop (Get, Clear, Read, each try of a start).
bool QuietLine(TVistrelCOM &com);

int WritePrmData(const QString &port, quint32 baud, const TPrmData &prm, quint8 *tries = nullptr);
int ReadPrmData(const QString &port, quint32 baud, TKRYParamPayload &block, quint8 *tries = nullptr);
int ReadDevInfo(const QString &port, quint32 baud, TDevInfoPayload &info, quint8 *tries = nullptr);
int ReadFirmwareVersion(const QString &port, quint32 baud, QString &version, quint8 *tries = nullptr);

// Q_c, N_c and M_c (in this order) from the block's calibration matrices and scale factors;
// false at the first that has no inverse, the ones before it stored.
bool BuildSensorsMatrices(TPrmData &prm);
// The device information (one try; kept as it was on failure), then the block (up to 10
// tries) with the sensor matrices built from it.
bool ReadPrmDataAndDevInfo(const QString &port, quint32 baud, TPrmData &prm);
// The same record for a window that must tell its operator within a bound: the block first,
// then the device information, each asked once and its reply waited for waitMs, whatever the
// link's own wait at the rate. A silent device costs one wait, not the tries of both reads.
bool ReadPrmDataAndDevInfoWithin(const QString &port, quint32 baud, TPrmData &prm, int waitMs);
// How long a window waits for a device's block before it tells the device silent: what the
// block takes on the line at the rate, and kBlockAnswerPeriods periods of the slowest output a
// device has (3179 ms at 115200 baud).
constexpr int kBlockAnswerPeriods = 3;
constexpr int kSlowestOutputPeriodMs = 1000;
int BlockAnswerWaitMs(quint32 rate);

// 16 characters, the most significant bit first.
QString WordToBitString(quint16 w);
// year + (month - 1)/12 + (day - 1)/365 and back, midnight. A day beyond the month's end is
// taken as its last day; a year outside 1..65535 (or not a number) gives an invalid date-time.
QDateTime DecimalYearToDateTime(float x);
// Rounded to thousandths, such that the conversion back gives the same day and month.
float DateTimeToDecimalYear(const QDateTime &t);

#endif
