#pragma once

// A kernel made ready to route a device's packages as during a run, without a device, and the
// replay of a recording to its end, for the kernel fuzz targets.

#include "decoding/p_data.h"

#include <QList>
#include <QString>

#include <functional>

class PKernel;

namespace fuzz {

struct RunSetup
{
    int format = 13;
    quint8 programType = 0;
    int averaging = 0;
    bool reportTaken = true;
    bool writeData = true;
    quint8 vapkCode = 0xA4;
    quint8 initAlignType = 0;
};

// The data parameters, the decoder and the settings of a running output of setup.format, its
// recording (when writeData) going to base; the pace of a replay of that recording is 0.
void prepareRun(PKernel &kernel, const RunSetup &setup, const QString &base);
// The reader's parsers for the format, their packages routed to the run.
void connectReader(PKernel &kernel);

// A run of setup in a kernel of its own: feed hands it the device's bytes or packages; the
// samples it sent come back, and the packages it decoded in *packets. The recording, when on,
// is closed at the end.
QList<P_Data> run(const RunSetup &setup, const QString &base, const std::function<void(PKernel &)> &feed,
                  quint32 *packets = nullptr);

// A run of setup recorded under name in the scratch folder, the files of an earlier run of
// that name removed first: the samples it sent, the packages it decoded and where its
// recording went.
struct RecordedRun
{
    QList<P_Data> samples;
    quint32 packets = 0;
    QString recording; // the record file's path
};
RecordedRun recordedRun(const RunSetup &setup, const QString &name, const std::function<void(PKernel &)> &feed);

struct ReplayResult
{
    bool ended = false;
    bool refused = false; // ended without starting its records
    int recordCount = 0;
    QList<P_Data> samples;
};

// Replays a recording in a kernel of its own and waits for its end, which must come within
// the time. stopAfter > 0 asks the replay to stop once so many samples have come.
ReplayResult replay(const QString &recording, int timeoutMs, int stopAfter = -1);

// The files of the scratch folder whose names begin with prefix are removed.
void removeFiles(const QString &prefix);

// The first of the values the decoders fill that differs between two samples, compared bit
// for bit (NaN equals NaN); null when none does.
const char *differingValue(const P_Data &a, const P_Data &b);

} // namespace fuzz
