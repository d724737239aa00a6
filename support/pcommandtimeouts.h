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

    int paramTimeout;      // ms, parameter block read and load
    int baudChangeTimeout; // ms, acknowledgement of a baud-rate change
    // ms, the longest any reply is waited for, whatever its command and the line rate (0: no
    // bound). It outlives the rate: a caller that sets it keeps it over every link it opens.
    int replyBound;
};

#endif
