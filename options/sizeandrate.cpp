/*
 * Works out how many bytes a chosen user-defined-data packet or CAN message set takes and how
 * often a link can carry it, then puts both into a translated line of text. The serial side leaves
 * the rate to PParam::maxDataRate, while the CAN side turns the shown bit-rate text back into a
 * number through a table. A second table gives the standard CAN message set of a program type.
 */
#include "options/sizeandrate.h"

#include "params/pparam.h"

#include <QtCore/QCoreApplication>

namespace {

constexpr int kUddFrameOverhead = 8 + 1; // header and sum, then the count byte
constexpr int kUddMaxRate = 200;

struct CanBitRate
{
    const char *text;
    int bitsPerSecond;
};

const CanBitRate kCanBitRates[] = {
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "10K"), 10000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "20K"), 20000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "50K"), 50000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "100K"), 100000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "125K"), 125000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "250K"), 250000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "500K"), 500000},
    {QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "1M"), 1000000},
};

struct StandardSet
{
    int programType; // -1: every other type
    QList<quint8> types;
};

// Searched from the top. The row of -1 matches whatever type is asked for, so it must stay last or
// it would hide the rows below it.
const StandardSet kStandardSets[] = {
    {107, {0, 1, 2, 3, 9, 10}},
    {215, {0, 1, 2, 3, 9, 10}},
    {173, {0, 1, 2, 3, 10}},
    {222, {0, 1, 2, 3, 6, 9, 10}},
    {-1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

} // namespace

int uddMaxDataRate(int itemBytes, int idCount, int baud)
{
    // With 40 bytes of items and 5 ids, the length handed over is 40 + 5 + 9 = 54 bytes.
    return qMin(PParam::maxDataRate(baud, itemBytes + idCount + kUddFrameOverhead), kUddMaxRate);
}

QString uddSizeAndRateText(int itemBytes, int idCount, int baud)
{
    return QCoreApplication::translate("OptionsUserDefinedData", "Chosen %1 bytes. Max data rate is %2Hz at %3bps")
        .arg(itemBytes)
        .arg(uddMaxDataRate(itemBytes, idCount, baud))
        .arg(baud);
}

int canBitRate(const QString &text)
{
    // The comparison is made in the current translation, so a text taken in another language may
    // match nothing and give 0.
    for (const CanBitRate &r : kCanBitRates)
        if (text == QCoreApplication::translate("CAN_MessageSetAssistant", r.text))
            return r.bitsPerSecond;
    return 0;
}

QString canSizeAndRateText(int typeCount, const QString &bitRateText)
{
    const int bits = kCanBitsPerMessage * typeCount;
    // An empty set is caught first because it would divide by zero. The division rounds down:
    // three messages are 384 bits, and 1M gives 1000000 / 384 = 2604 Hz.
    const int rate = bits == 0 ? 0 : canBitRate(bitRateText) / bits;
    return QCoreApplication::translate("CAN_MessageSetAssistant", "Chosen %1 bytes. Max data rate is %2Hz at %3")
        .arg(bits / 8)
        .arg(rate)
        .arg(bitRateText);
}

QList<quint8> standardCanMessageSet(quint8 programType)
{
    for (const StandardSet &s : kStandardSets)
        if (s.programType == programType || s.programType < 0)
            return s.types;
    return {};
}
