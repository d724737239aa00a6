#include "kernel/pkernelrawdatareader.h"

#include "kernel/sentencetests.h"

#include "decoding/pdata.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/paramfields.h"
#include "params/pparam.h"

PKernelRawDataReader::PKernelRawDataReader(QObject *parent)
    : PKernel(parent)
{
    commandsReader()->useAllParsers();
    commandsReader()->setSynchronisation(true);
    connect(commandsReader(), &PCommandsDataReader::selectedNextPackage, this, &PKernelRawDataReader::readPackages);
}

void PKernelRawDataReader::readPackages(const QByteArray &package)
{
    // Once the run has ended (the record limit), the rest of the log is not routed: each
    // package would only send the stop again.
    if (data()->currentData.runFlag != 0)
        m_sawRun = true;
    else if (m_state == Routing && m_sawRun)
        return;
    if (m_state == AwaitingAck) {
        if (package.size() == kTelvAckFrameSize && isValidTelvFrame(package)) {
            m_state = AwaitingReport;
            return;
        }
        m_state = AwaitingReport;
    }
    if (m_state == AwaitingReport) {
        int kind = 0;
        if (identifyBegsetPackage(package, kind)) {
            dataParams()->setU8(ParamOffset::InitAlign_block_type, quint8(kind));
            data()->curParamChanged();
            runVistrelStep8(package);
            m_state = AwaitingFormat;
            return;
        }
        data()->currentData.begsetReceived = 1;
        m_state = AwaitingFormat;
    }
    if (m_state == AwaitingFormat) {
        P_OutputDataFormat format = P_OutputDataFormat(0);
        if (!identifyTxtOutputDataFormat(package, format) && !identifyBinOutputDataFormat(package, format)) {
            m_previous = package;
            return;
        }
        m_format = format;
        dataParams()->setU8(ParamOffset::outputDataFormat, quint8(format));
        // The routing takes VAPK frames of the configured packet code only; in a log that
        // code is the one the packets carry, whatever the settings this kernel started with.
        if (format == odfVAPK) {
            const quint8 code = quint8(package.at(3));
            settings()->setU8(ParamOffset::vapkPacketCode, code);
            dataParams()->setU8(ParamOffset::vapkPacketCode, code);
        }
        m_state = Routing;
        // TSS1 and TSS1+HEHDT are only known at their second package; the first TSS1 sentence
        // that started the test is the run's first record and would be lost without this.
        if ((format == odfTSS1 || format == odfTSS1_HEHDT) && isSentence(m_previous, ":", "\r\n"))
            runVistrelStep8(m_previous);
        m_previous.clear();
    }
    runVistrelStep8(package);
}
