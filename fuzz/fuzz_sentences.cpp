// The sentence decoder of every sentence format and the sentence parsers it is built of: any
// text is taken or refused whole, and a taken one counts once and leaves its record.

#include "fuzz/fuzzsupport.h"

#include "decoding/outputdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "decoding/sentenceparsers.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QVector>

namespace {

// Runs one of the free parsers on a sentence and, where it has a second text, on a pair.
template<typename Record>
void parseInto(bool (*parser)(const QByteArray &, Record &), const QByteArray &text)
{
    Record record{};
    parser(text, record);
}

void freeParsers(quint8 which, const QByteArray &text, const QByteArray &second)
{
    switch (which % 20) {
    case 0: parseInto(parseIMU_NMEA_Data, text); break;
    case 1: parseInto(parsePSMCC_Data, text); break;
    case 2: parseInto(parsePRDID_Data, text); break;
    case 3: parseInto(parseHEHDT_Data, text); break;
    case 4: parseInto(parseTSS1Data, text); break;
    case 5: {
        P_TSS1_HEHDT_PL r{};
        parseTSS1HEHDT_Data(text, second, r);
        break;
    }
    case 6: parseInto(parseSeatex_019_Data, text); break;
    case 7: parseInto(parseSeatex_014_Data, text); break;
    case 8: parseInto(parseSeatex_PR_Data, text); break;
    case 9: parseInto(parseSeatexCombined_Data, text); break;
    case 10: parseInto(parseCOBHAM_UAV_200_SATCOM_Data, text); break;
    case 11: parseInto(parseGPHDT_Data, text); break;
    case 12: parseInto(parseGPHDM_Data, text); break;
    case 13: parseInto(parseGPVTG_Data, text); break;
    case 14: parseInto(parseGPVBW_Data, text); break;
    case 15: parseInto(parseGPVHW_Data, text); break;
    case 16: {
        // The callers see to it that the three fields are there.
        const QList<QByteArray> fields = splitSentenceFields(text);
        const int first = int(second.size() % 8);
        P_NMEA_PL r{};
        if (fields.size() >= first + 3) {
            fillNmeaAngles(fields, first, second.size() & 1, r);
            fillNmeaStatus(fields, first, second.size() & 1, r);
        }
        break;
    }
    case 17:
        sentenceDouble(text);
        sentenceInteger(text);
        sentenceHex(text);
        sentenceBClass(text);
        break;
    case 18:
        sentenceLatitude(text, second);
        sentenceLongitude(text, second);
        break;
    default: {
        QByteArray value;
        checksumFieldValue(text, &value);
        isCheckedSentence(text, second.constData());
        isTextLine(text, second.constData());
        break;
    }
    }
}

// The formats whose input is a sentence or a pair of them.
const QVector<int> &sentenceFormats()
{
    static const QVector<int> formats = [] {
        QVector<int> f;
        for (int i = 0; i < outputDataFormatCount(); ++i) {
            const OutputDataFormatInfo &info = outputDataFormats()[i];
            if (info.input == OdfInput::Sentence || info.input == OdfInput::SentencePair)
                f.append(info.id);
        }
        return f;
    }();
    return formats;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 mode = in.u8();
    const quint8 which = in.u8();
    QByteArray text = in.block();
    const QByteArray second = in.block();
    // Mostly with a good checksum and line end, so that the parsers behind the check run.
    if (mode & 1)
        text = fuzz::sentence(text);

    if (mode & 2) {
        freeParsers(which, text, second);
        return 0;
    }
    const int format = which;
    if (!sentenceFormats().contains(format))
        return 0;
    PParam param;
    param.setU8(ParamOffset::outputDataFormat, quint8(format));
    PData decoder(&param, nullptr);
    decoder.curParamChanged();
    decoder.resetData();
    decoder.currentData.runFlag = 1;
    const QByteArray package = (mode & 4) ? text + (mode & 1 ? fuzz::sentence(second) : second) : text;
    QByteArray record;
    const quint32 before = decoder.currentData.packetCount;
    const bool taken = decoder.decodeSentence(format, package, &record);
    fuzz::check(decoder.currentData.packetCount == before + (taken ? 1 : 0), "a taken sentence counts once");
    if (taken) {
        fuzz::check(!record.isEmpty(), "a taken sentence leaves its record");
        decoder.updateOutputData();
    }
    return 0;
}
