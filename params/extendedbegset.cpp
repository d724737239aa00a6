/*
 * Adds a fixed-size extension to the basic alignment report, wherever the report comes from or
 * goes to. A package passes through parsePackage() and update(), a file through read() and
 * readExtension(), and both end in setExtension(). write() stores the two parts in the order
 * read() expects, and the line functions put the extension's values below those of the base class.
 */
#include "params/extendedbegset.h"

#include "protocol/telvframe.h"

#include <QIODevice>

#include <cstring>

namespace {

const QString kIndent(41, QLatin1Char(' '));

} // namespace

ExtendedBegset::ExtendedBegset() = default;

bool ExtendedBegset::parsePackage(const QByteArray &package)
{
    if (!isReportPackage(package))
        return false;
    // update() reads 50 + 78 = 128 bytes from here and is given no length, so it relies on the
    // check above.
    update(package.constData() + kTelvFrameHeaderSize);
    identifier = quint8(package.at(3));
    return true;
}

void ExtendedBegset::update(const char *payload)
{
    if (!payload)
        return;
    PBegset::update(payload);
    setExtension(payload + kBegsetPayloadSize);
}

void ExtendedBegset::setExtension(const char *bytes)
{
    // Copying works at any alignment of the source. A null pointer leaves the old extension.
    if (bytes)
        std::memcpy(&extension, bytes, sizeof extension);
}

void ExtendedBegset::write(QIODevice *file) const
{
    if (!file)
        return;
    PBegset::write(file);
    // The raw bytes of the packed-size structure, which readExtension() takes back unchanged.
    file->write(reinterpret_cast<const char *>(&extension), sizeof extension);
    flushFile(file);
}

bool ExtendedBegset::read(QIODevice *file)
{
    // The base record must be read first, since it lies first in the file.
    return PBegset::read(file) && readExtension(file);
}

bool ExtendedBegset::readExtension(QIODevice *file)
{
    // Read into a buffer first, so a short file leaves the extension as it was.
    char bytes[kBegsetExtensionSize];
    if (!readExactly(file, bytes, kBegsetExtensionSize))
        return false;
    setExtension(bytes);
    return true;
}

QStringList ExtendedBegset::reportLines() const
{
    const P_BegsetExtension &e = extension;
    QStringList lines = PBegset::reportLines();
    QStringList t;
    for (int i = 0; i < 9; ++i)
        t << QString::number(e.Temperature[i]);
    // Passing all nine texts to one arg() fills the places in a single pass; nine is the most it
    // takes.
    lines << QStringLiteral("    Temperature = %1   %2   %3   %4   %5   %6   %7   %8   %9")
                 .arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
    lines << QStringLiteral("    UT_sr = %1    UP_sr = %2").arg(QString::number(e.UT_sr), QString::number(e.UP_sr));
    lines << QStringLiteral("    Lat = %1    Long = %2    Alt = %3")
                 .arg(QString::number(e.Latitude, 'f', 9), QString::number(e.Longitude, 'f', 9),
                      QString::number(e.Altitude, 'f', 3));
    lines << QStringLiteral("    V_East = %1    V_North = %2    V_Up = %3")
                 .arg(QString::number(e.VEast, 'f', 2), QString::number(e.VNorth, 'f', 2),
                      QString::number(e.VUp, 'f', 2));
    // The labels count the reserved values from 1, the members from 0.
    lines << QStringLiteral("    g_true = %1    Reserved1 = %2    Reserved2 = %3")
                 .arg(QString::number(e.GTrue, 'f', 6), QString::number(e.Reserved0, 'f', 6),
                      QString::number(e.Reserved1, 'f', 6));
    return lines;
}

QStringList ExtendedBegset::extensionLines() const
{
    const P_BegsetExtension &e = extension;
    return QStringList{
        summaryLine(),
        kIndent + QStringLiteral("Lat = %1  Long = %2  Alt = %3")
                      .arg(QString::number(e.Latitude, 'f', 9), QString::number(e.Longitude, 'f', 9),
                           QString::number(e.Altitude, 'f', 3)),
        kIndent + QStringLiteral("V_East = %1  V_North = %2  V_Up = %3")
                      .arg(QString::number(e.VEast, 'f', 2), QString::number(e.VNorth, 'f', 2),
                           QString::number(e.VUp, 'f', 2)),
    };
}
