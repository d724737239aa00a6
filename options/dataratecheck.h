#ifndef DATARATECHECK_H
#define DATARATECHECK_H

// The output data rate check made when the devices options dialog is accepted. The rate is
// the device's data rate in Hz, the maximum what COM1 can carry of the current output format
// at the chosen speed, the base the largest rate the algorithm allows (200, or 2000 for the
// IMU algorithm). With a fixed data rate only divisors of the base are accepted.
struct DataRateCheck
{
    enum Outcome {
        Accept,      // nothing to change
        Unsupported, // fixed rate not a divisor of the base: rate is the divisor to take
        Exceeds      // above the maximum: ask whether to take the maximum
    };
    Outcome outcome = Accept;
    int rate = 0;    // Unsupported: the divisor; Exceeds: the maximum; Accept: the rate as given

    // All quantities are unsigned 16-bit, as the device holds them.
    static DataRateCheck check(int rate, int maximum, int base, bool fixedRate);
    // The rate the check would leave without asking: the divisor, else min(rate, maximum).
    static int effectiveRate(int rate, int maximum, int base, bool fixedRate);
};

#endif
