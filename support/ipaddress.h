#ifndef IPADDRESS_H
#define IPADDRESS_H

#include <QString>

// "a.b.c.d" from four stored address bytes, first byte first; all-zero stored bytes mean "not set"
// and the four default bytes are shown instead.
QString ipAddressToString(const unsigned char stored[4], const unsigned char defaults[4]);

// Four decimal octets 0..255 separated by dots into address; false, with address untouched,
// for anything else (three or five parts, an empty part, a number above 255).
bool stringToIpAddress(const QString &text, unsigned char address[4]);

// One decimal octet 0..255, or nothing: the address validators put four of them together.
extern const QString ipv4OctetPattern;
// "^" + four octet patterns joined by "\." + "$".
QString ipv4AddressPattern();

#endif
