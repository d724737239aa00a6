#ifndef VAPKDECODER_H
#define VAPKDECODER_H

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

class QIODevice;
class VapkItemList;
struct P_Data;

// Decodes VAPK packets into one record. The payload holds the items the code selects, back
// to back in the order gyro, accelerometer, status word, temperature; a recorded record is
// the code byte followed by the payload.
class VapkDecoder
{
public:
    // The program type is kept for callers that build decoders per edition; the items of a
    // VAPK packet do not depend on it.
    explicit VapkDecoder(P_Data *record, quint8 programType = 0);

    // The payload bytes the items of a code take; the code range is not tested.
    static int itemBytes(quint8 code);

    // A code of 0xA4 to 0xAF and a payload of at least its item bytes (more is ignored).
    bool accepts(quint8 code, const QByteArray &payload);
    // A new list (the caller owns it), or null when the packet is not accepted; then nothing
    // was written into the record.
    VapkItemList *decode(quint8 code, const QByteArray &payload);

    // 1 + the item bytes of the code; 0 when not valid.
    int recordLength() const;
    // Learns the code from the record at the device's position by decoding it on trial (which
    // writes its values into the record) and leaves the device where it was.
    bool readHeader(QIODevice &device);
    bool readHeader(QIODevice *device);

    QVector<int> itemKinds() const { return m_itemKinds; }
    bool isValid() const { return m_valid; }
    quint8 code() const { return m_code; }
    quint8 programType() const { return m_programType; }

private:
    P_Data *m_record;
    quint8 m_programType;
    bool m_valid = false;
    quint8 m_code = 0;
    QVector<int> m_itemKinds;
};

#endif // VAPKDECODER_H
