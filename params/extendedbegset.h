#ifndef EXTENDEDBEGSET_H
#define EXTENDEDBEGSET_H

#include "params/pbegset.h"

// The extended initial-alignment report: the basic report followed by the pressure-sensor
// means, temperatures, position, velocity and gravity, kept as the device sent them.
class ExtendedBegset : public PBegset
{
public:
    ExtendedBegset();

    bool parsePackage(const QByteArray &package) override;
    void write(QIODevice *file) const override;
    // The base record first; false when the extension then falls short, the base values
    // staying taken.
    bool read(QIODevice *file) override;
    QStringList reportLines() const override;
    QStringList extensionLines() const override;
    int recordSize() const override { return kBegsetPayloadSize + kBegsetExtensionSize; }
    int packageSize() const override { return kBegsetPayloadSize + kBegsetExtensionSize + 8; }
    bool isExtended() const override { return true; }

    // The basic record from the first 50 bytes, the extension from the next 78.
    void update(const char *payload);
    void setExtension(const char *bytes);
    bool readExtension(QIODevice *file);

    P_BegsetExtension extension{};
};

#endif // EXTENDEDBEGSET_H
