// Start commands and the recognition of packages: the frame test of the routing, the
// initial-alignment report test and the identification of a package's output data format
// from its text, from its identifier and size, or from its size alone.
#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "kernel/sentencetests.h"
#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "protocol/telvframe.h"
#include "link/triskel_200_packageparser.h"
#include "params/extendedbegset.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "udd/uddpacketlayout.h"
#include "udd/vapkdecoder.h"
#include "udd/vapkitemlist.h"

#include <memory>

namespace {

// Maps output formats to start codes and packages back to formats. Going out, the format number
// and the packet code in the settings give the start code, and the run tests compare byte 3 of a
// package with it. Coming in, a package is tried as text, as a binary frame by identifier and
// size, or by size alone, and the first match sets the format. The text and binary tests also
// leave the high-resolution mode they find in m_identifiedHssRes. applyIdentifiedHssRes moves it
// into the settings, so it must be called before another identification resets it.
constexpr quint8 kUddIdentifier = 0x95;

// Formats known by their frame identifier and size. Identifiers whose format depends on the
// program type give the other format for that type.
struct BinaryFormatRow
{
    // Compared with byte 3 of the package.
    quint8 identifier;
    quint8 format;
    int size;
    // Compared with the unsigned 8-bit program type, so -1 can never match and the row keeps its
    // plain format.
    int variantProgramType; // -1: none
    quint8 variantFormat;
    int hssResOffset;       // package byte that tells the high-resolution mode; -1: none
};

// Each identifier has one row, and the search relies on that: it stops at the first row with the
// package's identifier. For example, identifier 0x33 with 42 bytes is format 17, or 39 when the
// program type is ptIMU.
const BinaryFormatRow kBinaryFormats[] = {
    {0x31, 15, 60, -1, 0, 32},  {0x32, 16, 62, -1, 0, 32},  {0x33, 17, 42, ptIMU, 39, -1},
    {0x36, 25, 64, -1, 0, 34},  {0x37, 38, 80, ptSolvane, 70, 50},
    {0x38, 73, 88, -1, 0, -1},  {0x3F, 77, 108, -1, 0, -1}, {0x48, 54, 121, -1, 0, -1},
    {0x4C, 66, 200, -1, 0, -1}, {0x50, 11, 92, -1, 0, -1},  {0x51, 12, 102, -1, 0, -1},
    {0x52, 13, 100, -1, 0, -1}, {0x53, 14, 50, -1, 0, -1},  {0x56, 24, 102, -1, 0, -1},
    {0x57, 29, 109, -1, 0, -1}, {0x58, 30, 137, -1, 0, -1}, {0x59, 31, 111, -1, 0, -1},
    {0x60, 32, 153, -1, 0, -1}, {0x61, 36, 185, -1, 0, -1}, {0x64, 37, 159, -1, 0, -1},
    {0x65, 40, 66, -1, 0, -1},  {0x66, 42, 98, -1, 0, -1},  {0x67, 43, 194, -1, 0, -1},
    {0x69, 51, 34, -1, 0, -1},  {0x70, 53, 196, -1, 0, -1}, {0x80, 0, 42, -1, 0, -1},
    {0x81, 41, 60, -1, 0, -1},  {0x82, 2, 42, ptIMU, 76, -1},
    {0x83, 3, 42, -1, 0, -1},   {0x8C, 26, 38, -1, 0, -1},  {0x8D, 27, 38, -1, 0, -1},
    {0x8F, 35, 40, -1, 0, -1},  {0x90, 6, 24, -1, 0, -1},   {0x92, 44, 30, -1, 0, -1},
    {0x9A, 47, 40, -1, 0, -1},  {0x9B, 57, 40, -1, 0, -1},  {0x9D, 72, 46, -1, 0, -1},
};

// Other makers' packets, tried in this order when the identifier tells nothing.
struct ForeignFormatRow
{
    // The test may write the packet it recognises to image, so the caller must pass a buffer of at
    // least kForeignImageSize bytes.
    bool (*test)(const QByteArray &packet, void *image);
    quint8 format;
};

const ForeignFormatRow kForeignFormats[] = {
    {toMRU_Normal_Packet, 56},    {toMRU_Normal_10_Packet, 65}, {toMRU_Normal_37_Packet, 68},
    {toMRU_Normal_0E_Packet, 69}, {toNAV440_Packet, 64},        {toTRISKEL_200_Packet, 78},
    {toSimrad_EM3000_Packet, 55}, {toHARVEL_GA_Packet, 67},
};

// Older devices mark their frames differently: the size alone, first match in this order.
const struct
{
    // Sizes are unique here although several formats share one: a 42-byte frame gives 0, even if
    // its identifier would have told 2, 3 or 17.
    int size;
    quint8 format;
} kFormatsBySize[] = {{42, 0},   {24, 6},   {92, 11},  {102, 12}, {100, 13},
                      {109, 29}, {137, 30}, {111, 31}, {50, 14},  {60, 15},
                      {62, 16},  {80, 38},  {64, 25},  {38, 26},  {40, 35}};

// Sentences known by header and size; a pair of sizes tells the high-resolution mode.
const struct
{
    const char *header;
    int size;
    quint8 format;
    // The mode adds two bytes to a sentence: $PAPR with 93 bytes is format 20 with mode 0, with 95
    // bytes format 20 with mode 1.
    int hssRes; // -1: the sentence tells none
} kSizedSentences[] = {
    {"$PAPR", 93, 20, 0},  {"$PAPR", 95, 20, 1},  {"$PAPS", 141, 21, 0}, {"$PAPS", 143, 21, 1},
    {"$PAPR", 58, 18, 0},  {"$PAPR", 60, 18, 1},
};

const struct
{
    const char *header;
    int size;
    quint8 format;
} kLaterSentences[] = {{"$PGAM", 115, 28}, {"$PAHR", 48, 4}, {"$PSMCC", 99, 48}};

// Bytes a packet test may copy: the largest of the other makers' packets.
constexpr int kForeignImageSize = 64;

} // namespace

// --- start commands ---------------------------------------------------------------------------

quint8 PKernel::startCommand(P_OutputDataFormat format) const
{
    // The packet code goes along because the code of a selectable packet depends on the settings
    // and not on the format number alone.
    return odfStartCode(int(format), m_settings->vapkPacketCode());
}

quint8 PKernel::currentStartCommand() const
{
    return startCommand(P_OutputDataFormat(m_dataParams->outputDataFormat()));
}

bool PKernel::isPolledFormat() const
{
    // These are format numbers, not frame identifiers; a format not listed counts as not polled.
    switch (m_dataParams->outputDataFormat()) {
    case 0:
    case 11:
    case 12:
    case 15:
    case 26:
        return true;
    default:
        return false;
    }
}

bool PKernel::isFormatFrame(const QByteArray &package, P_OutputDataFormat format) const
{
    // The identifier first: the sum is the costly test, and every frame of a run comes here.
    return package.size() > 3 && quint8(package.at(3)) == startCommand(format) && isValidTelvFrame(package);
}

// Accepts a second identifier besides the format's own start code when m_runFrameIdentifier holds
// one; a negative value means there is none. The frame must be valid in both cases.
bool PKernel::isRunFrame(const QByteArray &package, P_OutputDataFormat format) const
{
    return isFormatFrame(package, format)
           || (m_runFrameIdentifier >= 0 && package.size() > 3 && quint8(package.at(3)) == m_runFrameIdentifier
               && isValidTelvFrame(package));
}

// Tries identifier and size first and falls back to size alone, because the first test tells apart
// formats of equal size. Failure is -1, since 0 is itself a format. The first test also resets
// m_identifiedHssRes.
int PKernel::otherKindFormat(const QByteArray &package)
{
    P_OutputDataFormat format = P_OutputDataFormat(0);
    return identifyBinOutputDataFormat(package, format) || identifyPreviousBinOutputDataFormat(package, format)
               ? int(format)
               : -1;
}

// Sets kind to 0 for the plain form and 1 for the extended one. When neither parses, kind keeps
// the caller's value, so look at the result first.
bool PKernel::identifyBegsetPackage(const QByteArray &package, int &kind)
{
    PBegset plain;
    if (plain.parsePackage(package)) {
        kind = 0;
        return true;
    }
    ExtendedBegset extended;
    if (extended.parsePackage(package)) {
        kind = 1;
        return true;
    }
    return false;
}

// --- identification ---------------------------------------------------------------------------

bool PKernel::identifyTxtOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format)
{
    // Forget the mode of an earlier package, or a sentence that tells none would pass on the old
    // one.
    m_identifiedHssRes = -1;
    const int size = int(package.size());
    for (const auto &row : kSizedSentences) {
        if (size == row.size && isValidNmeaSentence(package, row.header)) {
            format = P_OutputDataFormat(row.format);
            m_identifiedHssRes = row.hssRes;
            return true;
        }
    }
    // The checker comes after the sized sentences and before the later ones, so a package that two
    // of the tests accept takes the format of the earlier one.
    if (m_tss1Checker->identify(package, format))
        return true;
    for (const auto &row : kLaterSentences) {
        if (size == row.size && isValidNmeaSentence(package, row.header)) {
            format = P_OutputDataFormat(row.format);
            return true;
        }
    }
    if (isSentence(package, "$PSXN", "\r\n")) {
        const QList<QByteArray> fields = sentenceTextFields(package);
        // The third field tells the variants apart, so a shorter sentence cannot be decided here
        // and goes on to the tests below.
        if (fields.size() >= 3) {
            if (fields.at(2) == "019") {
                format = odfSeatexCombined;
                return true;
            }
            if (fields.at(2) == "014") {
                format = odfSeatex014;
                return true;
            }
            if (isSeatex010Fields(fields)) {
                format = odfSeatex010;
                return true;
            }
        }
    }
    if (isSentence(package, "$PRDID", "\r\n")) {
        format = odfPRDID;
        return true;
    }
    if (isSentence(package, "AT_PROVX=", "\r\n")) {
        format = odfCobhamUAV_200_Satcom;
        return true;
    }
    return false;
}

bool PKernel::identifyBinOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format)
{
    m_identifiedHssRes = -1;
    const quint8 programType = m_settings->programType();
    if (package.size() > 3) {
        const quint8 identifier = quint8(package.at(3));
        // The selectable packet: its code is the identifier, the payload sized by the code.
        {
            // The trial decode gets a P_Data of its own, so identifying a package leaves the
            // kernel's current data alone.
            P_Data scratch{};
            VapkDecoder vapk(&scratch, programType);
            // A null list means the identifier and payload are no selectable packet; otherwise the
            // list is owned here and freed at the end of the block.
            std::unique_ptr<VapkItemList> items(vapk.decode(identifier, telvFramePayload(package)));
            if (items) {
                format = odfVAPK;
                return true;
            }
        }
        if (identifier == kUddIdentifier) {
            UddPacketLayout layout(programType);
            layout.parse(telvFramePayload(package));
            if (layout.isValid()) {
                format = odfUDD;
                return true;
            }
        } else {
            for (const BinaryFormatRow &row : kBinaryFormats) {
                if (row.identifier != identifier)
                    continue;
                // Size and frame must both agree with the row. A 0x31 frame of 60 bytes gives
                // format 15 and its mode from byte 32; the same identifier with 61 bytes falls
                // through to the other makers' tests.
                if (package.size() == row.size && isValidTelvFrame(package)) {
                    format = P_OutputDataFormat(row.variantProgramType == programType ? row.variantFormat : row.format);
                    if (row.hssResOffset >= 0 && row.hssResOffset < package.size())
                        m_identifiedHssRes = quint8(package.at(row.hssResOffset));
                    return true;
                }
                // No other row has this identifier, so looking further is pointless.
                break;
            }
        }
    }
    // Scratch space for the tests; its contents are not read here, as only the yes or no of a test
    // counts.
    char image[kForeignImageSize];
    for (const ForeignFormatRow &row : kForeignFormats) {
        if (row.test(package, image)) {
            format = P_OutputDataFormat(row.format);
            return true;
        }
    }
    return false;
}

bool PKernel::identifyPreviousBinOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format)
{
    // A size alone says little, so the frame has to be valid before the table is asked.
    if (!isValidTelvFrame(package))
        return false;
    for (const auto &row : kFormatsBySize) {
        if (package.size() == row.size) {
            format = P_OutputDataFormat(row.format);
            return true;
        }
    }
    return false;
}

// Uses the mode up: after the call it is -1 again, so a second call without a new identification
// leaves the setting as it is.
void PKernel::applyIdentifiedHssRes()
{
    if (m_identifiedHssRes >= 0)
        m_settings->setU8(ParamOffset::HSS_res, quint8(m_identifiedHssRes));
    m_identifiedHssRes = -1;
}
