#ifndef UDD_VARIABLE_H
#define UDD_VARIABLE_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtEndian>
#include <QtCore/QtGlobal>

struct P_Data;

// One item of a user-defined-data packet. The classes of the items derive from it (namespace
// UDD_Variables); they decode their bytes into the record when they are made. A plain item
// stands for an id without a class of its own: it writes nothing and shows "Reserved" and "0".
class UDD_Variable
{
public:
    UDD_Variable(P_Data *record, int id, const QByteArray &bytes);
    virtual ~UDD_Variable();

    UDD_Variable(const UDD_Variable &) = delete;
    UDD_Variable &operator=(const UDD_Variable &) = delete;

    virtual void decode(const QByteArray &bytes);
    // The item's bytes replaced by size bytes of data, as many as it holds, and decoded as
    // the item's constructor decodes them: the same item serves the next packet of its layout.
    void decodeAgain(const char *data, int size);
    virtual QString nameText() const;
    virtual QString valueText() const;
    virtual QString idText() const;
    virtual void store();

    quint8 id() const { return quint8(m_id & 0xFF); }
    const QByteArray &bytes() const { return m_bytes; }
    P_Data *record() const { return m_record; }

protected:
    // The packet size of this item's id: an item decodes only bytes of exactly this length.
    int expectedSize() const;
    bool hasExpectedSize(const QByteArray &bytes) const { return bytes.size() == expectedSize(); }

    // A text right-aligned in a column of the given width, blank filled.
    static QString column(const QString &text, int width = 20);
    // A double in fixed notation with the given decimals, right-aligned in the width.
    static QString column(double value, int decimals, int width = 20);
    // An integer in the given base, right-aligned in the width.
    static QString integerColumn(qint64 value, int width = 20, int base = 10);

    // Little-endian fields of an item; a field outside the bytes reads as 0. Inline: every
    // field of every record of a recording is read through them.
    static quint8 readU8(const QByteArray &b, int offset) { return fits(b, offset, 1) ? quint8(b.at(offset)) : 0; }
    static qint8 readI8(const QByteArray &b, int offset) { return qint8(readU8(b, offset)); }
    static quint16 readU16(const QByteArray &b, int offset) { return readLittle<quint16>(b, offset); }
    static qint16 readI16(const QByteArray &b, int offset) { return readLittle<qint16>(b, offset); }
    static quint32 readU32(const QByteArray &b, int offset) { return readLittle<quint32>(b, offset); }
    static qint32 readI32(const QByteArray &b, int offset) { return readLittle<qint32>(b, offset); }
    static quint64 readU64(const QByteArray &b, int offset) { return readLittle<quint64>(b, offset); }
    static qint64 readI64(const QByteArray &b, int offset) { return readLittle<qint64>(b, offset); }
    static float readFloat(const QByteArray &b, int offset);
    static double readDouble(const QByteArray &b, int offset);

    P_Data *m_record;
    int m_id;
    QByteArray m_bytes;

private:
    // A field that does not lie wholly inside the bytes reads as 0, so an item class with a
    // wrong offset shows a wrong value instead of reading past the packet.
    static bool fits(const QByteArray &b, int offset, int size) { return offset >= 0 && offset <= b.size() - size; }
    template <typename T>
    static T readLittle(const QByteArray &b, int offset)
    {
        return fits(b, offset, int(sizeof(T))) ? qFromLittleEndian<T>(b.constData() + offset) : T(0);
    }
};

#endif // UDD_VARIABLE_H
