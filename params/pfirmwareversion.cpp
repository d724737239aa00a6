/*
 * Parses a device's version text into four integers and compares versions by them. The constructor
 * runs parse() and leaves all parts 0 when it fails, and the comparison refuses versions not
 * marked valid.
 */
#include "params/pfirmwareversion.h"

#include <QStringList>

#include <tuple>

PFirmwareVersion::PFirmwareVersion(const QString &text)
{
    valid = parse(text);
    if (!valid)
        part1 = part2 = part3 = part4 = 0;
}

PFirmwareVersion::PFirmwareVersion(int p1, int p2, int p3, int p4)
    : part1(p1), part2(p2), part3(p3), part4(p4), valid(true)
{
}

bool PFirmwareVersion::parse(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Every blank splits, so two blanks in a row make an empty part and the text fails.
    const QStringList words = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (words.size() != 3)
        return false;
    QStringList numbers = words.at(1).split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (numbers.size() != 4)
        return false;
    if (!numbers.at(0).startsWith(QLatin1Char('v')))
        return false;
    numbers[0].remove(QLatin1Char('v'));
    // The last number may carry a build letter ("429b").
    QString digits;
    for (const QChar c : numbers.at(3)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    numbers[3] = digits;

    // Collected locally, so a part that is not a number leaves the members unassigned.
    int parts[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        parts[i] = numbers.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    part1 = parts[0];
    part2 = parts[1];
    part3 = parts[2];
    part4 = parts[3];
    return true;
}

bool operator>=(const PFirmwareVersion &a, const PFirmwareVersion &b)
{
    if (!a.valid || !b.valid)
        return false;
    return std::tie(a.part1, a.part2, a.part3, a.part4) >= std::tie(b.part1, b.part2, b.part3, b.part4);
}
