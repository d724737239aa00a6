#ifndef SENTENCEPARSERS_H
#define SENTENCEPARSERS_H

#include "decoding/payloadrecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <cstring>

// Parsers of the text sentences that arrive in place of binary frames: each fills the packed
// payload record its format records and decodes, and returns false for a package it cannot
// read, which the caller then drops. The device's own sentences that carry a height need the
// data parameters' height scale; PData parses those (parseNmeaPlData and its kin) on top of
// the helpers here.
//
// A package reaches a parser only after its acceptance test (header, line end, checksum), so
// a parser reads the checksum field only for its "*". Numbers are read as the C locale writes
// them; a field that is not a number reads as 0, and a number too large for its record field
// is held at the field's limits, never converted out of range.

// Every byte of a packed record 0: where a parser starts, so no field keeps an earlier value.
template <typename Record>
void zeroRecord(Record &record)
{
    std::memset(static_cast<void *>(&record), 0, sizeof record);
}

// The sentence split at every comma (empty fields kept), read up to its first NUL. The fields
// share the sentence's bytes: read them while the sentence lives and is left unchanged.
QList<QByteArray> splitSentenceFields(const QByteArray &sentence);
// The part of a last field before its "*"; false unless the field holds exactly one "*".
bool checksumFieldValue(const QByteArray &field, QByteArray *value);

// Field readers: a number as the C locale writes it (NaN, infinity and text read as 0),
// a decimal integer and an unsigned hexadecimal integer (text and overflow read as 0).
double sentenceDouble(const QByteArray &field);
qint64 sentenceInteger(const QByteArray &field);
quint64 sentenceHex(const QByteArray &field);
// The B class of the sentence height: "a" 0, "b" 1, anything else 2.
qint32 sentenceBClass(const QByteArray &field);
// Latitude (ddmm.mmmm) or longitude (dddmm.mmmm) with its hemisphere field, in degrees.
// An NMEA angle "dddmm.fff" with the given number of degree digits, in degrees: the rule of
// nmeaAngleToDeg, read from the sentence's bytes without a text conversion.
double sentenceNmeaAngle(const QByteArray &value, int degreeDigits);
double sentenceLatitude(const QByteArray &value, const QByteArray &hemisphere);
double sentenceLongitude(const QByteArray &value, const QByteArray &hemisphere);

// The acceptance tests of the sentence formats. A checked sentence begins with its header,
// ends with CR LF and carries "*hh" before it, hh the XOR of the bytes between "$" and "*";
// a line (TSS1, satcom) has no checksum.
bool isCheckedSentence(const QByteArray &package, const char *header);
bool isTextLine(const QByteArray &package, const char *header);

bool parseIMU_NMEA_Data(const QByteArray &sentence, P_IMU_NMEA_PL &record);
bool parsePSMCC_Data(const QByteArray &sentence, P_PSMCC_PL &record);
bool parsePRDID_Data(const QByteArray &sentence, P_PRDID_PL &record);
bool parseHEHDT_Data(const QByteArray &sentence, P_HEHDT_PL &record);
bool parseTSS1Data(const QByteArray &line, P_TSS1_PL &record);
bool parseTSS1HEHDT_Data(const QByteArray &line, const QByteArray &sentence, P_TSS1_HEHDT_PL &record);
bool parseSeatex_019_Data(const QByteArray &sentence, P_Seatex_019_PL &record);
bool parseSeatex_014_Data(const QByteArray &sentence, P_Seatex_014_PL &record);
bool parseSeatex_PR_Data(const QByteArray &sentence, P_Seatex_PR_PL &record);
bool parseSeatexCombined_Data(const QByteArray &sentence, P_SeatexCombined_PL &record);
bool parseCOBHAM_UAV_200_SATCOM_Data(const QByteArray &line, P_COBHAM_UAV_200_SATCOM_PL &record);
// Heading sentences: the heading x100 and a flag byte, 1 when the indicator is "T" ($GPHDT)
// or "M" ($GPHDM).
bool parseGPHDT_Data(const QByteArray &sentence, P_GPHDT_PL &record);
bool parseGPHDM_Data(const QByteArray &sentence, P_GPHDM_PL &record);
// Track and ground speed ($GPVTG,t,T,m,M,n,N,k,K), water and ground speed along and across
// ($GPVBW,lw,tw,A,lg,tg,A) and heading and water speed ($GPVHW,t,T,m,M,n,N,k,K), in the
// standard layouts: values x100; a heading's flag is 1 when its indicator is "T" (true) or
// "M" (magnetic), a speed pair's flag 1 when its status is "A" (valid).
bool parseGPVTG_Data(const QByteArray &sentence, P_GPVTG_PL &record);
bool parseGPVBW_Data(const QByteArray &sentence, P_GPVBW_PL &record);
bool parseGPVHW_Data(const QByteArray &sentence, P_GPVHW_PL &record);

// The attitude part of the device's sentences. Angles: roll, pitch and heading x100 from
// fields first, first + 1, first + 2. Status: temperature x10 and supply voltage x100 from
// fields first and first + 1, then the status word (hexadecimal) in the last field, first + 2,
// before its "*"; false when that field has no single "*". Truncated, or rounded half up.
void fillNmeaAngles(const QList<QByteArray> &fields, int first, bool halfUp, P_NMEA_PL &record);
bool fillNmeaStatus(const QList<QByteArray> &fields, int first, bool halfUp, P_NMEA_PL &record);

#endif // SENTENCEPARSERS_H
