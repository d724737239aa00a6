#ifndef PFIRMWAREVERSION_H
#define PFIRMWAREVERSION_H

#include <QString>

// A firmware version as the device writes it, "<name> v<a>.<b>.<c>.<d><suffix> <build>":
// the four numbers, comparable, and whether the text held them.
struct PFirmwareVersion
{
    PFirmwareVersion() = default;
    // All four numbers stay 0 and valid false unless the whole text parses.
    explicit PFirmwareVersion(const QString &text);
    PFirmwareVersion(int part1, int part2, int part3, int part4);

    int part1 = 0;
    int part2 = 0;
    int part3 = 0;
    int part4 = 0;
    bool valid = false;

private:
    bool parse(const QString &text);
};

// False when either version is not valid; otherwise the numbers compared in order.
bool operator>=(const PFirmwareVersion &a, const PFirmwareVersion &b);

#endif // PFIRMWAREVERSION_H
