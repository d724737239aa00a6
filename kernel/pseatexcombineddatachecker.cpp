/*
 * Matches packages one at a time against six NMEA sentences in a fixed order, storing each match
 * and returning true at the sixth.
 */
#include "kernel/pseatexcombineddatachecker.h"

#include "kernel/sentencetests.h"

namespace {

const char *const kSequence[6] = {"$PSXN", "$GPHDT", "$GPHDM", "$GPVTG", "$GPVBW", "$GPVHW"};

} // namespace

PSeatexCombinedDataChecker::PSeatexCombinedDataChecker(QObject *parent)
    : QObject(parent)
{
}

void PSeatexCombinedDataChecker::reset()
{
    m_state = 0;
}

bool PSeatexCombinedDataChecker::checkSequence(const QByteArray &package)
{
    if (m_state < 0 || m_state > 5)
        m_state = 0;
    if (!isValidNmeaSentence(package, kSequence[m_state])) {
        // The failing package is not tried again as $PSXN; the search restarts with the next one.
        m_state = 0;
        return false;
    }
    sentences[m_state] = package;
    if (m_state == 5) {
        m_state = 0;
        return true;
    }
    ++m_state;
    return false;
}
