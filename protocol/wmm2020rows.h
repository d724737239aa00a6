#pragma once

// One Gauss coefficient row of a spherical-harmonic field model: degree n, order m, the
// coefficients at the model epoch (nT) and their yearly change (nT/year). n and m are whole
// numbers held as doubles, as the published files write them.
struct WmmCoeffRow
{
    double n;
    double m;
    double g;
    double h;
    double gdot;
    double hdot;
};

// The WMM2020 coefficients, epoch 2020.0: the program's built-in set and the Embedded
// module's model are this one table.
constexpr int kWmm2020RowCount = 90;
constexpr double kWmm2020Epoch = 2020.0;
extern const WmmCoeffRow kWmm2020Rows[kWmm2020RowCount];
