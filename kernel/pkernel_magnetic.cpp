// Magnetic calibration chains of the kernel: clearing the field calibration, clearing the
// external sensor's axes alignment, and writing and reading the geomagnetic coefficients.
#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"
#include "params/pparam.h"

#include <QDebug>
#include <QDateTime>
#include <QFileInfo>

#include <cstring>

namespace {

// External_AlAngles: three floats of the block.
constexpr int kExternalAlAnglesOffset = 994;
constexpr int kExternalAlAnglesSize = 12;
constexpr int kCommunicationModeOffset = 1253;
constexpr int kFieldClbAckTimeoutMs = 1000;

// The device names itself: its name goes into a file name only with the characters that
// cannot lead out of the data folder or break the name replaced.
QString fileNamePart(const QString &name)
{
    QString part = name;
    for (QChar &c : part)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        part.fill(QLatin1Char('_'));
    return part;
}

} // namespace

// --- field calibration -------------------------------------------------------------------------

void PKernel::clearMagFieldClb()
{
    takeOver();
    clearMagFieldClbStep1();
}

void PKernel::clearMagFieldClbStep1()
{
    stopThen(SLOT(clearMagFieldClbStep2(bool)));
}

void PKernel::clearMagFieldClbStep2(bool ok)
{
    afterStop(ok, SLOT(clearMagFieldClbStep2(bool)), SLOT(clearMagFieldClbStep3()),
              &PKernel::completeClearMagFieldClb);
}

void PKernel::clearMagFieldClbStep3()
{
    m_clearingFileName.clear();
    sendWithTimeout(cmdClearMagFieldClb, QByteArray(), kFieldClbAckTimeoutMs, SLOT(clearMagFieldClbStep4(QByteArray)),
                    SLOT(clearMagFieldClbStep5()), &PKernel::completeClearMagFieldClb);
}

void PKernel::clearMagFieldClbStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    resetStep();
    if (!acknowledgedBy(package)) {
        emit completeClearMagFieldClb(false);
        return;
    }
    armStep(100, SLOT(clearMagFieldClbStep6()));
}

void PKernel::clearMagFieldClbStep5()
{
    finish(&PKernel::completeClearMagFieldClb, false);
}

void PKernel::clearMagFieldClbStep6()
{
    stopStep();
    connectPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(clearMagFieldClbStep7(bool)));
    paramReadStep1();
}

void PKernel::clearMagFieldClbStep7(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(clearMagFieldClbStep7(bool)));
    resetStep();
    if (ok && m_settings->u8(ParamOffset::allowDataSaving) != 0)
        m_clearingFileName = saveClearingFile();
    emit completeClearMagFieldClb(ok);
}

QString PKernel::saveClearingFile()
{
    const QString stem = QStringLiteral("%1%2_MagField_%3_CLEAR")
                             .arg(PData::getDefaultDataFolder(), fileNamePart(m_dataParams->deviceName()),
                                  QDateTime::currentDateTime().toString(QStringLiteral("hhmmss")));
    // The name holds only the time of day: a clearing on another day at the same second must
    // not replace the file an earlier one left.
    QString name = stem + QStringLiteral(".prm");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1-%2.prm").arg(stem).arg(n);
    QString error;
    if (!m_dataParams->save(name, &error)) {
        const QString line = QStringLiteral("PKernel::clearMagFieldClb: cannot save %1: %2").arg(name, error);
        qWarning().noquote() << line;
        writeDebugLog(line);
        return QString();
    }
    return name;
}

// --- axes alignment ----------------------------------------------------------------------------

void PKernel::clearMagAxesAlignmentClb()
{
    takeOver();
    clearMagAxesAlignmentClbStep1();
}

void PKernel::clearMagAxesAlignmentClbStep1()
{
    connectPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(clearMagAxesAlignmentClbStep2(bool)));
    paramReadStep1();
}

void PKernel::clearMagAxesAlignmentClbStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(clearMagAxesAlignmentClbStep2(bool)));
    resetStep();
    if (!ok) {
        emit completeClearMagAxesAlignmentClb(false);
        return;
    }
    clearMagAxesAlignmentClbStep3();
}

void PKernel::clearMagAxesAlignmentClbStep3()
{
    // The zeroed angles go to the device in a copy; the data parameters show them only once
    // the device took the block, so a failed load leaves them telling what the device has.
    m_paramLoadBuffer = m_dataParams->deviceBlock();
    std::memset(m_paramLoadBuffer.bytes + kExternalAlAnglesOffset, 0, kExternalAlAnglesSize);
    m_paramLoadBuffer.bytes[kCommunicationModeOffset] = m_settings->u8(ParamOffset::useTcp);
    connectPrerequisite(SIGNAL(completeParamLoad(bool)), SLOT(clearMagAxesAlignmentClbStep4(bool)));
    paramLoadStep1();
}

void PKernel::clearMagAxesAlignmentClbStep4(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamLoad(bool)), SLOT(clearMagAxesAlignmentClbStep4(bool)));
    resetStep();
    if (ok)
        m_dataParams->setBytes(kExternalAlAnglesOffset, QByteArray(kExternalAlAnglesSize, '\0'));
    emit completeClearMagAxesAlignmentClb(ok);
}

// --- geomagnetic coefficients ------------------------------------------------------------------

void PKernel::writeWmmCoeffs(const QByteArray &image)
{
    takeOver();
    m_wmmWriteImage = image;
    writeWmmCoeffsStep1();
}

void PKernel::writeWmmCoeffsStep1()
{
    stopThen(SLOT(writeWmmCoeffsStep2(bool)));
}

void PKernel::writeWmmCoeffsStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(writeWmmCoeffsStep2(bool)), &PKernel::completeWriteWmmCoeffs))
        writeWmmCoeffsStep3();
}

void PKernel::writeWmmCoeffsStep3()
{
    const QByteArray frame = buildTelvFrame(m_wmmWriteImage);
    if (frame.isEmpty()) {
        // An image too long for one frame cannot be sent.
        finish(&PKernel::completeWriteWmmCoeffs, false);
        return;
    }
    sendWithTimeout(cmdWriteWmmCoeffs, frame, replyTimeout(cmdWriteWmmCoeffs), SLOT(writeWmmCoeffsStep4(QByteArray)),
                    SLOT(writeWmmCoeffsStep5()), &PKernel::completeWriteWmmCoeffs);
}

void PKernel::writeWmmCoeffsStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    finish(&PKernel::completeWriteWmmCoeffs, acknowledgedBy(package));
}

void PKernel::writeWmmCoeffsStep5()
{
    finish(&PKernel::completeWriteWmmCoeffs, false);
}

void PKernel::readWmmCoeffs()
{
    takeOver();
    readWmmCoeffsStep1();
}

void PKernel::readWmmCoeffsStep1()
{
    stopThen(SLOT(readWmmCoeffsStep2(bool)));
}

void PKernel::readWmmCoeffsStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(readWmmCoeffsStep2(bool)), &PKernel::completeReadWmmCoeffs))
        readWmmCoeffsStep3();
}

void PKernel::readWmmCoeffsStep3()
{
    sendWithTimeout(cmdReadWmmCoeffs, QByteArray(), replyTimeout(cmdReadWmmCoeffs),
                    SLOT(readWmmCoeffsStep4(QByteArray)), SLOT(readWmmCoeffsStep5()), &PKernel::completeReadWmmCoeffs);
}

void PKernel::readWmmCoeffsStep4(const QByteArray &package)
{
    // Only the device's frame carries the image; anything else still on the line is skipped.
    if (!isValidTelvFrame(package))
        return;
    m_wmmReadImage = telvFramePayload(package);
    finish(&PKernel::completeReadWmmCoeffs, true);
}

void PKernel::readWmmCoeffsStep5()
{
    qDebug() << "PKernel::readWmmCoeffsStep5()";
    finish(&PKernel::completeReadWmmCoeffs, false);
}
