#ifndef PBEGSET_H
#define PBEGSET_H

#include "params/p_begset.h"

#include <QByteArray>
#include <QStringList>

class QIODevice;

// The basic initial-alignment report: takes the device's report package, keeps its values as a
// P_Begset, writes and reads them as the first record of a record file, and gives the texts of
// reports and converted files.
class PBegset
{
public:
    PBegset();
    virtual ~PBegset();

    // Takes a report package of packageSize() bytes in a valid device frame. A package of
    // another size, frame or checksum is refused and leaves the object as it was.
    virtual bool parsePackage(const QByteArray &package);
    // The file form, in one write, then a flush when the device is a file. A failed write
    // shows only in the file.
    virtual void write(QIODevice *file) const;
    // True, with the record taken, only when the whole file form arrived.
    virtual bool read(QIODevice *file);
    virtual QStringList alignmentText() const;
    virtual QStringList reportLines() const;
    virtual QStringList summaryLines() const;
    virtual QStringList extensionLines() const;
    virtual int recordSize() const { return kBegsetPayloadSize; }
    virtual int packageSize() const { return kBegsetPayloadSize + 8; }
    virtual bool isExtended() const { return false; }

    // Fills the record from a 50-byte payload: every value rounded to 0.001, halves upward.
    void update(const char *payload);
    void setHeading(double degrees);

    quint16 identifier = 0;  // byte 3 of the last package taken; when not 0, the data rate
    P_Begset record{};

protected:
    // Size and device frame of a report package.
    bool isReportPackage(const QByteArray &package) const;
    static bool readExactly(QIODevice *file, char *buffer, int size);
    static void flushFile(QIODevice *file);
    QString summaryLine() const;
};

#endif // PBEGSET_H
