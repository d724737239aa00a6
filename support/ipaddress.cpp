#include "ipaddress.h"

QString ipAddressToString(const unsigned char stored[4], const unsigned char defaults[4])
{
    const bool unset = !stored[0] && !stored[1] && !stored[2] && !stored[3];
    const unsigned char *b = unset ? defaults : stored;
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}
