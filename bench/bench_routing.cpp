// Rate of the whole road of a recorded byte log through the kernel: the reply reader cuts the
// bytes into packages, the raw-data reader identifies the format and routes every package to
// its decoder, the output step and, when asked, the record file.
#include "decoding/pdata.h"
#include "kernel/pkernelrawdatareader.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFramesPerBlock = 1000;
constexpr int kBlocks = 1000;
constexpr quint8 kOpvtIdentifier = 0x52;
constexpr int kOpvtPayload = 92;

// A device frame (type 1) around the payload.
QByteArray deviceFrame(quint8 identifier, const QByteArray &payload)
{
    QByteArray f = buildTelvFrame(payload);
    f[2] = char(kTelvTypeDevice);
    f[3] = char(identifier);
    const quint16 sum = telvFrameChecksum(f.constData(), int(f.size()));
    f[f.size() - 2] = char(sum & 0xFF);
    f[f.size() - 1] = char(sum >> 8);
    return f;
}

// Format-13 frames with heading, pitch and roll and a running counter.
QByteArray opvtBlock()
{
    QByteArray block;
    block.reserve(kFramesPerBlock * (kOpvtPayload + kTelvFrameOverhead));
    for (int i = 0; i < kFramesPerBlock; ++i) {
        QByteArray p(kOpvtPayload, '\0');
        const quint16 heading = quint16(12345 + i % 100);
        std::memcpy(p.data(), &heading, 2);
        const quint32 counter = quint32(i);
        std::memcpy(p.data() + 76, &counter, 4);
        block += deviceFrame(kOpvtIdentifier, p);
    }
    return block;
}

void run(bool record, const QByteArray &block, const QString &folder)
{
    PKernelRawDataReader reader;
    PParam *p = reader.dataParams();
    p->setU8(ParamOffset::allowDataSaving, record ? 1 : 0);
    p->setU8(ParamOffset::writeData, record ? 1 : 0);
    reader.data()->resetData();
    reader.data()->currentData.runFlag = 1;
    if (record)
        reader.data()->chooseRecordBaseName(folder + QStringLiteral("/bench"));
    quint64 samples = 0;
    QObject::connect(&reader, qOverload<P_Data>(&PKernel::completeRunVistrel), &reader, [&](P_Data) { ++samples; });

    QElapsedTimer timer;
    timer.start();
    for (int b = 0; b < kBlocks; ++b)
        reader.commandsReader()->receiveData(block);
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    const quint64 packages = reader.data()->currentData.packetCount;
    const quint64 records = reader.data()->currentData.recordsWritten;
    reader.data()->terminate();
    std::printf("  recording %-3s  %9llu packages, %9llu samples, %9llu records: %12.0f packages/s\n",
                record ? "on" : "off", static_cast<unsigned long long>(packages),
                static_cast<unsigned long long>(samples), static_cast<unsigned long long>(records),
                packages / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const QByteArray block = opvtBlock();
    std::printf("Raw-data reader, format 13, %d frames of %d bytes\n", kFramesPerBlock * kBlocks,
                kOpvtPayload + kTelvFrameOverhead);
    run(false, block, dir.path());
    run(true, block, dir.path());
    return 0;
}
