// Texts of the device's status replies and of the run's initial-alignment report.

#include "decoding/pdata.h"

#include "params/pparam.h"

#include "params/pbegset.h"

#include <QtCore/QStringList>

namespace {

// Selects which of the report object's line lists getBegsetStrings shows; None shows none of them.
enum class BegsetText { None, Summary, Extension, Report };

// Which report lines each edition of the program shows.
struct BegsetTextRow
{
    int programType;
    BegsetText text;
};

// Searched from the top by program type; each number appears once, so the order of rows is free.
const BegsetTextRow kBegsetTexts[] = {
    {117, BegsetText::Report},
    {107, BegsetText::Summary},   {173, BegsetText::Summary},
    {215, BegsetText::Summary},   {222, BegsetText::Summary},
    {96, BegsetText::Extension},  {98, BegsetText::Extension},
    {216, BegsetText::Extension}, {226, BegsetText::Extension},
};

BegsetText begsetTextFor(int programType)
{
    for (const BegsetTextRow &row : kBegsetTexts)
        if (row.programType == programType)
            return row.text;
    // Reached by types outside the table, including the 0 passed when there are no parameters.
    return BegsetText::None;
}

} // namespace

// Splits one 32-bit word: 0x0503F63C gives 0xF63C, read as signed -2500 and shown as -25, then low
// byte 00000011 and high byte 00000101.
QStringList PData::getGetBitStrings() const
{
    // Temperature in hundredths of a degree, then the status word's low and high byte.
    const double temperature = qint16(quint16(getBitWord & 0xffffu)) / 100.0;
    const quint8 low = quint8(getBitWord >> 16);
    const quint8 high = quint8(getBitWord >> 24);
    return {
        QStringLiteral("Temperature = %1 (%2C)").arg(temperature, 0, 'g', 6).arg(QChar(0xb0)),
        QStringLiteral("USW (L/H) = %1/%2")
            .arg(low, 8, 2, QLatin1Char('0'))
            .arg(high, 8, 2, QLatin1Char('0')),
    };
}

QStringList PData::getDeviceSelfTestStrings() const
{
    if (selfTestWord == 0)
        return {tr("Device self test passed!")};
    // A text's position is its bit number in selfTestWord, so new texts go at the end and none may
    // be moved. A word of 0x41 lists the first and the seventh.
    const QString bitTexts[] = {
        tr("  - Device parameters are absent"),
        tr("  - Undefined IMU baud rate"),
        tr("  - Undefined IMU model"),
        tr("  - Undefined IMU firmware"),
        tr("  - Undefined IMU calibration date"),
        tr("  - Undefined IMU serial number"),
        tr("  - GNSS receiver initialization error"),
        tr("  - Error of IMU ID read"),
        tr("  - Error of IMU Status Buffer read"),
        tr("  - Undefined GNSS receiver baud rate"),
    };
    QStringList lines{tr("Device self test error:")};
    int bit = 0;
    for (const QString &text : bitTexts) {
        // Bits from 10 up have no text; a word with only such bits gives the heading alone.
        if (selfTestWord & (1u << bit))
            lines << text;
        ++bit;
    }
    return lines;
}

// The result is never empty: without a report object, or for an edition of kind None, it is a
// single blank line.
QStringList PData::getBegsetStrings() const
{
    QStringList lines;
    const BegsetText kind = begsetTextFor(m_param ? m_param->programType() : 0);
    if (m_begset) {
        switch (kind) {
        case BegsetText::Report:
            // Only the full report gets a blank line in front as well as the one that ends every
            // result.
            lines << QString() << m_begset->reportLines();
            break;
        case BegsetText::Summary:
            lines << m_begset->summaryLines();
            break;
        case BegsetText::Extension:
            lines << m_begset->extensionLines();
            break;
        case BegsetText::None:
            break;
        }
    }
    lines << QString();
    return lines;
}
