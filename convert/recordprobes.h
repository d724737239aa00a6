#ifndef RECORDPROBES_H
#define RECORDPROBES_H

class QIODevice;

// Tests of the records at a device's position that tell formats sharing a parameter code
// apart. Each reads two records and leaves the position where it was; a short read is false.
bool probe20ByteRecords(QIODevice &device);
bool probe84ByteRecords(QIODevice &device);
bool probeMRU_Normal_0E_Records(QIODevice &device);

#endif // RECORDPROBES_H
