// The test device's device-run magnetometer calibration: the answers to 0x20 to 0x2E and the
// acknowledged stop that refuses a run.
//
//   0x21 / 0x23 / 0x25 + start frame  -> ack; initial-alignment frame after the alignment pause;
//                                        the result state frame after the accumulation pause
//   0x22 / 0x24 + start frame         -> ack; the run waits for Next
//   0x2B + next frame (in a 2D-2T or Zone 3D run)
//                                     -> ack; (2D-2T: initial-alignment frame;) position frame
//                                        after the accumulation pause
//   0x20                              -> the pending position or result frame at once
//   0x2C                              -> the result state frame; a Zone 3D run ends
//   0x2A                              -> the state frame;  0x2D -> the 352008-byte points frame
//   0x2E                              -> ack; the run ends accepted
//   0xFE during a run                 -> ack; the run ends refused

#include "tests/testdevice/testdeviceengine.h"

#include "tests/testdevice/testdeviceprotocol.h"

using namespace testdevice;

namespace {

const int kInitAlignTypeOffset = 966;

QString hexCode(quint8 code)
{
    return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

} // namespace

bool TestDeviceEngine::isCalibrationCommand(quint8 code)
{
    return (code >= 0x20 && code <= 0x25) || (code >= 0x2A && code <= 0x2E);
}

void TestDeviceEngine::calibrationLater(int ms, std::function<void()> fn)
{
    const quint64 generation = ++m_clbGeneration;
    m_clbPending = fn;
    later(qMax(0, ms), [this, generation, fn] {
        if (generation != m_clbGeneration)
            return;
        m_clbPending = nullptr;
        fn();
    });
}

bool TestDeviceEngine::calibrationStop()
{
    ++m_clbGeneration;
    m_clbPending = nullptr;
    if (m_clbRun == 0)
        return false;
    note(QStringLiteral("calibration run %1 ended").arg(hexCode(m_clbRun)));
    m_clbRun = 0;
    return true;
}

void TestDeviceEngine::sendCalibrationResult(const QString &meaning)
{
    const quint8 code = m_clbReplyCode ? m_clbReplyCode : (m_clbRun ? m_clbRun : quint8(0x2C));
    reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_clbResult), meaning);
}

void TestDeviceEngine::sendCalibrationPosition()
{
    ++m_clbPosCount;
    QByteArray p = m_clbPositions.isEmpty() ? QByteArray(30, '\0')
                                            : m_clbPositions.at((m_clbPosCount - 1) % m_clbPositions.size());
    p = p.leftJustified(30, '\0', true);
    p[1] = char(m_clbPosCount);
    reply(Kind::Reply, m_clbReplyCode ? m_clbReplyCode : quint8(0x2B), makeFrame(0x01, 0x00, p),
          QStringLiteral("position frame %1").arg(m_clbPosCount));
}

void TestDeviceEngine::handleCalibrationCommand(quint8 code)
{
    const quint16 cmdSum = quint16(7 + code);
    switch (code) {
    case 0x20:
        if (m_clbPending) {
            const std::function<void()> fn = m_clbPending;
            ++m_clbGeneration;
            m_clbPending = nullptr;
            note(QStringLiteral("StopRun: accumulation ended early"));
            // Answered as a reply to 0x20, so that a fault on 0x20 reaches this frame alone.
            m_clbReplyCode = 0x20;
            fn();
            m_clbReplyCode = 0;
        } else {
            note(QStringLiteral("StopRun with nothing accumulating"));
        }
        return;
    case 0x2A:
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_clbState), QStringLiteral("calibration state"));
        return;
    case 0x2C:
        if (m_clbRun != 0x22 && m_clbRun != 0x24) {
            note(QStringLiteral("Finish outside a 2D-2T or Zone 3D run"));
            return;
        }
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_clbResult), QStringLiteral("calibration result"));
        if (m_clbRun == 0x24)
            m_clbRun = 0;
        return;
    case 0x2D:
        reply(Kind::Reply, code,
              makeFrame(0x01, 0x00, m_clbRaw.isEmpty() ? QByteArray(kClbRawBytes, '\0') : m_clbRaw),
              QStringLiteral("raw calibration points"));
        return;
    case 0x2E:
        ++m_clbAccepted;
        calibrationStop();
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of Accept"));
        return;
    default:
        ++m_unexpected;
        note(QStringLiteral("calibration command %1 without its frame").arg(hexCode(code)));
        return;
    }
}

void TestDeviceEngine::handleCalibrationFrame(quint8 code, const QByteArray &frame)
{
    const quint16 sum = getU16(frame, frame.size() - 2);
    const QByteArray payload = frame.mid(6, frame.size() - 8);
    const QByteArray alignment = quint8(m_block[kInitAlignTypeOffset]) != 0
                                     ? TestDeviceGenerator::extendedReport(0, m_reportValues)
                                     : TestDeviceGenerator::basicReport(0, m_reportValues);
    const int accumulate = m_clbAccumulateMs >= 0 ? m_clbAccumulateMs : m_clbAccumulationS * 1000;
    if (code == 0x2B) {
        if (frame.size() != 14 || (m_clbRun != 0x22 && m_clbRun != 0x24)) {
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("next frame outside a run: not taken"));
            return;
        }
        m_clbNexts.append(payload);
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("next frame"));
        if (!reply(Kind::Ack, code, ack(sum, code), QStringLiteral("ack of the next frame")))
            return;
        if (m_clbRun == 0x22) {
            calibrationLater(m_clbAlignMs, [this, alignment, accumulate] {
                reply(Kind::Report, 0x22, alignment, QStringLiteral("initial-alignment frame"));
                calibrationLater(accumulate, [this] { sendCalibrationPosition(); });
            });
        } else {
            calibrationLater(accumulate, [this] { sendCalibrationPosition(); });
        }
        return;
    }
    // A start frame.
    if (frame.size() != 30) {
        ++m_unexpected;
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("start frame of wrong size: not taken"));
        return;
    }
    calibrationStop();
    m_clbStarts.append(payload);
    m_clbAccumulationS = getU16(payload, 4);
    m_clbPosCount = 0;
    addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("start frame of %1").arg(hexCode(code)));
    if (!reply(Kind::Ack, code, ack(sum, code), QStringLiteral("ack of the start frame")))
        return;
    m_clbRun = code;
    if (code == 0x22 || code == 0x24)
        return;
    const int accumulateRun = m_clbAccumulateMs >= 0 ? m_clbAccumulateMs : m_clbAccumulationS * 1000;
    calibrationLater(m_clbAlignMs, [this, alignment, accumulateRun] {
        reply(Kind::Report, m_clbRun, alignment, QStringLiteral("initial-alignment frame"));
        calibrationLater(accumulateRun, [this] { sendCalibrationResult(QStringLiteral("calibration result")); });
    });
}
