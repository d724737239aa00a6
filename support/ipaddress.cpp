/*
 * Turns four address bytes into dotted text and back, and builds a pattern for such text.
 */
#include "ipaddress.h"
#include <QStringList>

QString ipAddressToString(const unsigned char stored[4], const unsigned char defaults[4])
{
    const bool unset = !stored[0] && !stored[1] && !stored[2] && !stored[3];
    const unsigned char *b = unset ? defaults : stored;
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

// The empty last alternative lets an octet be missing: "1..2.3" matches the pattern, though
// stringToIpAddress refuses it.
const QString ipv4OctetPattern = QStringLiteral("(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]|)");

bool stringToIpAddress(const QString &text, unsigned char address[4])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    // Gathered apart, so that a bad fourth part cannot leave address half written.
    unsigned char octets[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const ushort v = parts.at(i).toUShort(&ok);
        if (!ok || v > 255)
            return false;
        octets[i] = static_cast<unsigned char>(v);
    }
    for (int i = 0; i < 4; ++i)
        address[i] = octets[i];
    return true;
}

QString ipv4AddressPattern()
{
    // One arg() call fills all four %1 places.
    return QStringLiteral("^%1\\.%1\\.%1\\.%1$").arg(ipv4OctetPattern);
}
