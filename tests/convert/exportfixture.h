#ifndef EXPORTFIXTURE_H
#define EXPORTFIXTURE_H

// Recordings for the export and combination tests: made against the test device over TCP, or
// written here from decoded records through the device's own encoders.

#include "decoding/p_data.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>

class PParam;
class PData;
class TestDeviceEngine;

namespace exportfixture {

constexpr int kProgramType = 117;
constexpr int kBegsetSize = 50;

QByteArray fileBytes(const QString &name);
bool writeFile(const QString &name, const QByteArray &bytes);

// A recording of `samples` packages of `format` from the test device (random payloads with
// the seed), at 200 Hz, with the lever arm (12, -3, 150) cm; the base name, or empty.
QString recordFromDevice(const QString &base, int format, int samples,
                         const std::function<void(TestDeviceEngine &)> &configure = {});

// The parameter record of a hand-made recording: format, 200 Hz, program type 117.
void prepareParam(PParam &param, int format);
// {base}.prm and {base}.bin: the alignment record, then the records.
bool writeRecording(const QString &base, const PParam &param, const QVector<QByteArray> &records);

// The records of a record file, decoded one after the other into data (fixed formats by the
// format's slot, user-defined data by its own length); calls back after each.
bool decodeRecords(const QString &bin, PData &data, int format, const std::function<void(int index)> &each);

// Encodes records of format 13 and 36 from decoded values.
QByteArray encode13(PData &data, const P_Data &d);
QByteArray encode36(PData &data, const P_Data &d);

} // namespace exportfixture

#endif // EXPORTFIXTURE_H
