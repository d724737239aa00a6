// A run's package routing behind the device reader, recording on or off, for every output data
// format and averaging factor: whatever the device sends ends (no hang), and what is decoded
// and recorded does not depend on how the stream arrives in chunks.

#include "fuzz/fuzzsupport.h"
#include "fuzz/kernelharness.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"

namespace {

struct Outcome
{
    quint32 packets = 0;
    int samples = 0;
    QByteArray recording;
};

Outcome route(const fuzz::RunSetup &setup, const QList<QByteArray> &parts, const QString &name)
{
    const fuzz::RecordedRun run = fuzz::recordedRun(setup, name, [&parts](PKernel &kernel) {
        fuzz::connectReader(kernel);
        for (const QByteArray &part : parts)
            kernel.pushRawData(part);
    });
    return Outcome{run.packets, int(run.samples.size()), fuzz::readFile(run.recording)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    fuzz::RunSetup setup;
    // Any byte: a format the table does not know routes nothing, and must not hang either.
    setup.format = in.u8();
    setup.averaging = in.u8() % 4;
    const quint8 options = in.u8();
    setup.reportTaken = options & 1;
    setup.writeData = options & 2;
    setup.initAlignType = (options >> 2) % 3;
    setup.vapkCode = quint8(0xA4 + (options >> 4) % 12);
    const quint8 seed = in.u8();
    const QByteArray stream = in.rest();

    const Outcome whole = route(setup, {stream}, QStringLiteral("route-whole"));
    const Outcome cut = route(setup, fuzz::chunks(stream, seed), QStringLiteral("route-cut"));
    fuzz::check(whole.packets == cut.packets, "the packages decoded do not depend on the chunks");
    fuzz::check(whole.samples == cut.samples, "the samples do not depend on the chunks");
    fuzz::check(whole.recording == cut.recording, "the recording does not depend on the chunks");
    return 0;
}
