#pragma once

// Lets every N-th sample of a fast stream through to a plot.
class DataThinning
{
public:
    explicit DataThinning(bool enabled = false, int period = 1);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setPeriod(int period) { m_period = period; }
    bool isEnabled() const { return m_enabled; }
    int period() const { return m_period; }
    void reset();
    // Counts one sample; true when it is to be drawn.
    bool pass();

private:
    bool m_enabled;
    int m_period;
    int m_counter = 0;
};
