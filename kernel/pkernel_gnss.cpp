// GNSS receiver chains of the kernel: the list of receiver models the device can switch to,
// and the receiver's model command passed through as a text frame.
#include "kernel/pkernel.h"

#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"

// --- valid models ------------------------------------------------------------------------------

void PKernel::getNovatelGNSS_ValidModels()
{
    takeOver();
    getNovatelGNSS_ValidModelsStep1();
}

void PKernel::getNovatelGNSS_ValidModelsStep1()
{
    stopThen(SLOT(getNovatelGNSS_ValidModelsStep2(bool)));
}

void PKernel::getNovatelGNSS_ValidModelsStep2(bool ok)
{
    afterStop(ok, SLOT(getNovatelGNSS_ValidModelsStep2(bool)), SLOT(getNovatelGNSS_ValidModelsStep3()),
              &PKernel::completeGetNovatelGNSS_ValidModels);
}

void PKernel::getNovatelGNSS_ValidModelsStep3()
{
    sendCommandStep(cmdGetNovatelGNSS_ValidModels, SLOT(getNovatelGNSS_ValidModelsStep4(QByteArray)),
                    SLOT(getNovatelGNSS_ValidModelsStep5()), &PKernel::completeGetNovatelGNSS_ValidModels);
}

void PKernel::getNovatelGNSS_ValidModelsStep4(const QByteArray &package)
{
    // Only the device's own frame is the answer: a sentence or a stray package still on the
    // line would otherwise turn into a list of models made of its bytes.
    if (!isValidTelvFrame(package))
        return;
    const QString text = QString::fromLatin1(telvFramePayload(package));
    // The dialog offers each entry as a model: an empty one is no model, and a list without
    // any is no answer.
    m_gnssValidModels = text.split(QLatin1Char(','), Qt::SkipEmptyParts, Qt::CaseSensitive);
    finish(&PKernel::completeGetNovatelGNSS_ValidModels, !m_gnssValidModels.isEmpty());
}

void PKernel::getNovatelGNSS_ValidModelsStep5()
{
    finish(&PKernel::completeGetNovatelGNSS_ValidModels, false);
}

// --- model -------------------------------------------------------------------------------------

void PKernel::setNovatelGNSS_Model(const QString &model)
{
    takeOver();
    m_gnssTextCommand = QStringLiteral("model ") + model;
    setNovatelGNSS_ModelStep1();
}

void PKernel::setNovatelGNSS_ModelStep1()
{
    stopThen(SLOT(setNovatelGNSS_ModelStep2(bool)));
}

void PKernel::setNovatelGNSS_ModelStep2(bool ok)
{
    afterStop(ok, SLOT(setNovatelGNSS_ModelStep2(bool)), SLOT(setNovatelGNSS_ModelStep3()),
              &PKernel::completeSetNovatelGNSS_Model);
}

void PKernel::setNovatelGNSS_ModelStep3()
{
    const QByteArray frame = buildTelvFrame(m_gnssTextCommand.toLatin1());
    if (frame.isEmpty()) {
        finish(&PKernel::completeSetNovatelGNSS_Model, false);
        return;
    }
    sendWithTimeout(cmdNovatelGNSS_Text, frame, replyTimeout(cmdNovatelGNSS_Text),
                    SLOT(setNovatelGNSS_ModelStep4(QByteArray)), SLOT(setNovatelGNSS_ModelStep5()),
                    &PKernel::completeSetNovatelGNSS_Model);
}

void PKernel::setNovatelGNSS_ModelStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    finish(&PKernel::completeSetNovatelGNSS_Model, acknowledgedBy(package));
}

void PKernel::setNovatelGNSS_ModelStep5()
{
    finish(&PKernel::completeSetNovatelGNSS_Model, false);
}
