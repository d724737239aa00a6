// Plot sample thinning.
#include "fieldtests/datathinning.h"

DataThinning::DataThinning(bool enabled, int period)
    : m_enabled(enabled), m_period(period)
{
}

void DataThinning::reset()
{
    m_enabled = false;
    m_period = 1;
    m_counter = 0;
}

bool DataThinning::pass()
{
    // A disabled counter stands still, so enabling it again continues where it was.
    if (!m_enabled)
        return true;
    if (++m_counter < m_period)
        return false;
    m_counter = 0;
    return true;
}
