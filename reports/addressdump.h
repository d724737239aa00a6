#ifndef ADDRESSDUMP_H
#define ADDRESSDUMP_H

#include "params/paramfields.h"

#include <QString>
#include <QStringList>

class PParam;

// The address dump (".hdr"): every row of the device-block field table in address order, as a
// 39-character label ("{aaaa..bbbb} name" padded) followed by the row's values printed in the
// row's dump format. A row with columns prints one line per stored row, the later ones led by
// 39 blanks. Nothing is checked or converted: every byte pattern prints, so the dump of any
// record has the same number of lines.
class AddressDump
{
public:
    static constexpr int kLabelWidth = 39;

    static QString headerLine();
    // "{0684..0685} ClbInclinationThreshold   ": the range spans every byte the row reads.
    static QString label(const ParamField &field);
    // One element of a row in the row's dump format, read from the record's image.
    static QString valueText(const PParam &record, const ParamField &field, int element);
    // The row's entry line and its continuation lines.
    static void appendEntryLines(const PParam &record, const ParamField &field, QStringList &lines);
    // Header and every entry of the device block.
    static QStringList lines(const PParam &record);

    // The formatting rules of the real-valued kinds, for their own tests.
    static QString fixText(double value, int decimals);
    static QString scaledText(qint64 stored, int decimals);
};

#endif // ADDRESSDUMP_H
