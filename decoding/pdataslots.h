#ifndef PDATASLOTS_H
#define PDATASLOTS_H

class PData;

// A decoding slot as the dispatch sees it: its name in the output data format table and a
// call that decodes one payload (already checked against the format's record size) into
// the PData. Each group of formats keeps its own table in its own source file.
struct PDataSlot
{
    const char *name;
    void (*decode)(PData &data, const char *payload, int size);
};

struct PDataSlotTable
{
    const PDataSlot *entries;
    int count;
};

// Status words, slow data, raw-code calibration, AHRS and IMU payloads, IMU ADC data,
// user-defined data, other makers' formats.
PDataSlotTable sensorSlotTable();
// Navigation, wave and outside-device payloads, text sentences and VAPK.
PDataSlotTable navigationSlotTable();

#endif // PDATASLOTS_H
