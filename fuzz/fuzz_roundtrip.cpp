// Record, then replay: every sample a run gave live comes back from the replay of its
// recording, equal and in order, for every output data format a recording can be replayed in.

#include "fuzz/fuzzsupport.h"
#include "fuzz/kernelharness.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"

#include <QVector>

#include <cstdio>

namespace {

constexpr int kMaxPackages = 48;
constexpr int kReplayTimeoutMs = 120000;

// The formats whose recordings replay: a record of fixed size, user-defined data and VAPK.
const QVector<int> &replayableFormats()
{
    static const QVector<int> formats = [] {
        QVector<int> f;
        for (int i = 0; i < outputDataFormatCount(); ++i) {
            const OutputDataFormatInfo &info = outputDataFormats()[i];
            if (info.recordSize > 0 || info.id == odfUDD || info.id == odfVAPK)
                f.append(info.id);
        }
        return f;
    }();
    return formats;
}

// A package as the device sends it in the format: most often framed or given its checksum
// here, so that the decoders behind the checks run.
QByteArray package(const OutputDataFormatInfo &info, quint8 flags, const QByteArray &bytes, quint8 vapkCode)
{
    if (!(flags & 1))
        return bytes;
    switch (info.input) {
    case OdfInput::Frame:
    case OdfInput::AnyLengthFrame: {
        QByteArray payload = bytes;
        if (info.recordSize > 0 && (flags & 2))
            payload.resize(info.recordSize, '\0');
        return fuzz::deviceFrame(odfStartCode(info.id, vapkCode), payload);
    }
    case OdfInput::Sentence:
    case OdfInput::SentencePair: {
        // A sentence of the format's header, or a text line (the TSS1 line of a pair).
        const QByteArray header = info.inputHeader ? QByteArray(info.inputHeader) : QByteArray();
        if (flags & 2 || !header.startsWith('$'))
            return bytes.startsWith('$') ? fuzz::sentence(bytes) : bytes + "\r\n";
        return fuzz::sentence(bytes.startsWith(header.mid(1)) ? bytes : header.mid(1) + ',' + bytes);
    }
    default:
        return bytes;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    fuzz::RunSetup setup;
    setup.format = in.u8();
    if (!replayableFormats().contains(setup.format))
        return 0;
    setup.programType = in.u8();
    const quint8 options = in.u8();
    setup.initAlignType = options % 3 == 1 ? 1 : 0;
    setup.vapkCode = quint8(0xA4 + (options >> 2) % 12);
    const OutputDataFormatInfo &info = *findOutputDataFormat(setup.format);

    const fuzz::RecordedRun run = fuzz::recordedRun(setup, QStringLiteral("trip"), [&](PKernel &kernel) {
        for (int i = 0; i < kMaxPackages && !in.atEnd(); ++i) {
            const quint8 flags = in.u8();
            kernel.runVistrelStep8(package(info, flags, in.block(), setup.vapkCode));
        }
    });
    const QList<P_Data> &live = run.samples;
    if (live.isEmpty())
        return 0;

    const fuzz::ReplayResult r = fuzz::replay(run.recording, kReplayTimeoutMs);
    fuzz::check(r.samples.size() == live.size(), "every live sample comes back");
    for (int i = 0; i < live.size(); ++i) {
        const char *differs = fuzz::differingValue(live.at(i), r.samples.at(i));
        if (differs)
            std::fprintf(stderr, "sample %d: %s differs\n", i, differs);
        fuzz::check(!differs, "every live sample comes back equal");
    }
    return 0;
}
