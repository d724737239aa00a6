#ifndef IPADDRESS_H
#define IPADDRESS_H

#include <QString>

// "a.b.c.d" from four stored address bytes, first byte first; all-zero stored bytes mean "not set"
// and the four default bytes are shown instead.
QString ipAddressToString(const unsigned char stored[4], const unsigned char defaults[4]);

#endif
