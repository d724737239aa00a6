#ifndef TTILTERTABLE_H
#define TTILTERTABLE_H

#include <QtGlobal>

// The test stand's tilters: for each tilter number (1 to 17) the positions it offers and the
// mounting error of each position, psi, theta and gamma in degrees, as the stand was surveyed.
namespace TTilterTable {

constexpr int kTilters = 17;

struct TAngles {
    float psi = 0, theta = 0, gamma = 0;
};

bool IsTilter(int tilter);
// The upper limit of the position box for a tilter; 0 where choosing the tilter leaves the
// limit as it was (tilters 2 and 3), and for a number outside 1 to 17.
int PositionLimit(int tilter);
// Whether the operator chooses a position on this tilter.
bool PositionEnabled(int tilter);
// The number of surveyed positions; 0 for tilters without entries.
int PositionCount(int tilter);
// The surveyed angles of a position. A position beyond the tilter's positions is taken as its
// last, one below 1 as its first, so that a setting made on another tilter never reads the
// entries of a neighbour; tilters without entries and numbers outside 1 to 17 give zeros.
TAngles Entry(int tilter, int position);

} // namespace TTilterTable

#endif
