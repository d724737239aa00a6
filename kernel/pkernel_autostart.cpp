// Auto-start detection: a device that streams by itself is listened to, its output data format
// identified from its packages, and the stream joined as a running data-output run.
#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "kernel/pseatexcombineddatachecker.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "link/communicationdevice.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/podfavailability.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <QDateTime>
#include <QTimer>

namespace {

constexpr int kListenMs = 3000;
// Start value of the last identified format, meaning none so far.
constexpr int kNoFormat = 255;
constexpr int kSearchStartMs = 100;
constexpr int kSearchNextMs = 10;

} // namespace

// State of an earlier detection is cleared first, so its checkers, repeat count and frame
// identifier cannot influence this one. The outcome comes through completeAutoStart, which the
// baud-rate search also uses to move to its next try.
void PKernel::autoStart()
{
    m_tss1Checker->reset();
    m_seatexChecker->reset();
    m_repeatCounter = 0;
    m_lastIdentifiedFormat = kNoFormat;
    m_identifiedFrameIdentifier = -1;
    autoStartStep1();
}

void PKernel::autoStartStep1()
{
    if (!openLink()) {
        emit completeAutoStart(false);
        return;
    }
    resetStep();
    m_reader->reset();
    // The format is still unknown, so the reader may not be limited to one kind of package.
    m_reader->useAllParsers();
    connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData);
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this,
            SLOT(resolveAutoStartOutputDataFormat(QByteArray)));
    // Every identification meets in this one signal: the kernel emits it itself, and the two
    // checkers' signals are chained into it below. The first one to arrive ends the listening.
    connect(this, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
            SLOT(autoStartStep2(P_OutputDataFormat)), Qt::UniqueConnection);
    connect(m_tss1Checker, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
            SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), Qt::UniqueConnection);
    connect(m_seatexChecker, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
            SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), Qt::UniqueConnection);
    armStep(PCommandTimeouts::cut(kListenMs, m_listenBound), SLOT(autoStartStep4()));
}

void PKernel::resolveAutoStartOutputDataFormat(const QByteArray &package)
{
    // Text is tried first; a package recognised as text never reaches the binary check, even when
    // its report is left to a checker.
    if (!resolveAutoStartFormatForTxtData(package))
        resolveAutoStartFormatForBinData(package);
}

bool PKernel::resolveAutoStartFormatForTxtData(const QByteArray &package)
{
    P_OutputDataFormat format = P_OutputDataFormat(0);
    if (!identifyTxtOutputDataFormat(package, format))
        return false;
    // The checker of the TSS1 formats reports through its own signal.
    if (format != odfTSS1 && format != odfTSS1_HEHDT) {
        // Both lines must precede the emit: it runs steps 2 and 3 before returning, and step 3
        // reads the settings and the frame identifier.
        applyIdentifiedHssRes();
        m_identifiedFrameIdentifier = -1;
        emit identifyAutoStartODF(format);
    }
    return true;
}

void PKernel::resolveAutoStartFormatForBinData(const QByteArray &package)
{
    P_OutputDataFormat format = P_OutputDataFormat(0);
    const bool byIdentifier = identifyBinOutputDataFormat(package, format);
    if (!byIdentifier && !identifyPreviousBinOutputDataFormat(package, format))
        return;
    // Told by its size alone: the run takes the frames that carry this device's identifier.
    m_identifiedFrameIdentifier = byIdentifier ? -1 : int(quint8(package.at(3)));
    if (!POdfAvailability(m_settings).isAvailable(quint8(format))) {
        // A format the operator could not choose is not reported, and what its package told
        // of the high-resolution mode is not taken either.
        m_identifiedHssRes = -1;
        return;
    }
    // Unlike text, a binary match is not reported at once; it must first pass the repeat count.
    if (countRepeatedFormat(int(format))) {
        applyIdentifiedHssRes();
        emit identifyAutoStartODF(format);
    }
    // The value belongs to this package alone and must not carry over to the next one.
    m_identifiedHssRes = -1;
}

void PKernel::autoStartStep2(P_OutputDataFormat format)
{
    // Ends the listening time-out, which would otherwise still report failure through step 4 after
    // the format was found.
    stopStep();
    autoStartStep3(true, format);
}

void PKernel::autoStartStep4()
{
    autoStartStep3(false, P_OutputDataFormat(0));
}

// Common end of both outcomes. The detection connections go first, or packages of the joined run
// would go on being identified and could start it again.
void PKernel::autoStartStep3(bool ok, P_OutputDataFormat format)
{
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this,
               SLOT(resolveAutoStartOutputDataFormat(QByteArray)));
    disconnect(this, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
               SLOT(autoStartStep2(P_OutputDataFormat)));
    disconnect(m_tss1Checker, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
               SIGNAL(identifyAutoStartODF(P_OutputDataFormat)));
    disconnect(m_seatexChecker, SIGNAL(identifyAutoStartODF(P_OutputDataFormat)), this,
               SIGNAL(identifyAutoStartODF(P_OutputDataFormat)));
    if (!ok) {
        resetStep();
        // The link stays open for the detection's caller to close (a search's next try opens
        // it again at its own rate); it holds it no longer meanwhile.
        if (!m_autoStartSearching)
            releaseLink();
        emit completeAutoStart(false);
        return;
    }
    m_data->resetData();
    m_data->currentData.runFlag = 1;
    m_tss1Checker->reset();
    m_seatexChecker->reset();
    m_data->currentData.autoStartFlag = 1;
    m_data->currentData.begsetReceived = 1;
    // -1 unless the format was told by size alone; then it is the identifier byte of the
    // identifying package.
    m_runFrameIdentifier = m_identifiedFrameIdentifier;

    m_settings->setU8(ParamOffset::outputMode, 0);
    m_settings->setU8(ParamOffset::outputDataFormat, quint8(format));
    m_settings->setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));

    // Taken after the three writes above, so the run's parameters carry the identified format. The
    // scales are updated only after that.
    m_dataParams->image = m_settings->image;
    m_data->curParamChanged();
    m_dataParams->setDeviceBlock(m_dataParams->deviceBlock());
    m_dataParams->updateDataScales();

    // From here packages take the data step of the ordinary run. It is attached once the
    // parameters are ready, so no package is decoded with the old ones.
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runVistrelStep8(QByteArray)),
            Qt::UniqueConnection);
    // Skip counting starts afresh, leaving out what was passed over while the format was being
    // sought.
    m_data->currentData.skippedBytes = 0;
    m_getSkips = false;
    m_reader->resetSkipCount();
    if (PBegset *report = m_data->begset())
        report->setHeading(m_data->currentData.heading);
    watchRun(true);
    emit completeAutoStart(true);
}

// --- auto-start baud-rate search -------------------------------------------------------------

void PKernel::runCheckAutoStartBaudRate()
{
    // Marks the try at the configured rate; the first failure clears it and moves the search to
    // the start of the range.
    m_autoStartBaudSearch = true;
    m_autoStartSearching = true;
    m_autoStartSearchFrom = m_settings->u8(ParamOffset::portBaudCode);
    m_autoStartAttempt = 0;
    connectPrerequisite(SIGNAL(completeAutoStart(bool)), SLOT(runCheckAutoStartBaudRateStep2(bool)));
    QTimer::singleShot(kSearchStartMs, this, SLOT(runCheckAutoStartBaudRateStep1()));
}

void PKernel::runCheckAutoStartBaudRateStep1()
{
    // A search given up meanwhile tries nothing more.
    if (!m_autoStartSearching)
        return;
    // The configured rate, then every rate of the range.
    const int attempts = 2 + m_settings->lastSearchBaudCode() - m_settings->firstSearchBaudCode();
    // With codes 3 to 7 the total is 2 + 7 - 3 = 6: five rates of the range and the configured
    // one, which is tried again if it lies inside.
    emit autoStartBaudRateTry(++m_autoStartAttempt, attempts);
    autoStart();
}

// A link that does not open and a silent listening time both arrive here as false, so either moves
// the search on. On success the rate of the current try stays in the settings.
void PKernel::runCheckAutoStartBaudRateStep2(bool ok)
{
    resetStep();
    if (ok) {
        m_autoStartSearching = false;
        dropPrerequisite(SIGNAL(completeAutoStart(bool)), SLOT(runCheckAutoStartBaudRateStep2(bool)));
        emit completeAutoStartBaudRateCheck(true);
        return;
    }
    // Example with range 3 to 7 and configured code 5: 5 fails, then 3, 4, 5, 6 and 7 are tried.
    // When 7 fails, the default rate is set and the search reports failure.
    const int code = m_settings->u8(ParamOffset::portBaudCode);
    if (m_autoStartBaudSearch) {
        m_autoStartBaudSearch = false;
        m_settings->setU8(ParamOffset::portBaudCode, quint8(m_settings->firstSearchBaudCode()));
    } else if (code == m_settings->lastSearchBaudCode()) {
        m_settings->setDefaultPortBaudCode();
        m_autoStartSearching = false;
        // Step 3 of the detection keeps the link held while a search is going, so the search
        // itself releases it at its end.
        releaseLink();
        dropPrerequisite(SIGNAL(completeAutoStart(bool)), SLOT(runCheckAutoStartBaudRateStep2(bool)));
        emit completeAutoStartBaudRateCheck(false);
        return;
    } else {
        m_settings->setU8(ParamOffset::portBaudCode, quint8(code + 1));
    }
    // This one-shot does not run on the step timer and cannot be stopped by it; the flag test at
    // the start of step 1 makes a late shot harmless.
    QTimer::singleShot(kSearchNextMs, this, SLOT(runCheckAutoStartBaudRateStep1()));
}

void PKernel::endAutoStartBaudRateSearch()
{
    if (!m_autoStartSearching)
        return;
    // The flag and the rate are put back before the device is closed. Without a search going, the
    // device is left alone.
    giveUpAutoStartBaudRateSearch();
    closeDevice();
}

void PKernel::giveUpAutoStartBaudRateSearch()
{
    // Without this test, a call after a successful search would replace the rate it found with the
    // one it started from.
    if (!m_autoStartSearching)
        return;
    m_autoStartSearching = false;
    m_autoStartBaudSearch = false;
    // The rate of a try is a moment of the search, not the operator's setting.
    m_settings->setU8(ParamOffset::portBaudCode, m_autoStartSearchFrom);
}
