#include "kernel/ptss1andhehdtdatachecker.h"

#include "kernel/sentencetests.h"

namespace {

constexpr int kTss1Size = 27;
constexpr int kHehdtSize = 20;
constexpr int kPairWaitMs = 300;

} // namespace

PTSS1AndHEHDTDataChecker::PTSS1AndHEHDTDataChecker(QObject *parent)
    : QObject(parent), m_timer(this)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PTSS1AndHEHDTDataChecker::tss1IdentifierTimerTimeout);
}

void PTSS1AndHEHDTDataChecker::reset()
{
    m_state = 0;
}

bool PTSS1AndHEHDTDataChecker::identify(const QByteArray &package, P_OutputDataFormat &format)
{
    const int size = int(package.size());
    if (m_state == 0) {
        if (size == kTss1Size && isSentence(package, ":", "\r\n")) {
            m_timer.start(kPairWaitMs);
            m_state = 1;
        }
        return false;
    }
    m_state = 0;
    if (size == kHehdtSize) {
        m_timer.stop();
        if (!isValidNmeaSentence(package, "$HEHDT"))
            return false;
        format = odfTSS1_HEHDT;
        emit identifyAutoStartODF(format);
        return true;
    }
    if (size == kTss1Size) {
        m_timer.stop();
        if (!isSentence(package, ":", "\r\n"))
            return false;
        format = odfTSS1;
        emit identifyAutoStartODF(format);
        return true;
    }
    // Any other package: the timer keeps running and will tell 19.
    return false;
}

bool PTSS1AndHEHDTDataChecker::collectPair(const QByteArray &package)
{
    if (m_state == 0) {
        if (isSentence(package, ":", "\r\n")) {
            tss1Sentence = package;
            m_state = 1;
        }
        return false;
    }
    // The package after a first half is always taken as the second half: a second TSS1 line
    // fails as $HEHDT and does not start a new pair.
    m_state = 0;
    if (!isValidNmeaSentence(package, "$HEHDT"))
        return false;
    hehdtSentence = package;
    return true;
}

void PTSS1AndHEHDTDataChecker::tss1IdentifierTimerTimeout()
{
    emit identifyAutoStartODF(odfTSS1);
}
