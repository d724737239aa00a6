// The surveyed tilters of the test stand: one row a tilter, its entries one run of the tables.
#include "plugins/accuracy/ttiltertable.h"

namespace {

// Ties a tilter to its slice of the three angle tables: entries first to first + count - 1. The
// limit is separate from the count: tilter 4 has a limit of 4 but no entries.
struct TilterRow {
    int limit;    // upper limit of the position box; 0: left as it was
    bool enabled; // the operator picks a position
    int first;    // first entry; -1: no entries (zeros)
    int count;
};

// Tilters 1 to 17.
const TilterRow kRows[TTilterTable::kTilters] = {
    {4, true, 0, 4},     {0, false, -1, 0},   {0, false, -1, 0},   {4, true, -1, 0},
    {4, true, 4, 4},     {9, true, 8, 9},     {9, true, 17, 9},    {9, true, 26, 9},
    {4, true, 35, 4},    {12, true, 39, 12},  {4, false, 51, 4},   {16, false, 55, 16},
    {1, false, 71, 1},   {1, false, 72, 1},   {1, false, 73, 1},   {1, false, 74, 1},
    {12, true, 75, 12},
};

// Must equal the end of the last slice: tilter 17 starts at 75 and has 12 entries, so 87. A table
// given fewer values would be filled up with zeros without a compile error.
constexpr int kEntries = 87;

// The three tables run in parallel: one index gives psi, theta and gamma of the same position, so
// an entry added or removed here must be matched in the other two, and every later row's first
// must shift.
const float kPsi[kEntries] = {
    0.04f, 0.082f, 0.029f, 0.038f,                                        // 1
    -0.023f, 0.061f, 0.091f, 0.105f,                                      // 5
    0.063f, 0.046f, 0.044f, 0.062f, 0.041f, 0.049f, -0.115f, 0.061f, 0.063f, // 6
    -0.026f, -0.007f, 0.006f, 0.034f, 0.042f, -0.004f, 0.066f, 0.068f, 0.037f, // 7
    0.046f, -0.017f, 0.054f, -0.039f, -0.032f, 0.0f, -0.035f, -0.032f, -0.006f, // 8
    0.0f, 0.0f, 180.0f, 180.0f,                                           // 9
    -0.041f, -0.045f, -0.073f, -0.065f, -0.018f, -0.08f, -0.076f, -0.044f, -0.006f, 0.006f, -0.003f,
    -0.001f,                                                              // 10
    0, 0, 0, 0,                                                           // 11
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                       // 12
    0.0f, -0.015f, 0.0f, -0.0277f,                                        // 13-16
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                   // 17
};

const float kTheta[kEntries] = {
    0.012f, -0.01f, -0.01f, 0.009f,
    -0.004f, 0.002f, -0.007f, 0.022f,
    0.002f, 0.005f, -0.005f, 0.012f, -0.054f, -0.02f, -0.003f, 0.007f, 0.002f,
    0.015f, 0.022f, 0.035f, 0.014f, 0.016f, 0.024f, 0.021f, 0.015f, -0.006f,
    -0.005f, 0.009f, 0.021f, -0.017f, -0.012f, -0.004f, -0.015f, -0.013f, -0.01f,
    0.0f, 0.0f, 0.0f, 0.0f,
    0.015f, 0.029f, 0.021f, 0.011f, 0.023f, 0.022f, 0.018f, 0.003f, 0.028f, 0.04f, 0.022f, 0.023f,
    0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0.0f, -0.027f, 0.0f, -0.0091f,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

const float kGamma[kEntries] = {
    0.046f, 0.01f, 0.03f, 0.018f,
    0.159f, 0.144f, 0.082f, 0.041f,
    0.017f, -0.008f, -0.057f, 0.018f, 0.019f, -0.053f, 0.008f, 0.023f, 0.027f,
    0.057f, 0.005f, 0.022f, 0.037f, 0.027f, 0.047f, 0.024f, 0.051f, 0.05f,
    0.052f, 0.032f, 0.012f, -0.005f, 0.002f, -0.003f, -0.006f, 0.005f, 0.001f,
    0.0f, 0.0f, 0.0f, 0.0f,
    0.012f, -0.241f, 0.012f, 0.012f, -0.019f, 0.025f, 0.022f, 0.063f, -0.006f, 0.014f, 0.059f, 0.039f,
    0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0.0f, -0.044f, 0.0f, 0.0671f,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

} // namespace

namespace TTilterTable {

// Guards each lookup in kRows, where tilter n sits at index n - 1.
bool IsTilter(int tilter)
{
    return tilter >= 1 && tilter <= kTilters;
}

int PositionLimit(int tilter)
{
    return IsTilter(tilter) ? kRows[tilter - 1].limit : 0;
}

bool PositionEnabled(int tilter)
{
    return IsTilter(tilter) && kRows[tilter - 1].enabled;
}

int PositionCount(int tilter)
{
    // The conditional applies to the whole && expression, so an unknown tilter yields 0 before its
    // row is read.
    return IsTilter(tilter) && kRows[tilter - 1].first >= 0 ? kRows[tilter - 1].count : 0;
}

TAngles Entry(int tilter, int position)
{
    const int count = PositionCount(tilter);
    // Has to return before the clamp: with a count of 0 the upper bound would lie below the lower
    // one, and first may be -1.
    if (count == 0)
        return {};
    // Positions count from 1. Tilter 6, position 3 gives 8 + 3 - 1 = 10, so psi 0.044, theta
    // -0.005, gamma -0.057; position 12 is clamped to 9 and gives index 16, the last before tilter
    // 7 starts at 17.
    const int index = kRows[tilter - 1].first + qBound(1, position, count) - 1;
    return {kPsi[index], kTheta[index], kGamma[index]};
}

} // namespace TTilterTable
