// The device's own text sentences, and the road of every sentence format from its text to the
// decoded record: acceptance test, parser, decoding slot.

#include "decoding/pdata.h"

#include "decoding/outputdataformats.h"
#include "decoding/scaledinteger.h"
#include "decoding/sentenceparsers.h"

#include <cstring>

namespace {

template <typename Record>
QByteArray recordBytes(const Record &record)
{
    // The constructor with a length makes a deep copy, so the bytes outlive the local record they
    // come from, and zero bytes inside it do not end the array early. Record must be a plain
    // struct whose memory is its payload.
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

// The record a sentence parser fills, as its bytes; none when the package failed its
// acceptance test (the parser is not run then) or the parser refused it.
template <typename Record>
QByteArray parsedRecord(bool accepted, const QByteArray &package, bool (*parse)(const QByteArray &, Record &))
{
    // An empty array stands for refusal, which works because a filled record has at least one
    // byte. The braces zero the record before the parser sees it.
    Record r{};
    return accepted && parse(package, r) ? recordBytes(r) : QByteArray();
}

// The same for the parsers that read the data parameters.
template <typename Record>
QByteArray parsedRecord(bool accepted, const QByteArray &package, const PData &data,
                        bool (PData::*parse)(const QByteArray &, Record &) const)
{
    Record r{};
    return accepted && (data.*parse)(package, r) ? recordBytes(r) : QByteArray();
}

// Latitude, longitude with hemispheres, height, B class and the attitude of the navigation
// sentences ($PAPR of format 20, $PAPS), fields 1 to 9.
void fillNavigationSentence(const QList<QByteArray> &f, double heightScale, P_TELV_NMEA_PL &record)
{
    // The indexes are read without a check, so the caller must have verified the field count
    // first. The factor 1e7 is the one setReversePosition uses for the same words.
    record.latitude = halfUpToField<qint32>(sentenceLatitude(f.at(1), f.at(2)) * 1e7);
    record.longitude = halfUpToField<qint32>(sentenceLongitude(f.at(3), f.at(4)) * 1e7);
    record.sentenceHeight.height = halfUpToField<qint32>(sentenceDouble(f.at(5)) * heightScale);
    record.sentenceHeight.b = sentenceBClass(f.at(6));
    fillNmeaAngles(f, 7, true, record.nmea);
}

// The Seatex sentences name their kind in the third field.
bool isSeatexKind(const QByteArray &sentence, const char *kind, bool exactlyNineFields)
{
    // The size test has to precede f.at(2). The strict form wants nine fields exactly, the loose
    // one just enough for the kind to exist.
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (exactlyNineFields ? f.size() != 9 : f.size() < 3)
        return false;
    return f.at(2) == kind;
}

} // namespace

bool PData::parseNmeaPlData(const QByteArray &sentence, P_NMEA_PL &record) const
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    // Index 0 is not read, the angles start at 1 and the status at 4, so seven fields end the
    // sentence at index 6. A status that fillNmeaStatus refuses rejects the whole record.
    if (f.size() != 7)
        return false;
    zeroRecord(record);
    fillNmeaAngles(f, 1, false, record);
    return fillNmeaStatus(f, 4, false, record);
}

bool PData::parseTessary_NMEA_Data(const QByteArray &sentence, P_Tessary_NMEA_PL &record) const
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 9)
        return false;
    zeroRecord(record);
    // The height is truncated here, while the navigation sentences round half up: with a scale of
    // 100, 1.239 gives 123 and not 124.
    record.sentenceHeight.height = truncToField<qint32>(sentenceDouble(f.at(1)) * getHBarModeScale());
    record.sentenceHeight.b = sentenceBClass(f.at(2));
    fillNmeaAngles(f, 3, false, record.nmea);
    return fillNmeaStatus(f, 6, true, record.nmea);
}

bool PData::parseTELV_NMEA_Data(const QByteArray &sentence, P_TELV_NMEA_PL &record) const
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    // Navigation data takes fields 1 to 9, the time stamp 10 and the status 11 to 13, which makes
    // fourteen with index 0.
    if (f.size() != 14)
        return false;
    zeroRecord(record);
    fillNavigationSentence(f, getHBarModeScale(), record);
    record.timeStamp = clampIntegral<qint32>(sentenceInteger(f.at(10)));
    return fillNmeaStatus(f, 11, true, record.nmea);
}

bool PData::parseINSSensorsNMEAData(const QByteArray &sentence, P_INS_Sensors_NMEA_PL &record) const
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 20)
        return false;
    zeroRecord(record);
    fillNavigationSentence(f, getHBarModeScale(), record.telv);
    // Rates are fields 10 to 12 and accelerations 13 to 15, so the time stamp moves to 16 and the
    // status to 17, for a total of twenty.
    for (int i = 0; i < 3; ++i) {
        record.gyro[i] = halfUpToField<qint32>(sentenceDouble(f.at(10 + i)) * 100);
        record.acc[i] = halfUpToField<qint32>(sentenceDouble(f.at(13 + i)) * 1e4);
    }
    record.telv.timeStamp = clampIntegral<qint32>(sentenceInteger(f.at(16)));
    return fillNmeaStatus(f, 17, true, record.telv.nmea);
}

// The format number, not the text, selects the test and the parser. The resulting bytes then go
// through decodePayload, the same slot a binary payload of that format would use. A false return
// leaves *record untouched.
bool PData::decodeSentence(int format, const QByteArray &package, QByteArray *record)
{
    QByteArray bytes;
    switch (format) {
    case odfAHRS_NMEA:
        bytes = parsedRecord(isCheckedSentence(package, "$PAHR"), package, *this, &PData::parseNmeaPlData);
        break;
    case odfTessary_Nmea:
        bytes = parsedRecord(isCheckedSentence(package, "$PAPR"), package, *this, &PData::parseTessary_NMEA_Data);
        break;
    case odfTelvNmea:
        // This format shares the $PAPR header with the previous case. What keeps them apart is the
        // field count in the parsers, 14 here against 9 there.
        bytes = parsedRecord(isCheckedSentence(package, "$PAPR"), package, *this, &PData::parseTELV_NMEA_Data);
        break;
    case odfINSSensorsNmea:
        bytes = parsedRecord(isCheckedSentence(package, "$PAPS"), package, *this, &PData::parseINSSensorsNMEAData);
        break;
    case odfIMUNmeaData:
        bytes = parsedRecord(isCheckedSentence(package, "$PGAM"), package, parseIMU_NMEA_Data);
        break;
    case odfTSS1:
        bytes = parsedRecord(isTextLine(package, ":"), package, parseTSS1Data);
        break;
    case odfTSS1_HEHDT: {
        // The pair as its raw file holds it: the TSS1 line, then the $HEHDT sentence.
        const int lineEnd = int(package.indexOf("\r\n"));
        const QByteArray line = lineEnd < 0 ? package : package.left(lineEnd + 2);
        const QByteArray sentence = lineEnd < 0 ? QByteArray() : package.mid(lineEnd + 2);
        P_TSS1_HEHDT_PL r{};
        if (isTextLine(line, ":") && isCheckedSentence(sentence, "$HEHDT") && parseTSS1HEHDT_Data(line, sentence, r))
            bytes = recordBytes(r);
        break;
    }
    case odfSeatexCombined:
    case odfSeatex010:
        // Both formats use one parser, so the kind check is what stops a 010 sentence from being
        // decoded as 019 and the reverse.
        bytes = parsedRecord(isCheckedSentence(package, "$PSXN")
                                 && isSeatexKind(package, format == odfSeatexCombined ? "019" : "010", true),
                             package, parseSeatex_019_Data);
        break;
    case odfSeatex014:
        bytes = parsedRecord(isCheckedSentence(package, "$PSXN") && isSeatexKind(package, "014", false), package,
                             parseSeatex_014_Data);
        break;
    case odfSeatexPR:
        // The acceptance test equals that of odfSeatex010; the two differ in their parser, so the
        // text alone cannot tell which format is meant.
        bytes = parsedRecord(isCheckedSentence(package, "$PSXN") && isSeatexKind(package, "010", true), package,
                             parseSeatex_PR_Data);
        break;
    case odfPSMCC:
        bytes = parsedRecord(isCheckedSentence(package, "$PSMCC"), package, parsePSMCC_Data);
        break;
    case odfCobhamUAV_200_Satcom:
        bytes = parsedRecord(isTextLine(package, "AT_PROVX="), package, parseCOBHAM_UAV_200_SATCOM_Data);
        break;
    case odfPRDID:
        bytes = parsedRecord(isCheckedSentence(package, "$PRDID"), package, parsePRDID_Data);
        break;
    default:
        return false;
    }
    // Every record has bytes: none means the package failed its test or its parser.
    if (bytes.isEmpty() || !decodePayload(format, bytes))
        return false;
    // The caller may pass null when it needs just the decoded data. The bytes are handed over
    // after decodePayload has accepted them.
    if (record)
        *record = bytes;
    return true;
}
