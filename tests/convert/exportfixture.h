#ifndef EXPORTFIXTURE_H
#define EXPORTFIXTURE_H

// Recordings for the export and combination tests: made against the test device over TCP, or
// written here from decoded records through the device's own encoders.

#include "decoding/p_data.h"
#include "tests/common/testfiles.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <cstring>
#include <functional>

class PParam;
class PConverter;
class PData;
class PKernel;
class TestDeviceHost;
class TestDeviceEngine;

namespace exportfixture {

constexpr int kProgramType = 117;
constexpr int kBegsetSize = 50;

using testfiles::fileBytes;
using testfiles::writeFile;

// The value of type T at the offset of a record, copied as the recording stores it.
template <typename T>
T at(const QByteArray &b, int offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// Starts a conversion request and waits for its end: its result, false also when it did not
// end. The converter's thread runs at the lowest priority, so on a busy machine it gets the
// gaps only: the bound is for a hang, not for speed.
bool runRequest(PConverter &c, const std::function<void()> &start, int timeoutMs = 120000);

// A recording of `samples` packages of `format` from the test device (random payloads with
// the seed), at 200 Hz, with the lever arm (12, -3, 150) cm; the base name, or empty.
QString recordFromDevice(const QString &base, int format, int samples,
                         const std::function<void(TestDeviceEngine &)> &configure = {});

// One recording on a kernel already pointed at a started device (its settings made): the run,
// its report, `emitted` packages recorded under base, the stop; false unless `written` records
// reached the file.
bool recordRun(PKernel &k, TestDeviceHost &device, const QString &base, int emitted, int written);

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
