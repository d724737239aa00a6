/*
 * Plays the device end of a framed serial protocol, so that a host can be exercised without
 * hardware. Bytes enter through feed, parseInput cuts them into frames, and handleFrame treats
 * each as a command or as the data frame an earlier command announced. Answers and samples
 * normally pass through reply, which may apply a configured fault, then deliver, which handles
 * delay and splitting, and write, which emits transmit. Stray samples and echoes go straight to
 * write. The output mode, the pending command and the session number are shared state: stopOutput
 * clears the streaming part before a new mode begins, and the session number voids delayed work
 * when a host connects or leaves.
 */
#include "tests/testdevice/testdeviceengine.h"

#include "tests/testdevice/testdeviceprotocol.h"
#include "udd/uddpacketlayout.h"

#include <QRandomGenerator>

#include <cstring>

using namespace testdevice;

namespace {

// Block offsets the device itself looks at.
const int kFoutOffset = 18;
const int kTiaOffset = 20;
const int kCom1BpsTelvOffset = 946;
const int kInitAlignTypeOffset = 966;
const int kIdnOffset = 2040;

const int kDataFrameWaitMs = 1000;
// When the log is full, addLog drops the oldest tenth, 2000 entries, in one go, so that the cost
// of moving the rest is not paid on each append.
const int kMaxLog = 20000;

// Commands that are followed by a data frame carrying their argument.
bool takesDataFrame(quint8 code)
{
    // A code listed here is not acted on when its command arrives: handleCommand only remembers it
    // and handleDataFrame does the work. A new code needs a case there too, or its frame is
    // consumed without an answer.
    switch (code) {
    case 0x0E: case 0x40: case 0x96: case 0x98: case 0xB9: case 0xA1: case 0xB3:
    case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x2B:
        return true;
    default:
        return false;
    }
}

// Commands a device takes without any answer.
bool isQuietCommand(quint8 code)
{
    switch (code) {
    case 0x26: case 0x27: case 0x28: case 0x29: case 0x3B: case 0x71: case 0x72:
    case 0xB6: case 0xB7: case 0xB8:
        return true;
    default:
        return false;
    }
}

// Upper-casing the whole text also turns the prefix into "0X", so the prefix is put back
// afterwards: 11 becomes "0x0b", then "0X0B", then "0x0B".
QString hex2(int v)
{
    return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

// The four excluded actions are taken at their own places: Echo in handleFrame, Linger at command
// 0xFE, the two report actions in scheduleReport. If reply accepted them, it would use up their
// count with no effect.
bool genericAction(TestDeviceFault::Action a)
{
    using A = TestDeviceFault::Action;
    return a != A::Echo && a != A::Linger && a != A::NoReport && a != A::ReportAfter;
}

QByteArray noiseBytes(int n, bool withStarts)
{
    QByteArray b;
    b.reserve(n);
    // With starts asked for, every fourth byte comes from this list in turn: index 0 gives 0xAA, 4
    // gives '$', 8 gives 'A', 12 gives ':' and 16 begins again.
    static const char starts[] = {char(0xAA), '$', 'A', ':'};
    QRandomGenerator *rng = QRandomGenerator::global();
    for (int i = 0; i < n; ++i) {
        char c;
        if (withStarts && i % 4 == 0) {
            c = starts[(i / 4) % 4];
        } else {
            // Drawing again until the byte is none of the four keeps filler free of accidental
            // start bytes, so noise without starts contains none at all.
            do {
                c = char(rng->bounded(256));
            } while (c == char(0xAA) || c == '$' || c == 'A' || c == ':');
        }
        b += c;
    }
    return b;
}

} // namespace

TestDeviceEngine::TestDeviceEngine(QObject *parent)
    : QObject(parent),
      m_block(defaultBlock()),
      m_info(defaultDeviceInfo()),
      m_firmware("FW 2.4.1 test"),
      m_subLong(60, '\0'),
      m_subShort(50, '\0'),
      m_wmm(1660, '\0')
{
    // Registration lets a log entry travel through queued signal connections.
    qRegisterMetaType<TestDeviceLogEntry>();
    m_clock.start();
    putU16(m_subLong, 0, 100);
    std::memcpy(m_subLong.data() + 50, "TESTDEV1", 8);
    putU16(m_subShort, 0, 100);
    std::memcpy(m_subShort.data() + 36, "TESTDEV1", 8);

    m_dataFrameTimer.setSingleShot(true);
    connect(&m_dataFrameTimer, &QTimer::timeout, this, &TestDeviceEngine::dataFrameTimeout);
    m_reportTimer.setSingleShot(true);
    connect(&m_reportTimer, &QTimer::timeout, this, [this] {
        // A report that falls due after the output was stopped must neither be sent nor start the
        // data.
        if (m_output == TestDeviceOutput::Off)
            return;
        // A value of 0 or more means a fault has moved or removed the report, so here it is
        // skipped and sendSample decides about it.
        if (m_reportAfter < 0)
            sendReport();
        // Request mode gets its report but no stream, because its samples are sent one by one on
        // command.
        if (m_output == TestDeviceOutput::Data)
            startStreaming();
    });
    // A coarse timer may drift by a few percent of its interval, which would make the sample
    // spacing uneven.
    m_dataTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dataTimer, &QTimer::timeout, this, &TestDeviceEngine::paceTick);
}

TestDeviceEngine::~TestDeviceEngine() = default;

QByteArray TestDeviceEngine::defaultBlock()
{
    // The block is 2048 bytes long and the text at offset 2040 fills exactly its last eight. The
    // rate of 100 set here also sets the sample pace, and the zero alignment byte selects the
    // basic report.
    QByteArray b(2048, '\0');
    putU16(b, kFoutOffset, 100);
    putU16(b, kTiaOffset, 0);
    b[kInitAlignTypeOffset] = 0;
    b[kCom1BpsTelvOffset] = 7;
    std::memcpy(b.data() + kIdnOffset, "TESTDEV1", 8);
    return b;
}

QByteArray TestDeviceEngine::defaultDeviceInfo()
{
    QByteArray d(166, '\0');
    std::memcpy(d.data() + 0, "TESTDEV1", 8);
    std::memcpy(d.data() + 8, "1.2.3", 5);
    std::memcpy(d.data() + 58, "IMU-7.1", 7);
    d[164] = char(200);
    return d;
}

// ---------------------------------------------------------------- configuration

void TestDeviceEngine::setBlock(const QByteArray &block2048)
{
    // Shorter input is padded with zeros and longer input is cut, so the block keeps its 2048
    // bytes and the fixed offsets can be read without a check.
    m_block = block2048.leftJustified(2048, '\0', true);
}

void TestDeviceEngine::setBlockByte(int offset, quint8 v)
{
    // An offset outside the block is ignored, which keeps the size unchanged.
    if (offset >= 0 && offset < m_block.size())
        m_block[offset] = char(v);
}

void TestDeviceEngine::setOutputRate(int hz)
{
    // The rate has no field of its own: pacing, the spacing of lingering samples and the default
    // report identifier read it from the block. Only the low 16 bits of the argument are kept.
    putU16(m_block, kFoutOffset, quint16(hz));
}

void TestDeviceEngine::setDeviceInfo(const QByteArray &info166)
{
    m_info = info166.leftJustified(166, '\0', true);
}

void TestDeviceEngine::setFirmwareText(const QByteArray &text)
{
    // The firmware reply has a text field of 40 bytes, so longer text is cut here.
    m_firmware = text.left(40);
}

void TestDeviceEngine::setManualPacing(bool on)
{
    // With manual pacing on, startStreaming does nothing and samples come from emitData. Switching
    // it off resumes the timer only in the modes that stream; Request is left out because it sends
    // on demand.
    m_manual = on;
    if (on)
        m_dataTimer.stop();
    else if (m_output == TestDeviceOutput::Data || m_output == TestDeviceOutput::Adc
             || m_output == TestDeviceOutput::AutoStart)
        startStreaming();
}

void TestDeviceEngine::setAutoStart(int format, quint8 vapkCode)
{
    m_autoStartFormat = format;
    // Nothing is sent here: clientConnected uses the two values for the next host. The given code
    // counts only for a VapkFrame format, the others take the start code of their table entry, and
    // an unknown format leaves the code at 0.
    m_autoStartCode = 0;
    if (const FormatInfo *f = formatById(format))
        m_autoStartCode = f->kind == FormatKind::VapkFrame ? vapkCode : f->startCode;
}

void TestDeviceEngine::setHostLineRateProbe(std::function<int()> probe)
{
    m_hostRate = std::move(probe);
}

void TestDeviceEngine::setPayloadSequence(int format, const QList<QByteArray> &payloads, int slowWordOffset)
{
    // A second call for the same format replaces the earlier sequence.
    m_sequences.insert(format, PayloadSequence{payloads, slowWordOffset});
}

void TestDeviceEngine::emitData(int n)
{
    // The mode is tested again before each sample, because a slot reached through transmit may
    // stop the output halfway through the n samples.
    for (int i = 0; i < n && m_output != TestDeviceOutput::Off && m_output != TestDeviceOutput::Request; ++i)
        sendSample();
}

// ---------------------------------------------------------------- transport side

void TestDeviceEngine::clientConnected()
{
    // A new session number makes callbacks armed through later for the previous host do nothing
    // when they fire.
    ++m_session;
    ++m_connections;
    // Half a frame left by the previous host would otherwise be joined to the first bytes of this
    // one.
    m_in.clear();
    note(QStringLiteral("host connected"));
    // Auto-start goes straight to samples, with no acknowledgement and no report. A negative or
    // unknown format leaves the device quiet until it gets a command.
    if (m_autoStartFormat >= 0 && formatById(m_autoStartFormat)) {
        stopOutput();
        m_output = TestDeviceOutput::AutoStart;
        m_outputFormat = m_autoStartFormat;
        m_outputCode = m_autoStartCode;
        // The last format and code outlive stopOutput, so that stray and lingering samples can
        // still imitate the stream that was running.
        m_lastFormat = m_outputFormat;
        m_lastCode = m_outputCode;
        m_counter = 0;
        m_dataSent = 0;
        note(QStringLiteral("auto-start of format %1").arg(m_autoStartFormat));
        startStreaming();
    }
    emit changed();
}

void TestDeviceEngine::clientDisconnected()
{
    ++m_session;
    m_in.clear();
    // If a command stayed pending, the first frame of the next host would be taken as its data
    // frame.
    m_pendingCmd = 0;
    m_dataFrameTimer.stop();
    stopOutput();
    calibrationStop();
    note(QStringLiteral("host gone"));
    emit changed();
}

bool TestDeviceEngine::lineRateOk() const
{
    // Without a probe, or when the probe gives 0 or less, no comparison is possible and the rates
    // count as equal.
    if (!m_hostRate)
        return true;
    const int host = m_hostRate();
    return host <= 0 || host == baudOfCode(m_lineRate);
}

bool TestDeviceEngine::silentNow() const
{
    // A negative deadline means that no boot pause was ever set. The pause ends at the deadline
    // itself, since the comparison is strict.
    return m_silentUntil >= 0 && m_clock.elapsed() < m_silentUntil;
}

void TestDeviceEngine::feed(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Received bytes are counted and kept before the checks below, so the totals include bytes
    // that are then ignored.
    m_bytesIn += bytes.size();
    m_lastInput += bytes;
    // Only the newest 65536 bytes are kept, which bounds the memory of a long run.
    if (m_lastInput.size() > 65536)
        m_lastInput.remove(0, m_lastInput.size() - 65536);
    if (!lineRateOk()) {
        // At another rate than the host's, the bytes would be garbage on a real line.
        m_ignored += bytes.size();
        addLog(TestDeviceLogEntry::FromHost, bytes, QStringLiteral("ignored: line rate mismatch"));
        emit changed();
        return;
    }
    // Bytes arriving during the boot pause are discarded, not queued, so a command sent too early
    // stays unanswered even after the pause.
    if (silentNow()) {
        m_ignored += bytes.size();
        addLog(TestDeviceLogEntry::FromHost, bytes, QStringLiteral("ignored: booting"));
        emit changed();
        return;
    }
    m_in += bytes;
    parseInput();
    emit changed();
}

void TestDeviceEngine::parseInput()
{
    // Each pass removes one piece from the front of the buffer or returns to wait for more input,
    // so several frames in one chunk are handled in order and a frame may arrive in any number of
    // chunks.
    for (;;) {
        int start = m_in.indexOf("\xAA\x55");
        if (start < 0) {
            // Keep a lone trailing 0xAA: its 0x55 may come with the next chunk.
            int keep = m_in.endsWith(char(0xAA)) ? 1 : 0;
            if (m_in.size() > keep) {
                ++m_unexpected;
                addLog(TestDeviceLogEntry::FromHost, m_in.left(m_in.size() - keep),
                       QStringLiteral("unexpected bytes"));
                m_in.remove(0, m_in.size() - keep);
            }
            return;
        }
        if (start > 0) {
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, m_in.left(start), QStringLiteral("unexpected bytes"));
            m_in.remove(0, start);
        }
        // The length field ends at byte 5, so nothing can be judged before six bytes are there.
        if (m_in.size() < 6)
            return;
        const quint8 type = quint8(m_in[2]);
        const int length = getU16(m_in, 4);
        // The length leaves out two bytes of the frame. Its lower limit of 6 gives 8 bytes, a
        // header and a sum with no payload, and handleDataFrame relies on that minimum. The upper
        // limit of 4094 gives 4096 bytes and stops a false length from holding up the input for
        // long.
        if ((type != 0x00 && type != 0x01) || length < 6 || length > 4094) {
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, m_in.left(6), QStringLiteral("unexpected frame header"));
            // Only the start pair is dropped, not the six bytes logged, because a real frame may
            // begin inside the rejected header.
            m_in.remove(0, 2);
            continue;
        }
        const int total = length + 2;
        if (m_in.size() < total)
            return;
        const QByteArray frame = m_in.left(total);
        // The frame leaves the buffer before it is handled, so a slot that calls feed again from a
        // signal does not meet it twice.
        m_in.remove(0, total);
        if (!frameSumOk(frame)) {
            // A device drops a frame whose sum is wrong: the host sees silence.
            ++m_badSums;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("bad sum: dropped"));
            continue;
        }
        handleFrame(frame);
    }
}

void TestDeviceEngine::handleFrame(const QByteArray &frame)
{
    const quint8 type = quint8(frame[2]);
    const bool isCommand = frame.size() == 9 && type == 0x00;
    // A data frame has no command code of its own, so a fault for a given code is matched against
    // the pending command. A frame that is neither gives 0.
    const quint8 echoCode = m_pendingCmd ? m_pendingCmd : (isCommand ? quint8(frame[6]) : 0);
    TestDeviceFault echo;
    // The echo goes out ahead of the proper answer and does not replace it: the frame is handled
    // as usual below. It is sent through write, so no second fault can act on it.
    if (takeFault(Kind::Reply, echoCode,
                  [](TestDeviceFault::Action a) { return a == TestDeviceFault::Action::Echo; }, &echo)) {
        ++m_faultsApplied;
        note(QStringLiteral("fault %1: echo").arg(echo.describe()));
        write(frame, QStringLiteral("echo"));
    }

    // Whatever valid frame follows such a command is taken as its data, even one shaped like a
    // command. The pending code is cleared first so that the frame after it is read as a command
    // again.
    if (m_pendingCmd) {
        const quint8 code = m_pendingCmd;
        m_pendingCmd = 0;
        m_dataFrameTimer.stop();
        handleDataFrame(code, frame);
        return;
    }
    if (isCommand) {
        const quint8 code = quint8(frame[6]);
        m_commands.append(code);
        ++m_counts[code];
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("command %1").arg(hex2(code)));
        emit commandReceived(code);
        handleCommand(code);
        return;
    }
    // This frame brings its code and arguments together, so no command precedes it. Byte 6 is the
    // code, bytes 7 and 8 a signed amplitude, 9 and 10 the period in hundredths, and 11 and 12 the
    // sum: a raw period of 850 is stored as 8.5.
    if (frame.size() == 13 && type == 0x01 && quint8(frame[6]) == 0x22) {
        m_commands.append(0x22);
        ++m_counts[0x22];
        m_heaveAmplitude = qint16(getU16(frame, 7));
        m_heavePeriod = getU16(frame, 9) / 100.0;
        addLog(TestDeviceLogEntry::FromHost, frame,
               QStringLiteral("heave-stand frame: amplitude %1, period %2").arg(m_heaveAmplitude).arg(m_heavePeriod));
        emit commandReceived(0x22);
        reply(Kind::Ack, 0x22, ack(getU16(frame, 11), 0x22), QStringLiteral("ack of the heave-stand frame"));
        return;
    }
    ++m_unexpected;
    addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("unexpected frame"));
}

QByteArray TestDeviceEngine::ack(quint16 word, quint8 code) const
{
    // The word is what the host matches the answer by. The identifier stays 0 unless the engine is
    // set to repeat the command code there.
    return makeAck(word, m_ackIdIsCode ? code : 0);
}

QByteArray TestDeviceEngine::listReply(const QByteArray &ids) const
{
    // A count byte comes before the ids, the same layout handleDataFrame demands of a list it
    // receives: three ids make a payload of four bytes.
    QByteArray p;
    p += char(ids.size());
    p += ids;
    return makeFrame(0x01, 0x00, p);
}

void TestDeviceEngine::handleCommand(quint8 code)
{
    // The acknowledgement of a bare command carries 7 plus its code, so 0x06 gives 0x000D, the
    // value startAdc writes out. Data frames are acknowledged with their own last word instead.
    const quint16 cmdSum = quint16(7 + code);
    // This test has to come before the calibration test: a calibration code that needs an argument
    // must wait for its frame, and handleDataFrame then passes it on to the calibration code.
    if (takesDataFrame(code)) {
        m_pendingCmd = code;
        m_dataFrameTimer.start(kDataFrameWaitMs);
        return;
    }
    if (isCalibrationCommand(code)) {
        handleCalibrationCommand(code);
        return;
    }
    switch (code) {
    case 0xFE: {
        // A plain stop is not answered. Only the end of a calibration run is acknowledged, so a
        // host cannot expect a reply to every 0xFE.
        stopOutput();
        note(QStringLiteral("output off"));
        // Refusing a calibration run is a stop the device acknowledges.
        if (calibrationStop())
            reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of 0xFE: calibration run ended"));
        TestDeviceFault f;
        if (takeFault(Kind::Reply, 0xFE,
                      [](TestDeviceFault::Action a) { return a == TestDeviceFault::Action::Linger; }, &f)) {
            ++m_faultsApplied;
            note(QStringLiteral("fault %1").arg(f.describe()));
            // Samples that linger after the stop look like the last stream, or like the configured
            // stray format if none has run yet.
            const int format = m_lastFormat >= 0 ? m_lastFormat : m_strayFormat;
            const FormatInfo *info = formatById(format);
            const quint8 c = m_lastFormat >= 0 ? m_lastCode : (info ? info->startCode : 0);
            // The samples are spaced at the output rate: at 100 Hz with a count of 3 they leave
            // 10, 20 and 30 ms after the stop. A rate of 0 is read as 1 to avoid dividing by zero.
            const int fout = qMax(1, int(getU16(m_block, kFoutOffset)));
            for (int i = 0; i < f.a; ++i)
                later((i + 1) * qMax(1, 1000 / fout), [this, format, c] { sendSampleOf(format, c, true); });
        }
        return;
    }
    case 0x12:
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_info), QStringLiteral("device information"));
        return;
    case 0x1F: {
        // The payload is 50 bytes, the text padded to 40 and ten zeros after it.
        QByteArray p = m_firmware.leftJustified(40, '\0', true) + QByteArray(10, '\0');
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, p), QStringLiteral("firmware text"));
        return;
    }
    case 0x1A:
    case 0x13: {
        QByteArray p(4, '\0');
        putU32(p, 0, code == 0x1A ? m_bitWord : m_selfTestWord);
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, p),
              code == 0x1A ? QStringLiteral("BIT word") : QStringLiteral("self-test word"));
        return;
    }
    case 0x0B:
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_block), QStringLiteral("parameter block"));
        return;
    case 0x41:
        if (m_shortMode)
            reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_subShort), QStringLiteral("short sub-block"));
        else
            reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_subLong), QStringLiteral("long sub-block"));
        return;
    case 0xF7:
    case 0xF8:
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of %1").arg(hex2(code)));
        return;
    case 0x2F:
        m_fieldClbCleared = true;
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of 0x2F"));
        return;
    case 0x97:
        reply(Kind::Reply, code, listReply(m_udd), QStringLiteral("UDD list"));
        return;
    case 0x99:
        reply(Kind::Reply, code, listReply(m_can1), QStringLiteral("CAN1 list"));
        return;
    case 0xBA:
        // The same code is "low power off": it always wakes the device and always answers.
        m_lowPower = false;
        reply(Kind::Reply, code, listReply(m_can2), QStringLiteral("CAN2 list (low power off)"));
        return;
    case 0xA0:
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_validModels), QStringLiteral("valid receiver models"));
        return;
    case 0xB4:
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, m_wmm), QStringLiteral("WMM coefficients"));
        return;
    case 0xA2:
    case 0xFF:
        // The order matters: reply sends nothing once the boot pause has begun, so the
        // acknowledgement must leave before the deadline is set. With a boot time of 0 or less the
        // device goes on answering at once.
        stopOutput();
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of boot jump %1").arg(hex2(code)));
        if (m_bootTime > 0) {
            m_silentUntil = m_clock.elapsed() + m_bootTime;
            note(QStringLiteral("booting for %1 ms").arg(m_bootTime));
        }
        return;
    case 0xC1:
        stopOutput();
        // Request mode starts no timer. From here on a start code asks for a single sample instead
        // of starting a stream.
        m_output = TestDeviceOutput::Request;
        m_outputCode = code;
        m_outputFormat = -1;
        m_dataSent = 0;
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of request mode"));
        scheduleReport();
        return;
    case 0x06:
        startAdc();
        return;
    case 0xC2: {
        // The acknowledgement goes out while the old rate still holds, because write compares the
        // rates and would drop or garble it after the change.
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of line-rate change"));
        // Writing a new rate code into the block changes nothing on the line by itself: it takes
        // effect with this command.
        const int next = quint8(m_block[kCom1BpsTelvOffset]);
        note(QStringLiteral("line rate code %1 -> %2").arg(m_lineRate).arg(next));
        m_lineRate = next;
        return;
    }
    case 0xC3:
        reply(Kind::Ack, code, ack(cmdSum, code), QStringLiteral("ack of line-rate check"));
        return;
    case 0xB0:
        m_lowPower = true;
        note(QStringLiteral("low power on"));
        return;
    default:
        break;
    }
    if (isQuietCommand(code)) {
        note(QStringLiteral("switch %1 taken, no answer").arg(hex2(code)));
        return;
    }
    if (formatByStartCode(code)) {
        // A polled sample comes with neither acknowledgement nor report. It does not pass through
        // sendSample, so it is counted here, and a fixed format overrides the one that belongs to
        // the code.
        if (m_output == TestDeviceOutput::Request) {
            const int format = m_fixedFormat >= 0 ? m_fixedFormat : formatByStartCode(code)->id;
            m_lastFormat = format;
            m_lastCode = code;
            ++m_dataSent;
            sendSampleOf(format, code, false);
            return;
        }
        startOutput(code);
        return;
    }
    // An unknown code is counted and noted but gets no answer, so the host runs into its timeout.
    ++m_unexpected;
    note(QStringLiteral("unknown command %1").arg(hex2(code)));
}

void TestDeviceEngine::handleDataFrame(quint8 code, const QByteArray &frame)
{
    const quint16 sum = getU16(frame, frame.size() - 2);
    // The payload lies between the 6-byte header and the 2-byte sum: a frame of 2056 bytes yields
    // the 2048 bytes of a parameter block.
    const QByteArray payload = frame.mid(6, frame.size() - 8);
    if (isCalibrationCommand(code)) {
        handleCalibrationFrame(code, frame);
        return;
    }
    switch (code) {
    case 0x0E: {
        // A wrong size is left without an answer and the old block stays. This check keeps the
        // block at 2048 bytes for all the reads at fixed offsets.
        if (frame.size() != 2056) {
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("parameter frame of wrong size: not taken"));
            return;
        }
        m_block = payload;
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("parameter frame"));
        const QByteArray a = ack(sum, code);
        // The new block is in force at once and only its acknowledgement waits for the flash time.
        // If the host changes or leaves meanwhile, later drops that acknowledgement.
        if (m_flashDelay > 0)
            later(m_flashDelay, [this, a] { reply(Kind::Ack, 0x0E, a, QStringLiteral("ack of the parameter frame")); });
        else
            reply(Kind::Ack, code, a, QStringLiteral("ack of the parameter frame"));
        return;
    }
    case 0x40:
        // The frame size alone decides which sub-block is replaced: 68 bytes carry the 60 of the
        // long one, 58 the 50 of the short one. The short mode matters only when the block is read
        // back.
        if (frame.size() == 68)
            m_subLong = payload;
        else if (frame.size() == 58)
            m_subShort = payload;
        else {
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("sub-block frame of wrong size: not taken"));
            return;
        }
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("sub-block frame"));
        reply(Kind::Ack, code, ack(sum, code), QStringLiteral("ack of the sub-block frame"));
        return;
    case 0x96:
    case 0x98:
    case 0xB9: {
        const QByteArray ids = payload.mid(1);
        // The first byte must equal the number of ids after it: 02 05 07 is taken, 03 05 07 is
        // refused, and so is an empty payload. A count of 0 with no ids is valid and empties the
        // list.
        const bool ok = !payload.isEmpty() && quint8(payload[0]) == ids.size();
        // The status starts from the configured value, so a refusal can be simulated for a list
        // that was in fact stored.
        quint8 status = m_listStatus;
        if (ok) {
            QByteArray &target = code == 0x96 ? m_udd : (code == 0x98 ? m_can1 : m_can2);
            target = ids;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("list frame, %1 ids").arg(ids.size()));
        } else {
            // A count that does not fit the list is refused in the status bits.
            status |= 0x01;
            ++m_unexpected;
            addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("list frame with a wrong count: refused"));
        }
        // Lists are answered with an 8-byte payload holding the frame's sum, the status and zeros.
        // It is sent as Reply, not Ack, so a fault that selects acknowledgements does not touch
        // it.
        QByteArray p(8, '\0');
        putU16(p, 0, sum);
        p[2] = char(status);
        reply(Kind::Reply, code, makeFrame(0x01, 0x00, p), QStringLiteral("list acknowledgement"));
        return;
    }
    case 0xA1:
        m_gnssText = payload;
        if (payload.startsWith("model "))
            m_gnssModel = QString::fromLatin1(payload.mid(6));
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("receiver text \"%1\"").arg(QString::fromLatin1(payload)));
        reply(Kind::Ack, code, ack(sum, code), QStringLiteral("ack of the receiver text frame"));
        return;
    case 0xB3:
        m_wmm = payload;
        addLog(TestDeviceLogEntry::FromHost, frame, QStringLiteral("coefficient frame, %1 bytes").arg(payload.size()));
        reply(Kind::Ack, code, ack(sum, code), QStringLiteral("ack of the coefficient frame"));
        return;
    default:
        return;
    }
}

void TestDeviceEngine::dataFrameTimeout()
{
    if (!m_pendingCmd)
        return;
    ++m_incomplete;
    note(QStringLiteral("command %1 incomplete: no data frame within %2 ms, not answered")
             .arg(hex2(m_pendingCmd)).arg(kDataFrameWaitMs));
    // Once the wait is over the next frame is read as a command again. The host gets no error,
    // only silence.
    m_pendingCmd = 0;
    emit changed();
}

// ---------------------------------------------------------------- output

void TestDeviceEngine::startOutput(quint8 code)
{
    // The code must be one formatByStartCode knows, since the result is used without a check.
    // handleCommand makes sure of that before it calls.
    const FormatInfo *info = formatByStartCode(code);
    stopOutput();
    m_output = TestDeviceOutput::Data;
    m_outputCode = code;
    m_outputFormat = m_fixedFormat >= 0 ? m_fixedFormat : info->id;
    m_lastFormat = m_outputFormat;
    m_lastCode = code;
    m_counter = 0;
    m_dataSent = 0;
    // The acknowledgement leaves first, then scheduleReport sends or plans the report, and the
    // data follow it. A host sees them in this order unless a fault changes it.
    reply(Kind::Ack, code, ack(quint16(7 + code), code),
          QStringLiteral("ack of start %1 (format %2)").arg(hex2(code)).arg(m_outputFormat));
    scheduleReport();
}

void TestDeviceEngine::startAdc()
{
    // ADC output has no report, and it leaves the last format alone, so stray samples still take
    // the form of the previous data stream.
    stopOutput();
    m_output = TestDeviceOutput::Adc;
    m_outputCode = 0x06;
    m_outputFormat = -1;
    m_counter = 0;
    m_dataSent = 0;
    reply(Kind::Ack, 0x06, ack(0x000D, 0x06), QStringLiteral("ack of ADC start"));
    startStreaming();
}

void TestDeviceEngine::stopOutput()
{
    // The mode, both timers and a postponed report are cleared together, so nothing of the old
    // output reaches the next one. The output code and format keep their old values.
    m_output = TestDeviceOutput::Off;
    m_dataTimer.stop();
    m_reportTimer.stop();
    m_reportAfter = -1;
}

void TestDeviceEngine::scheduleReport()
{
    // Here -1 means that the report is due at its normal time, and a positive N that it follows
    // the Nth sample. When the report is to be left out, N is set to about a thousand million,
    // which a run does not reach.
    m_reportAfter = -1;
    TestDeviceFault f;
    if (takeFault(Kind::Report, m_outputCode,
                  [](TestDeviceFault::Action a) {
                      return a == TestDeviceFault::Action::NoReport || a == TestDeviceFault::Action::ReportAfter;
                  },
                  &f)) {
        ++m_faultsApplied;
        note(QStringLiteral("fault %1").arg(f.describe()));
        // With no report due the device goes straight to its data after the same pause.
        m_reportAfter = f.action == TestDeviceFault::Action::ReportAfter ? qMax(1, f.a) : 1 << 30;
    }
    // With a delay the timer's handler takes the same two steps as the branch without one, so a
    // change to one must be made in the other.
    if (m_reportDelay > 0)
        m_reportTimer.start(m_reportDelay);
    else {
        if (m_reportAfter < 0)
            sendReport();
        if (m_output == TestDeviceOutput::Data)
            startStreaming();
    }
}

void TestDeviceEngine::sendReport()
{
    TestDeviceReportKind kind = m_reportKind;
    if (kind == TestDeviceReportKind::FromBlock) {
        // Value 1 selects the extended report, 2 none, and anything else the basic one, which is
        // what the default block gives.
        const quint8 t = quint8(m_block[kInitAlignTypeOffset]);
        kind = t == 1 ? TestDeviceReportKind::Extended
                      : (t == 2 ? TestDeviceReportKind::None : TestDeviceReportKind::Basic);
    }
    if (kind == TestDeviceReportKind::None)
        return;
    // A configured identifier wins, then the option for zero, then the low byte of the output
    // rate: 100 gives 0x64, while 400, which is 0x190, gives 0x90.
    const quint8 id = m_reportId >= 0 ? quint8(m_reportId)
                                      : (m_reportIdZero ? 0 : quint8(getU16(m_block, kFoutOffset) & 0xFF));
    const QByteArray r = kind == TestDeviceReportKind::Extended
                             ? TestDeviceGenerator::extendedReport(id, m_reportValues)
                             : TestDeviceGenerator::basicReport(id, m_reportValues);
    ++m_reportsSent;
    reply(Kind::Report, m_outputCode, r,
          kind == TestDeviceReportKind::Extended ? QStringLiteral("extended report") : QStringLiteral("basic report"));
}

void TestDeviceEngine::startStreaming()
{
    if (m_manual)
        return;
    const int fout = qMax(1, int(getU16(m_block, kFoutOffset)));
    // The clock and the count start together, because paceTick compares one with the other.
    m_paceClock.start();
    m_paceSent = 0;
    // Ticks at least as often as samples are due; each tick sends what the clock asks for, so
    // the mean rate is f_out even where 1000 / f_out is not a whole number of milliseconds.
    m_dataTimer.start(qMax(1, 1000 / fout));
}

void TestDeviceEngine::paceTick()
{
    const qint64 fout = qMax(1, int(getU16(m_block, kFoutOffset)));
    // The added 1 makes the first sample due at once: at 100 Hz, 25 ms after the start, 3 samples
    // are due. The rate is held in 64 bits so that the product does not overflow in a long run.
    const qint64 due = m_paceClock.elapsed() * fout / 1000 + 1;
    // A stalled thread catches up a little, not with a burst of everything it missed.
    for (int burst = 0; m_paceSent < due && burst < 5 && m_dataTimer.isActive(); ++burst) {
        ++m_paceSent;
        sendSample();
    }
    // At most five missed samples stay owed. If 101 are due and 1 was sent, this tick sends five
    // and then sets the count to 96, giving up the other 90.
    if (m_paceSent < due - 5)
        m_paceSent = due - 5;
}

void TestDeviceEngine::sendSample()
{
    // This is the last guard for a tick or call that comes after the output has ended, or in
    // Request mode, where samples are not paced.
    if (m_output == TestDeviceOutput::Off || m_output == TestDeviceOutput::Request) {
        m_dataTimer.stop();
        return;
    }
    // Counted before it is sent, so that the count a host reads covers what it has received.
    ++m_dataSent;
    if (m_output == TestDeviceOutput::Adc)
        reply(Kind::Data, 0x06, TestDeviceGenerator::adcFrame(0x06, m_counter++), QStringLiteral("ADC frame"));
    else
        sendSampleOf(m_outputFormat, m_outputCode, false);
    // The comparison follows the sending, so a report set for sample 3 goes out right after the
    // third. The field is reset before the call so that the report is sent once.
    if (m_reportAfter >= 0 && m_dataSent == m_reportAfter) {
        m_reportAfter = -1;
        sendReport();
    }
}

QList<QByteArray> TestDeviceEngine::packagesOf(int format, quint8 code)
{
    const FormatInfo *info = formatById(format);
    if (!info)
        return {};
    const bool frame = info->kind == FormatKind::Frame || info->kind == FormatKind::UddFrame
                       || info->kind == FormatKind::VapkFrame;
    // Three sources are tried in turn: a payload sequence, a single given payload, then the
    // generator. A sequence is used only for framed formats, and an empty one counts as not set.
    const auto sequence = m_sequences.constFind(format);
    if (frame && sequence != m_sequences.constEnd() && !sequence->payloads.isEmpty()) {
        // The sequence repeats from its start: with three payloads, counter 7 picks index 1.
        QByteArray p = sequence->payloads.at(int(m_counter % quint32(sequence->payloads.size())));
        const int at = sequence->slowWordOffset;
        // The low three bits are replaced by the counter modulo 7 and the upper thirteen stay:
        // 0x1234 at counter 10 becomes 0x1233. An offset that is negative or leaves no room for
        // two bytes switches this off.
        if (at >= 0 && at + 2 <= p.size())
            putU16(p, at, quint16((getU16(p, at) & ~7u) | (m_counter % 7u)));
        return {makeFrame(0x01, code, p)};
    }
    const auto given = m_payloads.constFind(format);
    if (given != m_payloads.constEnd())
        return {frame ? makeFrame(0x01, code, *given) : *given};
    // The counter goes into the context before sendSampleOf advances it, so the packages of one
    // sample share one value.
    TestDeviceGenerator::Context c;
    c.code = code;
    c.counter = m_counter;
    c.values = m_values;
    c.uddIds = m_udd;
    if (info->kind == FormatKind::UddFrame)
        c.uddItemBytes = uddItemBytes();
    c.highResolution = m_highRes;
    c.randomPayload = m_randomPayloads;
    c.randomSeed = m_randomSeed;
    return TestDeviceGenerator::samplePackages(format, c);
}

QByteArray TestDeviceEngine::uddItemBytes() const
{
    // Configured item bytes are used as they are, even if they do not fit the current id list.
    if (!m_uddItems.isEmpty())
        return m_uddItems;
    // A list holding an id of no item has no length to give its items: the ids go alone.
    const int size = UddPacketLayout::itemBytesOf(m_udd.constData(), int(m_udd.size()));
    TestDeviceGenerator::Context c;
    c.counter = m_counter;
    c.randomSeed = m_randomSeed;
    return size > 0 ? TestDeviceGenerator::randomBytes(c, size) : QByteArray();
}

void TestDeviceEngine::sendSampleOf(int format, quint8 code, bool stray)
{
    const QList<QByteArray> packages = packagesOf(format, code);
    // The counter moves once per sample, however many packages it has, and stray samples move it
    // too.
    ++m_counter;
    const QString meaning = stray ? QStringLiteral("stray package of format %1").arg(format)
                                  : QStringLiteral("data package of format %1").arg(format);
    for (const QByteArray &p : packages) {
        // Stray packages avoid reply, so they take no fault and no part in its counts. Going
        // through reply could also let a Stray fault set off further stray samples from within
        // itself.
        if (stray)
            write(p, meaning);
        else
            reply(Kind::Data, code, p, meaning);
    }
}

// ---------------------------------------------------------------- replies and faults

bool TestDeviceEngine::takeFault(Kind kind, quint8 code,
                                 const std::function<bool(TestDeviceFault::Action)> &accept,
                                 TestDeviceFault *out)
{
    using S = TestDeviceFault::Selector;
    // Faults are tried in list order and the first that fits is used. A count of 0 is spent, a
    // positive one falls by 1 with each use, and a negative one never runs out.
    for (TestDeviceFault &f : m_faults) {
        if (f.count == 0 || !accept(f.action))
            continue;
        bool match = false;
        switch (f.selector) {
        // A fault set for a code applies to acknowledgements and replies only: reports and samples
        // sent under the same code are left alone.
        case S::Code: match = (kind == Kind::Ack || kind == Kind::Reply) && f.code == code; break;
        case S::Ack: match = kind == Kind::Ack; break;
        case S::Report: match = kind == Kind::Report; break;
        case S::Data: match = kind == Kind::Data; break;
        case S::AnyReply: match = kind != Kind::Data; break;
        }
        if (!match)
            continue;
        if (f.count > 0)
            --f.count;
        *out = f;
        return true;
    }
    return false;
}

bool TestDeviceEngine::reply(Kind kind, quint8 code, QByteArray bytes, const QString &meaning)
{
    if (silentNow()) {
        note(QStringLiteral("booting: %1 not sent").arg(meaning));
        return false;
    }
    // Answers are counted before the fault is looked up, so one that a fault silences or holds
    // back still counts.
    if (kind == Kind::Ack || kind == Kind::Reply)
        ++m_repliesSent;
    TestDeviceFault f;
    if (!takeFault(kind, code, genericAction, &f)) {
        deliver(bytes, meaning, 0, 0, 0);
        return true;
    }
    return replyWithFault(kind, code, bytes, meaning, f);
}

// Apart from reply, which every data sample enters: the temporaries of the faults would make
// its frame large.
bool TestDeviceEngine::replyWithFault(Kind kind, quint8 code, QByteArray bytes, const QString &meaning,
                                      const TestDeviceFault &f)
{
    using A = TestDeviceFault::Action;
    ++m_faultsApplied;
    const QString what = QStringLiteral("fault %1 on %2").arg(f.describe(), meaning);
    note(what);
    switch (f.action) {
    case A::Silence:
        return false;
    case A::Delay:
        deliver(bytes, what, f.a, 0, 0);
        return true;
    case A::GarbledSum:
        // The stored sum is raised by 1 and the frame is not refreshed, unlike in the cases below,
        // because here the mismatch is the purpose.
        if (bytes.size() >= 8)
            putU16(bytes, bytes.size() - 2, quint16(getU16(bytes, bytes.size() - 2) + 1));
        break;
    case A::WrongWord:
        if (bytes.size() >= 10) {
            const quint16 w = getU16(bytes, 6);
            quint16 other = quint16(f.a);
            // Without a given value, the acknowledgement of a data frame gets the word of the bare
            // command, a confusion a host should notice. If the word already is that, or this is
            // no acknowledgement, 1 is added: 0x000D becomes 0x000E.
            if (f.a == 0)
                other = (kind == Kind::Ack && quint16(7 + code) != w) ? quint16(7 + code) : quint16(w + 1);
            putU16(bytes, 6, other);
            refreshFrame(bytes);
        }
        break;
    case A::WrongSize:
        if (bytes.size() >= 8) {
            // Extra zeros go in front of the sum, so the payload grows and the sum stays at the
            // end.
            if (f.a > 0)
                bytes.insert(bytes.size() - 2, QByteArray(f.a, '\0'));
            else if (f.a < 0)
                bytes.remove(bytes.size() - 2 + f.a, qMin(-f.a, bytes.size() - 8));
            refreshFrame(bytes);
        }
        break;
    case A::TypeZero:
        if (bytes.size() >= 8) {
            bytes[2] = 0;
            refreshFrame(bytes);
        }
        break;
    case A::WrongIdentifier:
        if (bytes.size() >= 8) {
            bytes[3] = char(f.a);
            refreshFrame(bytes);
        }
        break;
    case A::Split:
        deliver(bytes, what, 0, qMax(1, f.a), qMax(0, f.b));
        return true;
    case A::Truncate:
        bytes = bytes.left(qMax(0, f.a));
        break;
    case A::Noise:
        bytes = noiseBytes(qMax(0, f.a), f.withStarts) + bytes;
        break;
    case A::Duplicate:
        // This sends the first copy, and the delivery after the switch sends the second.
        deliver(bytes, what, 0, 0, 0);
        break;
    case A::Stray: {
        const int format = m_lastFormat >= 0 ? m_lastFormat : m_strayFormat;
        const FormatInfo *info = formatById(format);
        const quint8 c = m_lastFormat >= 0 ? m_lastCode : (info ? info->startCode : 0);
        // The stray samples go out before the answer itself, so the host has to find its reply
        // behind them.
        for (int i = 0; i < f.a; ++i)
            sendSampleOf(format, c, true);
        break;
    }
    case A::Hold:
        // Nothing is sent yet, although the result is true: write puts these bytes in front of
        // whatever it sends next.
        m_held += bytes;
        return true;
    case A::Disconnect:
        // The first bytes, as many as the fault says, leave before the link is dropped, so a host
        // can be left with part of an answer.
        deliver(bytes.left(qMax(0, f.a)), what, 0, 0, 0);
        note(QStringLiteral("dropping the link"));
        emit disconnectRequested();
        return true;
    case A::Echo:
    case A::Linger:
    case A::NoReport:
    case A::ReportAfter:
        break;
    }
    deliver(bytes, what, 0, 0, 0);
    return true;
}

void TestDeviceEngine::deliver(QByteArray bytes, const QString &meaning, int delayMs, int splitSize, int splitGap)
{
    // The lambda holds copies of the bytes and the text, because with a delay it runs after this
    // call has returned.
    auto send = [this, bytes, meaning, splitSize, splitGap] {
        if (splitSize <= 0 || splitSize >= bytes.size()) {
            write(bytes, meaning);
            return;
        }
        // Without a gap the pieces follow each other within this call, each in its own transmit:
        // 10 bytes with size 4 go out as 4, 4 and 2.
        if (splitGap == 0) {
            for (int i = 0; i < bytes.size(); i += splitSize)
                write(bytes.mid(i, splitSize), meaning);
            return;
        }
        writePieces(bytes, meaning, 0, splitSize, splitGap);
    };
    if (delayMs > 0)
        later(delayMs, send);
    else
        send();
}

void TestDeviceEngine::writePieces(const QByteArray &bytes, const QString &meaning, int at, int size, int gap)
{
    // Each piece arms the next: timers of different lengths armed at once may fire out of
    // order (a coarse timer moves by up to 5 % of its interval), and pieces written out of
    // order are another frame, not the same one in pieces.
    write(bytes.mid(at, size), meaning);
    if (at + size < bytes.size())
        later(gap, [this, bytes, meaning, at, size, gap] { writePieces(bytes, meaning, at + size, size, gap); });
}

void TestDeviceEngine::write(const QByteArray &given, const QString &meaning)
{
    // An empty piece, such as a frame truncated to nothing, does not release held bytes.
    if (given.isEmpty())
        return;
    // Bytes held back go out with these, as the one piece a busy line would deliver.
    const QByteArray bytes = m_held + given;
    // The held bytes are cleared before any signal is emitted, so a slot that causes another write
    // does not send them twice.
    m_held.clear();
    // The rates are compared at the moment of sending, so a delayed answer is judged by the rate
    // then in force. With mismatch noise off the bytes vanish without a log entry.
    if (!lineRateOk()) {
        if (!m_mismatchNoise)
            return;
        // What the host's UART makes of bytes sent at another rate: garbage of about the same length.
        const QByteArray garbage = noiseBytes(bytes.size(), false);
        addLog(TestDeviceLogEntry::ToHost, garbage, QStringLiteral("garbage: line rate mismatch"));
        emit changed();
        emit transmit(garbage);
        return;
    }
    addLog(TestDeviceLogEntry::ToHost, bytes, meaning);
    // The state goes out before the bytes: a host that has the reply may read the device's
    // state at once, and must not find the state from before the command.
    emit changed();
    emit transmit(bytes);
}

void TestDeviceEngine::later(int ms, std::function<void()> fn)
{
    // The session number is captured now and compared when the timer fires. Passing this object to
    // the timer also cancels the call if the engine is destroyed first.
    const quint64 session = m_session;
    QTimer::singleShot(ms, this, [this, session, fn] {
        if (session == m_session)
            fn();
    });
}

void TestDeviceEngine::note(const QString &meaning, const QByteArray &bytes)
{
    addLog(TestDeviceLogEntry::Note, bytes, meaning);
}

void TestDeviceEngine::addLog(TestDeviceLogEntry::Direction d, const QByteArray &bytes, const QString &meaning)
{
    TestDeviceLogEntry e;
    e.ms = m_clock.elapsed();
    e.direction = d;
    e.bytes = bytes;
    e.meaning = meaning;
    if (m_log.size() >= kMaxLog)
        m_log.erase(m_log.begin(), m_log.begin() + kMaxLog / 10);
    m_log.append(e);
    emit logged(e);
}

TestDeviceSnapshot TestDeviceEngine::snapshot() const
{
    // The caller gets copies, so the snapshot stays as it was while the engine goes on.
    TestDeviceSnapshot s;
    s.commands = m_commands;
    s.counts = m_counts;
    s.block = m_block;
    s.deviceInfo = m_info;
    s.subBlockLong = m_subLong;
    s.subBlockShort = m_subShort;
    s.uddList = m_udd;
    s.can1 = m_can1;
    s.can2 = m_can2;
    s.wmmImage = m_wmm;
    s.gnssText = m_gnssText;
    s.gnssModel = m_gnssModel;
    s.heaveAmplitude = m_heaveAmplitude;
    s.heavePeriod = m_heavePeriod;
    s.lowPower = m_lowPower;
    s.fieldCalibrationCleared = m_fieldClbCleared;
    s.calibrationStarts = m_clbStarts;
    s.calibrationNexts = m_clbNexts;
    s.calibrationRun = m_clbRun;
    s.calibrationAccepted = m_clbAccepted;
    s.lineRateCode = m_lineRate;
    s.output = m_output;
    // The code and format remain set after the output has stopped, so they describe a running
    // output only while the mode is not Off.
    s.outputCode = m_outputCode;
    s.outputFormat = m_outputFormat;
    // This counts samples, not packages, so one that consists of several packages adds 1. It
    // starts again from 0 with each new output mode, and stray samples are not in it.
    s.dataPackagesSent = m_dataSent;
    s.reportsSent = m_reportsSent;
    s.repliesSent = m_repliesSent;
    s.incompleteCommands = m_incomplete;
    s.badSums = m_badSums;
    s.unexpected = m_unexpected;
    s.bytesReceived = m_bytesIn;
    s.lastInput = m_lastInput;
    s.ignoredBytes = m_ignored;
    s.connections = m_connections;
    s.faultsApplied = m_faultsApplied;
    return s;
}
