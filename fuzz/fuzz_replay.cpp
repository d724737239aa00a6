// The replay of any recording beside any parameter file: every replay ends, by itself or when
// asked to stop; it gives at most one sample a record; a parameter file that names no output
// data format (the device block alone, or no parameter file at all) is refused.

#include "fuzz/fuzzsupport.h"
#include "fuzz/kernelharness.h"

#include "decoding/outputdataformats.h"
#include "params/paramfields.h"
#include "params/paramrecords.h"
#include "params/pparam.h"

#include <QFile>

namespace {

constexpr int kReplayTimeoutMs = 120000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const int format = in.u8();
    const quint8 programType = in.u8();
    const quint8 options = in.u8();
    const quint16 averaging = in.u8() % 4;
    const QByteArray recording = in.rest();

    fuzz::removeFiles(QStringLiteral("replay"));
    const QString base = fuzz::scratchPath(QStringLiteral("replay"));
    PParam param;
    param.setU8(ParamOffset::outputDataFormat, quint8(format));
    param.setU8(ParamOffset::programType, programType);
    param.setU16(ParamOffset::f_out, 65535);
    param.setU16(ParamOffset::averageData, averaging);
    param.setU8(ParamOffset::InitAlign_block_type, options % 3);
    fuzz::check(param.save(base + QStringLiteral(".prm")), "the parameter file is written");
    // The device block alone names no format.
    const int prmKind = (options >> 2) % 4;
    if (prmKind == 1) {
        QByteArray prm = fuzz::readFile(base + QStringLiteral(".prm"));
        fuzz::check(fuzz::writeFile(base + QStringLiteral(".prm"), prm.left(kDeviceBlockSize)), "block file");
    } else if (prmKind == 2) {
        QFile::remove(base + QStringLiteral(".prm"));
    }
    fuzz::check(fuzz::writeFile(base + QStringLiteral(".bin"), recording), "the recording is written");

    const int stopAfter = (options & 0x10) ? 1 + (options >> 5) : -1;
    const fuzz::ReplayResult r = fuzz::replay(base + QStringLiteral(".bin"), kReplayTimeoutMs, stopAfter);
    if (prmKind == 1 || prmKind == 2)
        fuzz::check(r.refused && r.samples.isEmpty(), "a replay without the format is refused");
    fuzz::check(r.samples.size() <= r.recordCount, "at most one sample a record");
    if (stopAfter > 0)
        fuzz::check(r.samples.size() <= stopAfter + 1, "a stop is taken up within a record");
    return 0;
}
