#pragma once

#include "protocol/sentencesum.h"

#include <QByteArray>
#include <QList>

// The tests that recognise the device's text sentences and the 42-byte frame. The text of a
// package is its bytes up to the first NUL (all of them when there is none), taken as 8-bit
// characters; the checksum test reads the bytes themselves.

// The checksum test, hasValidNmeaChecksum, lives with the frame's sums (protocol/sentencesum.h).
// The text begins with the header and ends with the trailer (case-sensitive).
bool isSentence(const QByteArray &package, const QByteArray &header, const QByteArray &trailer);
// A checked sentence of that header, longer than the header plus two, ending with CR LF.
bool isValidNmeaSentence(const QByteArray &package, const QByteArray &header);
// The text split at every comma, empty fields kept.
QList<QByteArray> sentenceTextFields(const QByteArray &package);
// Exactly nine fields, the third "010" (or "019").
bool isSeatex010Fields(const QList<QByteArray> &fields);
bool isSeatex019Fields(const QList<QByteArray> &fields);
bool isSeatex010Sentence(const QByteArray &package);
bool isSeatex019Sentence(const QByteArray &package);
bool isValid42ByteFrame(const QByteArray &package);
