#ifndef PCOMMANDTIMEOUTS_H
#define PCOMMANDTIMEOUTS_H

// Reply time-outs of the device kernel: a parameter block travels slower on a slow line.
class PCommandTimeouts
{
public:
    PCommandTimeouts();
    void setBaudRate(int baud);

    int paramTimeout;      // ms, parameter block read and load
    int baudChangeTimeout; // ms, acknowledgement of a baud-rate change
};

#endif
