#ifndef RECORDPROBES_H
#define RECORDPROBES_H

#include <QtCore/QtGlobal>

class QIODevice;

// Tests of the records at a device's position that tell formats sharing a parameter code
// apart. Each reads two records and leaves the position where it was; a short read is false.
bool probe20ByteRecords(QIODevice &device);
bool probe84ByteRecords(QIODevice &device);
bool probeMRU_Normal_0E_Records(QIODevice &device);

// The format a record file's records are in, for the format code of its parameter file, told
// from the records at the device's position (just after the alignment record): 70 holding
// Seatex PR records is 75, 71 not holding Seatex 010 records is 76, 69 holding VAPK packets
// rather than MRU Normal 0E records is 74. Any other code is returned as it is. The position
// is left where it was.
int recordedFormat(QIODevice &device, int format, quint8 programType);

// One record of a format as a record file stores it: its size and the decoding slot of PData
// that takes it. Size 0: the format has no fixed record (none at all, or the user-defined
// and VAPK records, which each carry their own layout).
struct RecordFileLayout
{
    int size = 0;
    const char *slot = nullptr;
};
RecordFileLayout recordFileLayout(int format);

#endif // RECORDPROBES_H
