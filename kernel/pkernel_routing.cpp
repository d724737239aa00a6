// The package routing of a running output: the report phase, then every package by the output
// data format of the data parameters through its acceptance test to its decoder, and the
// common tail (sample, recording, end of the run).
#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "decoding/spanrawimu.h"
#include "kernel/prunwatch.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/pcommandsdatareader.h"
#include "link/simrad_em3000_packageparser.h"
#include "protocol/telvframe.h"
#include "link/triskel_200_packageparser.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "udd/vapkdecoder.h"

#include <cstring>

namespace {

constexpr quint16 kSpanRawImuMessageId = 268;

// Other makers' packets: the packet test, and where the payload record lies in the packet.
struct ForeignRoute
{
    int format;
    bool (*toPacket)(const QByteArray &packet, void *image);
    int recordOffset;
};

const ForeignRoute kForeignRoutes[] = {
    {55, toSimrad_EM3000_Packet, 0}, {56, toMRU_Normal_Packet, 0},     {64, toNAV440_Packet, 5},
    {65, toMRU_Normal_10_Packet, 0}, {67, toHARVEL_GA_Packet, 0},      {68, toMRU_Normal_37_Packet, 0},
    {69, toMRU_Normal_0E_Packet, 0}, {78, toTRISKEL_200_Packet, 0},
};

// Bytes a packet test may copy: the largest of the other makers' packets.
constexpr int kForeignImageSize = 64;

const ForeignRoute *foreignRoute(int format)
{
    for (const ForeignRoute &r : kForeignRoutes)
        if (r.format == format)
            return &r;
    return nullptr;
}

// Sentence lengths that tell the device runs without high resolution.
bool clearsHssRes(int format, int size)
{
    return (format == odfTessary_Nmea && size == 58) || (format == odfTelvNmea && size == 93)
           || (format == odfINSSensorsNmea && size == 141);
}

} // namespace

void PKernel::handOverSkippedBytes()
{
    if (isRunning() && m_getSkips)
        m_data->currentData.skippedBytes = quint32(m_reader->skipCount());
    else
        m_reader->resetSkipCount();
}

void PKernel::runVistrelStep8(const QByteArray &package)
{
    const int format = m_dataParams->outputDataFormat();
    if (format != odfSPANRawIMU)
        handOverSkippedBytes();

    if (!m_data->currentData.begsetReceived) {
        // Whatever comes before the report is the device talking; routed packages are judged
        // by their format's test.
        m_runWatch->dataArrived();
        PBegset *report = m_data->begset();
        if (m_dataParams->u8(ParamOffset::InitAlign_block_type) == 2) {
            m_data->currentData.begsetReceived = 1;
            emit completeRunVistrel(report ? report->record : P_Begset{});
            int kind = 0;
            if (identifyBegsetPackage(package, kind))
                return;
        } else if (report && report->parsePackage(package)) {
            m_data->currentData.begsetReceived = 1;
            m_reportWait.stop();
            if (report->identifier != 0)
                m_dataParams->setDataRate(report->identifier);
            emit completeRunVistrel(report->record);
            // A report that comes while the run is being stopped asks for nothing.
            if (m_dataParams->u8(ParamOffset::outputMode) == 1 && runAsksForData())
                armStep(20, SLOT(runVistrelRequestStep2()));
            return;
        } else if (format == odfHARVELGAData) {
            // This device sends no report: its first package stands for it.
            m_data->currentData.begsetReceived = 1;
            emit completeRunVistrel(report ? report->record : P_Begset{});
        } else {
            if (m_reportWaitCounter > 0)
                --m_reportWaitCounter;
            if (m_reportWaitCounter == 0) {
                // A run whose report never comes would stay flagged running with nothing
                // routed: it ends as a run ends, with the stop command, and says why.
                resetStep();
                writeDebugLog(QStringLiteral("rp: no report"));
                m_runEndNote = tr("Run stopped: the device sent no initial-alignment report.");
                runStop();
            }
            return;
        }
    }
    routePackage(format, package);
}

bool PKernel::tellOtherKindFrame(const QByteArray &package, int format)
{
    // An acknowledgement-sized frame answers a command sent during the run, and a report sent
    // again carries the output rate as its identifier: neither is data of another kind.
    // The run's own frames first: they are nearly every frame, and the test costs one sum.
    if (package.size() == kTelvAckFrameSize)
        return false;
    if (isRunFrame(package, P_OutputDataFormat(format))) {
        // The run's identifier on a frame of another size than the format's: a device that
        // marks every format's frames alike, answering in another one. It passed its sum, so
        // it is data of another kind, not data failing their check.
        const OutputDataFormatInfo *info = findOutputDataFormat(format);
        if (!info || info->input != OdfInput::Frame || package.size() == info->recordSize + kTelvFrameOverhead)
            return false;
    } else if (!isValidTelvFrame(package)) {
        return false;
    }
    int reportKind = 0;
    if (identifyBegsetPackage(package, reportKind))
        return false;
    const int otherFormat = otherKindFormat(package);
    m_runWatch->otherKindArrived(quint8(package.at(3)), otherFormat);
    if (m_runWatch->otherKindCount() == 1)
        writeDebugLog(QStringLiteral("rp: frame of another kind, identifier %1, format %2")
                          .arg(uint(quint8(package.at(3))), 2, 16, QLatin1Char('0'))
                          .arg(otherFormat));
    emit completeRunOtherKind(package);
    return true;
}

void PKernel::routePackage(int format, const QByteArray &package)
{
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    if (!info)
        return;

    QByteArray record;
    QByteArray rawPackage;
    bool decoded = false;
    // A frame of the run's kind that passed its sum but whose contents the decoder refused.
    bool damaged = false;
    switch (info->input) {
    case OdfInput::Frame:
        // Of the format's size and with a good sum, a frame of another kind would be taken
        // for one of the format's records.
        if (tellOtherKindFrame(package, format))
            return;
        if (isRunFrame(package, P_OutputDataFormat(format))) {
            record = telvFramePayload(package);
            decoded = m_data->decodePayload(format, record);
        }
        break;
    case OdfInput::AnyLengthFrame:
        if (tellOtherKindFrame(package, format))
            return;
        if (isRunFrame(package, P_OutputDataFormat(format))) {
            const QByteArray payload = telvFramePayload(package);
            if (format == odfVAPK) {
                const quint8 code = quint8(package.at(3));
                decoded = m_data->setVAPK_Data(code, payload);
                // The bytes the decoder used: a replay steps through the file by the code's
                // items, and a padding byte kept here would shift every later record.
                record = char(code) + payload.left(VapkDecoder::itemBytes(code));
            } else {
                decoded = m_data->decodePayload(format, payload);
                record = payload;
            }
            damaged = !decoded;
        }
        break;
    case OdfInput::Sentence:
        if (clearsHssRes(format, int(package.size())))
            m_dataParams->setU8(ParamOffset::HSS_res, 0);
        decoded = m_data->decodeSentence(format, package, &record);
        rawPackage = package;
        break;
    case OdfInput::SentencePair:
        if (m_tss1Checker->collectPair(package)) {
            rawPackage = m_tss1Checker->tss1Sentence + m_tss1Checker->hehdtSentence;
            decoded = m_data->decodeSentence(format, rawPackage, &record);
        }
        break;
    case OdfInput::OtherMaker:
        if (const ForeignRoute *route = foreignRoute(format)) {
            char image[kForeignImageSize];
            if (route->toPacket(package, image) && route->recordOffset + info->recordSize <= kForeignImageSize) {
                record = QByteArray(image + route->recordOffset, info->recordSize);
                decoded = m_data->decodePayload(format, record);
            }
        }
        break;
    case OdfInput::NovAtelMessage:
        if (package.size() == kSpanRawImuMessageSize && checkNovatelCrc(package)
            && telvWordAt(package, 4) == kSpanRawImuMessageId) {
            SPAN_RawIMU_Extended_PL extended{};
            if (toSPANRawIMUExtendedPL(extended, package)) {
                record = QByteArray(reinterpret_cast<const char *>(&extended), int(sizeof extended));
                decoded = m_data->decodePayload(format, record);
                rawPackage = package;
            }
        }
        break;
    }
    if (!decoded) {
        if (damaged)
            m_runWatch->damagedArrived();
        else
            m_runWatch->checkFailed();
        return;
    }
    m_runWatch->dataArrived();

    if (m_data->updateOutputData())
        emit completeRunVistrel(m_data->outputData);
    if (m_dataParams->u8(ParamOffset::writeData) != 0) {
        if (info->rawExtension && !rawPackage.isEmpty())
            m_data->recordRawPacket(rawPackage, QString::fromLatin1(info->rawExtension));
        m_data->recordPayload(record);
    }
    if (!isRunning())
        endRun(SLOT(runVistrelStep8(QByteArray)));
}

void PKernel::endRun(const char *routingSlot)
{
    // Packages still on their way would each send the stop again: the routing goes first.
    // The receivers of the stop's signal may close the link, so nothing follows runStop.
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, routingSlot);
    // The run is over although its flag went before the stop: what works beside it ends too.
    emit runStopping();
    runStop();
}
