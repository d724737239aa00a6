// Parameter block chains of the kernel: read, update, load, sub-block load and read, and the
// two on-board copy commands.
#include "kernel/pkernel.h"

#include "support/waitprocessingevents.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "support/numeric.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Moves parameter blocks between the device, the data parameters and the settings. Reads fill
// m_dataParams, and the two updates then copy that image to m_settings. Loads send a frame built
// like the device's own, wait for the acknowledgement and then give the device time to store.
// Chains are built on one another: a public method calls takeOver once, while the first step of an
// inner chain is entered directly and its complete signal is connected as a prerequisite, to be
// dropped again as soon as it arrives.
constexpr int kPayloadOffset = 6;
// Elements in each of the arrays the sub-blocks carry: AlAngles, ro, ro_gps and ro_tp.
constexpr int kFieldCount = 3;
// The device needs a moment after it stored a block before it takes the next command.
constexpr int kLoadSettleMs = 1000;
// Byte index within the device block, not within the parameter image.
constexpr int kCommunicationModeOffset = 1253;

// A frame as the device itself frames it (type 0x01, identifier 0), which it expects for
// parameter data.
QByteArray deviceFrame(const char *payload, int size)
{
    QByteArray frame;
    frame.reserve(size + kTelvFrameOverhead);
    // The length goes out low byte first: 300, which is 0x012C, becomes 2C 01. It is a 16-bit
    // field, so the payload has to be small enough for it.
    const quint16 length = quint16(size + kTelvFrameOverhead - 2);
    frame.append(char(kTelvSync1)).append(char(kTelvSync2)).append(char(kTelvTypeDevice)).append('\0');
    frame.append(char(length & 0xFF)).append(char(length >> 8));
    frame.append(payload, size);
    // Holds the place of the sum, which is computed while both bytes are still zero and then
    // written over them, low byte first.
    frame.append(2, '\0');
    const quint16 sum = telvFrameChecksum(frame.constData(), int(frame.size()));
    frame[frame.size() - 2] = char(sum & 0xFF);
    frame[frame.size() - 1] = char(sum >> 8);
    return frame;
}

// Nearest integer with halves going up (2.5 gives 3, -2.5 gives -2). A value that is no number
// gives 0 and one beyond the integer range its end, so the conversion is always defined; the
// caller then truncates to its field's width.
qint64 roundHalfUp(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::floor(v + 0.5);
    // The bounds lie just inside the 64-bit range of about 9.223e18, so the final cast never meets
    // a value it cannot hold. Infinities end here too.
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

// Going through the unsigned type makes the wrap well defined: 300 as quint8 gives 44, and 40000
// as qint16 gives -25536.
template <typename T> T truncated(qint64 v)
{
    return T(quint64(v)); // keeps the low bits, as a field of that width does
}

} // namespace

// --- parameter read ----------------------------------------------------------------------------

void PKernel::paramRead()
{
    takeOver();
    paramReadStep1();
}

// Entry for chains that already hold the link, such as the parameter update and the clearing of
// the field calibration. The device information chain run first also does the stop, so none is
// sent here.
void PKernel::paramReadStep1()
{
    connectPrerequisite(SIGNAL(completeRunDevInfo(bool)), SLOT(paramReadStep2(bool)));
    runDevInfoStep1();
}

void PKernel::paramReadStep2(bool)
{
    // The block is worth reading whatever the device information did.
    dropPrerequisite(SIGNAL(completeRunDevInfo(bool)), SLOT(paramReadStep2(bool)));
    resetStep();
    // A short pause between the end of one request and the sending of the next.
    armStep(100, SLOT(paramReadStep3()));
}

void PKernel::paramReadStep3()
{
    sendCommandStep(cmdParamRead, SLOT(paramReadStep4(QByteArray)), SLOT(paramReadStep5()),
                    &PKernel::completeParamRead);
}

void PKernel::paramReadStep4(const QByteArray &package)
{
    if (package.size() != replySize(cmdParamRead))
        return;
    if (!isValidTelvFrame(package)) {
        finish(&PKernel::completeParamRead, false);
        return;
    }
    // Saved before the image is rewritten and put back after the block is in, so what the device
    // information request has just read survives the copies between.
    const P_DeviceInfo info = m_dataParams->deviceInfo();
    m_dataParams->image.program = m_settings->image.program;
    // Stamped after the program part is copied, so that the time of this read is the one that
    // stays.
    m_dataParams->setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));
    P_DeviceBlock block;
    // The size test at the top guarantees a full block behind the header.
    std::memcpy(block.bytes, package.constData() + kPayloadOffset, kDeviceBlockSize);
    m_dataParams->setDeviceBlock(block);
    m_dataParams->setDeviceInfo(info);
    // Comes after the block is stored, so the scales follow the values just read and not the
    // previous ones.
    m_dataParams->updateDataScales();
    finish(&PKernel::completeParamRead, true);
}

void PKernel::paramReadStep5()
{
    finish(&PKernel::completeParamRead, false);
}

// --- the read after the firmware version -------------------------------------------------------

void PKernel::vistrelParamRead()
{
    takeOver();
    vistrelParamReadStep1();
}

// Differs from paramReadStep1 in what it asks for first: the firmware version, and here its
// failure ends the chain.
void PKernel::vistrelParamReadStep1()
{
    connectPrerequisite(SIGNAL(completeRunFirmware(bool)), SLOT(vistrelParamReadStep2(bool)));
    runFirmwareStep1();
}

void PKernel::vistrelParamReadStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeRunFirmware(bool)), SLOT(vistrelParamReadStep2(bool)));
    resetStep();
    if (!ok) {
        emit completeVistrelParamRead(false);
        return;
    }
    armStep(100, SLOT(vistrelParamReadStep3()));
}

void PKernel::vistrelParamReadStep3()
{
    sendCommandStep(cmdParamRead, SLOT(vistrelParamReadStep4(QByteArray)), SLOT(vistrelParamReadStep5()),
                    &PKernel::completeVistrelParamRead);
}

void PKernel::vistrelParamReadStep4(const QByteArray &package)
{
    if (package.size() != replySize(cmdParamRead))
        return;
    if (!isValidTelvFrame(package)) {
        finish(&PKernel::completeVistrelParamRead, false);
        return;
    }
    // Kept aside because the program part copied from the settings would put their firmware
    // version over the one just read.
    const QByteArray firmware = m_dataParams->bytes(ParamOffset::firmwareVersion, kFirmwareVersionSize);
    m_dataParams->image.program = m_settings->image.program;
    m_dataParams->setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));
    m_dataParams->setBytes(ParamOffset::firmwareVersion, firmware);
    P_DeviceBlock block;
    std::memcpy(block.bytes, package.constData() + kPayloadOffset, kDeviceBlockSize);
    m_dataParams->setDeviceBlock(block);
    m_dataParams->updateDataScales();
    finish(&PKernel::completeVistrelParamRead, true);
}

void PKernel::vistrelParamReadStep5()
{
    finish(&PKernel::completeVistrelParamRead, false);
}

// --- updates ----------------------------------------------------------------------------------

void PKernel::paramUpdate()
{
    takeOver();
    paramUpdateStep1();
}

void PKernel::paramUpdateStep1()
{
    connectPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(paramUpdateStep2(bool)));
    paramReadStep1();
}

void PKernel::paramUpdateStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(paramUpdateStep2(bool)));
    resetStep();
    // The whole image is taken over, program part included, and only after a good read; a failed
    // one leaves the settings as they were.
    if (ok)
        m_settings->image = m_dataParams->image;
    emit completeParamUpdate(ok);
}

void PKernel::vistrelParamUpdate()
{
    takeOver();
    vistrelParamUpdateStep1();
}

void PKernel::vistrelParamUpdateStep1()
{
    connectPrerequisite(SIGNAL(completeVistrelParamRead(bool)), SLOT(vistrelParamUpdateStep2(bool)));
    vistrelParamReadStep1();
}

void PKernel::vistrelParamUpdateStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeVistrelParamRead(bool)), SLOT(vistrelParamUpdateStep2(bool)));
    resetStep();
    if (ok)
        m_settings->image = m_dataParams->image;
    emit completeVistrelParamUpdate(ok);
}

// --- parameter load ---------------------------------------------------------------------------

void PKernel::paramLoad(P_DeviceBlock block)
{
    takeOver();
    // Kept in a member because the frame is built only in step 3, after the stop has been answered
    // and this call has returned.
    m_paramLoadBuffer = block;
    // The device keeps the link it is to use in its block: the one this program talks over.
    const quint8 mode = m_settings->u8(ParamOffset::useTcp);
    m_paramLoadBuffer.bytes[kCommunicationModeOffset] = mode;
    qDebug() << "PKernel::paramLoad communication_mode" << int(mode);
    paramLoadStep1();
}

// A chain that enters here, as the clearing of the axes alignment does, must first have filled
// m_paramLoadBuffer, communication mode included.
void PKernel::paramLoadStep1()
{
    stopThen(SLOT(paramLoadStep2(bool)));
}

void PKernel::paramLoadStep2(bool ok)
{
    afterStop(ok, SLOT(paramLoadStep2(bool)), SLOT(paramLoadStep3()), &PKernel::completeParamLoad);
}

void PKernel::paramLoadStep3()
{
    const QByteArray frame =
        deviceFrame(reinterpret_cast<const char *>(m_paramLoadBuffer.bytes), kDeviceBlockSize);
    sendCommandWithFrame(cmdParamLoad, frame, SLOT(paramLoadStep4(QByteArray)),
                                              SLOT(paramLoadStep5()), &PKernel::completeParamLoad);
}

// Only a package of the acknowledgement's size ends the wait. Whether it accepts or refuses the
// block, the settling time is kept before the result is reported.
void PKernel::paramLoadStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    const bool ok = acknowledgedBy(package);
    // Ends the wait for a reply first: events are processed during the settling below, and a late
    // timeout would otherwise report the same load a second time.
    resetStep();
    // The device stores the block meanwhile: the link is still this chain's.
    m_settling = true;
    // Other slots may run inside this call, so state shared with them can differ afterwards; ok is
    // a local for that reason.
    waitProcessingEvents(m_timeouts.settled(kLoadSettleMs));
    m_settling = false;
    emit completeParamLoad(ok);
}

void PKernel::paramLoadStep5()
{
    finish(&PKernel::completeParamLoad, false);
}

// --- sub-block load ---------------------------------------------------------------------------

void PKernel::paramLoadBlock()
{
    takeOver();
    paramLoadBlockStep1();
}

void PKernel::paramLoadBlockStep1()
{
    stopThen(SLOT(paramLoadBlockStep2(bool)));
}

void PKernel::paramLoadBlockStep2(bool ok)
{
    afterStop(ok, SLOT(paramLoadBlockStep2(bool)), SLOT(paramLoadBlockStep3()), &PKernel::completeParamLoadBlock);
}

// The program type picks the layout of the sub-block. Both forms go out with the same command and
// share steps 4 and 5, and paramReadBlockStep4 must make the same choice when it reads one back.
void PKernel::paramLoadBlockStep3()
{
    if (m_settings->programType() == ptSolvane)
        paramLoad_KRY_BlockStep3();
    else
        paramLoad_TELV_BlockStep3();
}

// Packs the settings into scaled integers. With a factor of 100, an Mdec of 10.25 is sent as 1025;
// with 1e7, a Latitude of 55.75 is sent as 557500000. A Longitude of 180 gives 1800000000, which
// still fits 32 bits.
void PKernel::paramLoad_TELV_BlockStep3()
{
    const PParam &s = *m_settings;
    P_ParamBlock b;
    // Fields not set below, such as the date when it is not valid, go out as zero and not as stray
    // memory.
    std::memset(&b, 0, sizeof b);
    b.f_out = s.u16(ParamOffset::f_out);
    b.t_ia = s.u16(ParamOffset::t_ia);
    b.Mdec = truncated<qint32>(roundHalfUp(double(s.f32(ParamOffset::Mdec)) * 100.0));
    b.Latitude = truncated<qint32>(roundHalfUp(double(s.f32(ParamOffset::Latitude)) * 1e7));
    // Widened to double before scaling: a float has 24 significant bits and could not hold a
    // product of this size exactly.
    b.Longitude = truncated<qint32>(roundHalfUp(double(s.f32(ParamOffset::Longitude)) * 1e7));
    b.Altitude = truncated<qint32>(roundHalfUp(double(s.f32(ParamOffset::Altitude)) * 100.0));
    const QDate date = dateFromDecimalYear(s.f32(ParamOffset::Mdec_date));
    if (date.isValid()) {
        // The year is sent as an offset from 2000 in one byte, so 2024 becomes 24.
        b.Mdec_year = truncated<quint8>(date.year() - 2000);
        b.Mdec_month = quint8(date.month());
        b.Mdec_day = quint8(date.day());
    }
    for (int i = 0; i < kFieldCount; ++i) {
        // Floats lie 4 bytes apart in the image and the 16-bit values below 2. An angle of -1.5 is
        // sent as -150; beyond about 327 the 16-bit field wraps.
        b.AlAngles[i] = truncated<qint16>(roundHalfUp(double(s.f32(ParamOffset::AlAngles + 4 * i)) * 100.0));
        b.ro[i] = s.u16(ParamOffset::ro + 2 * i);
        b.ro_gps[i] = s.u16(ParamOffset::ro_gps + 2 * i);
        b.ro_tp[i] = s.u16(ParamOffset::ro_tp + 2 * i);
    }
    b.h_bar_mode = s.u8(ParamOffset::h_bar_mode);
    b.fh_HP = s.u8(ParamOffset::fh_HP);
    // Sent in tenths of the stored number: 128 gives 12.8 and goes out as 13. The byte wraps above
    // 255, so 3000 would arrive as 44.
    b.fh_LP = truncated<quint8>(roundHalfUp(s.u16(ParamOffset::fh_LP) * 0.1));
    b.baro_enabled = s.u8(ParamOffset::baro_enabled);
    const QByteArray frame = deviceFrame(reinterpret_cast<const char *>(&b), kParamBlockSize);
    sendCommandWithFrame(cmdParamLoadBlock, frame, SLOT(paramLoadBlockStep4(QByteArray)),
                                              SLOT(paramLoadBlockStep5()), &PKernel::completeParamLoadBlock);
}

// The short form carries the floats as they are, with no scaling or rounding, and the date as a
// decimal year instead of three bytes.
void PKernel::paramLoad_KRY_BlockStep3()
{
    const PParam &s = *m_settings;
    P_ParamBlockShort b;
    std::memset(&b, 0, sizeof b);
    b.f_out = s.u16(ParamOffset::f_out);
    b.t_ia = s.u16(ParamOffset::t_ia);
    b.Mdec = s.f32(ParamOffset::Mdec);
    b.Latitude = s.f32(ParamOffset::Latitude);
    b.Longitude = s.f32(ParamOffset::Longitude);
    b.Altitude = s.f32(ParamOffset::Altitude);
    b.Mdec_date = s.f32(ParamOffset::Mdec_date);
    for (int i = 0; i < kFieldCount; ++i)
        b.AlAngles[i] = s.f32(ParamOffset::AlAngles + 4 * i);
    b.W_type = s.u8(ParamOffset::W_type);
    b.Multi_Modes = s.u8(ParamOffset::Multi_Modes);
    b.Shot_detect = s.u8(ParamOffset::Shot_detect);
    const QByteArray frame = deviceFrame(reinterpret_cast<const char *>(&b), kParamBlockShortSize);
    sendCommandWithFrame(cmdParamLoadBlock, frame, SLOT(paramLoadBlockStep4(QByteArray)),
                                              SLOT(paramLoadBlockStep5()), &PKernel::completeParamLoadBlock);
}

// Serves both sub-block forms and follows paramLoadStep4: end the wait, let the device store, then
// report, even when the acknowledgement was a refusal.
void PKernel::paramLoadBlockStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    const bool ok = acknowledgedBy(package);
    resetStep();
    // The device stores the block meanwhile: the link is still this chain's.
    m_settling = true;
    waitProcessingEvents(m_timeouts.settled(kLoadSettleMs));
    m_settling = false;
    emit completeParamLoadBlock(ok);
}

void PKernel::paramLoadBlockStep5()
{
    finish(&PKernel::completeParamLoadBlock, false);
}

// --- sub-block read ---------------------------------------------------------------------------

void PKernel::paramReadBlock()
{
    takeOver();
    paramReadBlockStep1();
}

void PKernel::paramReadBlockStep1()
{
    stopThen(SLOT(paramReadBlockStep2(bool)));
}

void PKernel::paramReadBlockStep2(bool ok)
{
    afterStop(ok, SLOT(paramReadBlockStep2(bool)), SLOT(paramReadBlockStep3()), &PKernel::completeParamReadBlock);
}

void PKernel::paramReadBlockStep3()
{
    sendCommandStep(cmdParamReadBlock, SLOT(paramReadBlockStep4(QByteArray)), SLOT(paramReadBlockStep5()),
                    &PKernel::completeParamReadBlock);
}

void PKernel::paramReadBlockStep4(const QByteArray &package)
{
    // The first package ends the wait, whatever it is.
    bool ok = false;
    // The reply's size and layout both depend on this, so the flag must agree with the form the
    // device uses.
    const bool shortForm = m_settings->programType() == ptSolvane;
    // A wrong size or a damaged frame leaves ok false and the data parameters untouched.
    if (package.size() == replySize(cmdParamReadBlock, shortForm) && isValidTelvFrame(package)) {
        if (shortForm) {
            P_ParamBlockShort b;
            // The size compared above is that of the form chosen, so the copy stays within the
            // package.
            std::memcpy(&b, package.constData() + kPayloadOffset, kParamBlockShortSize);
            m_dataParams->setParamBlockShort(b);
        } else {
            P_ParamBlock b;
            std::memcpy(&b, package.constData() + kPayloadOffset, kParamBlockSize);
            m_dataParams->setParamBlock(b);
        }
        ok = true;
    }
    finish(&PKernel::completeParamReadBlock, ok);
}

// Reached when not a single package came, since the first one would have ended the chain in step
// 4.
void PKernel::paramReadBlockStep5()
{
    finish(&PKernel::completeParamReadBlock, false);
}

// --- on-board copies --------------------------------------------------------------------------

void PKernel::copyMagParameters()
{
    takeOver();
    copyMagParametersStep1();
}

void PKernel::copyMagParametersStep1()
{
    stopThen(SLOT(copyMagParametersStep2(bool)));
}

void PKernel::copyMagParametersStep2(bool ok)
{
    afterStop(ok, SLOT(copyMagParametersStep2(bool)), SLOT(copyMagParametersStep3()), &PKernel::completeCopyMagParameters);
}

void PKernel::copyMagParametersStep3()
{
    // The command carries no parameters: the copy is made on the device, and nothing in
    // m_dataParams or m_settings changes here.
    sendCommandStep(cmdCopyMagParameters, SLOT(copyMagParametersStep4(QByteArray)), SLOT(copyMagParametersStep5()),
                    &PKernel::completeCopyMagParameters);
}

void PKernel::copyMagParametersStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    // Success means that the device acknowledged the command; the copied values are not read back.
    finish(&PKernel::completeCopyMagParameters, acknowledgedBy(package));
}

void PKernel::copyMagParametersStep5()
{
    finish(&PKernel::completeCopyMagParameters, false);
}

void PKernel::copyClbParameters()
{
    takeOver();
    copyClbParametersStep1();
}

void PKernel::copyClbParametersStep1()
{
    stopThen(SLOT(copyClbParametersStep2(bool)));
}

void PKernel::copyClbParametersStep2(bool ok)
{
    afterStop(ok, SLOT(copyClbParametersStep2(bool)), SLOT(copyClbParametersStep3()), &PKernel::completeCopyClbParameters);
}

void PKernel::copyClbParametersStep3()
{
    sendCommandStep(cmdCopyClbParameters, SLOT(copyClbParametersStep4(QByteArray)), SLOT(copyClbParametersStep5()),
                    &PKernel::completeCopyClbParameters);
}

void PKernel::copyClbParametersStep4(const QByteArray &package)
{
    // Packages of another size are skipped, so data still on the line after the stop does not end
    // the wait.
    if (package.size() != kTelvAckFrameSize)
        return;
    finish(&PKernel::completeCopyClbParameters, acknowledgedBy(package));
}

void PKernel::copyClbParametersStep5()
{
    finish(&PKernel::completeCopyClbParameters, false);
}
