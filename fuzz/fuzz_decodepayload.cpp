// The decoder over every output data format: a payload is taken or refused as a whole (the
// package count moves by one exactly when it is taken), and the output sample that follows,
// averaged or not, always comes.

#include "fuzz/fuzzsupport.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"

namespace {

constexpr int kMaxPayloads = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const OutputDataFormatInfo *format = findOutputDataFormat(in.u8());
    if (!format)
        return 0;
    const OutputDataFormatInfo &info = *format;
    PParam param;
    param.setU8(ParamOffset::programType, in.u8());
    param.setU8(ParamOffset::outputDataFormat, info.id);
    param.setU16(ParamOffset::averageData, in.u8() % 4);
    PData decoder(&param, nullptr);
    decoder.curParamChanged();
    decoder.resetData();
    decoder.currentData.runFlag = 1;

    for (int i = 0; i < kMaxPayloads && !in.atEnd(); ++i) {
        const quint8 flags = in.u8();
        QByteArray payload = in.block();
        // Mostly the format's own size, so that the decoding slot runs.
        if ((flags & 1) && info.recordSize > 0)
            payload.resize(info.recordSize, '\0');
        const quint32 before = decoder.currentData.packetCount;
        const bool taken = decoder.decodePayload(info.id, payload);
        fuzz::check(decoder.currentData.packetCount == before + (taken ? 1 : 0), "a taken payload counts once");
        if (info.recordSize > 0 && payload.size() != info.recordSize)
            fuzz::check(!taken, "a payload of the wrong size is refused");
        if (taken)
            decoder.updateOutputData();
    }
    decoder.terminate();
    return 0;
}
