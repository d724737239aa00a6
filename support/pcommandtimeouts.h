#ifndef PCOMMANDTIMEOUTS_H
#define PCOMMANDTIMEOUTS_H

// Reply time-outs of the device kernel: a parameter block travels slower on a slow line.
class PCommandTimeouts
{
public:
    PCommandTimeouts();
    void setBaudRate(int baud);
    // A reply wait of ms, cut to the bound when one is set.
    int bounded(int ms) const;
    // A settling pause of ms, cut to the settle bound when one is set.
    int settled(int ms) const { return cut(ms, settleBound); }
    // ms cut to bound; a bound of 0 or less cuts nothing.
    static int cut(int ms, int bound) { return bound > 0 && ms > bound ? bound : ms; }

    int paramTimeout;      // ms, parameter block read and load
    int baudChangeTimeout; // ms, acknowledgement of a baud-rate change
    // ms, the longest any reply is waited for, whatever its command and the line rate (0: no
    // bound). It outlives the rate: a caller that sets it keeps it over every link it opens.
    int replyBound;
    // ms, the longest any settling pause lasts: the device's pause after it stored a block, its
    // pause before a run's start command and a serial port's pause around its opening and
    // closing (0: each its own). Kept like replyBound.
    int settleBound;
};

#endif
