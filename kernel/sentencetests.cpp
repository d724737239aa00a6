/*
 * Tests one whole package at a time and keeps no state; the sentence tests see only the text
 * before a NUL, while the checksum and size tests see every byte.
 */
#include "kernel/sentencetests.h"

#include "protocol/telvframe.h"
#include "support/numeric.h"

namespace {

QByteArray textOf(const QByteArray &package)
{
    const int nul = int(package.indexOf('\0'));
    return nul < 0 ? package : package.left(nul);
}

} // namespace

bool isSentence(const QByteArray &package, const QByteArray &header, const QByteArray &trailer)
{
    const QByteArray text = textOf(package);
    return text.startsWith(header) && text.endsWith(trailer);
}

bool isValidNmeaSentence(const QByteArray &package, const QByteArray &header)
{
    // The size counts bytes after a NUL too. With a five-byte header the package must hold at
    // least 8 bytes.
    return hasValidNmeaChecksum(package) && header.size() + 2 < package.size()
           && isSentence(package, header, QByteArrayLiteral("\r\n"));
}

QList<QByteArray> sentenceTextFields(const QByteArray &package)
{
    return textOf(package).split(',');
}

bool isSeatex010Fields(const QList<QByteArray> &fields)
{
    // The size test comes first so that index 2 exists. Nine fields mean eight commas in the text.
    return fields.size() == 9 && fields.at(2) == "010";
}

bool isSeatex019Fields(const QList<QByteArray> &fields)
{
    return fields.size() == 9 && fields.at(2) == "019";
}

bool isSeatex010Sentence(const QByteArray &package)
{
    return isSeatex010Fields(sentenceTextFields(package));
}

bool isSeatex019Sentence(const QByteArray &package)
{
    return isSeatex019Fields(sentenceTextFields(package));
}

bool isValid42ByteFrame(const QByteArray &package)
{
    return package.size() == 42 && isValidTelvFrame(package);
}
