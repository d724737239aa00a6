#pragma once

#include "params/wmmcoeffs.h"

#include <array>

// The coefficient set of the 2020 model generation: 90 rows of a degree-12 model, its epoch
// and the three words of the file's header line. A plain value: copying copies everything.
class WmmCoeffs2020 : public WmmCoeffs
{
public:
    static constexpr int RowCount = kWmm2020RowCount;
    static constexpr int ImageSize = 1660;
    static constexpr int ImageHeaderSize = 40;

    // Epoch 0, every row zero, empty texts.
    WmmCoeffs2020();
    WmmCoeffs2020(const WmmCoeffs2020 &) = default;
    WmmCoeffs2020 &operator=(const WmmCoeffs2020 &) = default;
    ~WmmCoeffs2020() override;

    // The WMM2020 coefficients as published, epoch 2020.0, empty texts.
    static WmmCoeffs2020 builtIn();

    // A new set read from a ".COF" file, owned by the caller, or null when the file cannot be
    // read; never a half-filled set.
    static WmmCoeffs2020 *fromCofFile(const QString &path);

    bool readCofFile(const QString &path) override;
    // The same; a refused file leaves the set as it was and, when error is given, says why
    // (a file that is not a plain file, a line that is not what it must be). Every row must
    // hold six finite numbers, a whole degree 1 to 12 and a whole order 0 to the degree, and
    // no (degree, order) twice.
    bool readCofFile(const QString &path, QString *error);
    QString toCofText() const override;
    // The header line as the image holds it; the image keeps only its first ImageHeaderSize
    // bytes, and a cut header no longer reads back, so a set whose header does not fit must
    // not go to a device.
    QByteArray imageHeader() const;
    bool headerFitsImage() const;
    QByteArray toDeviceImage() const override;
    bool fromDeviceImage(const QByteArray &image) override;

    double epoch;
    std::array<WmmCoeffRow, RowCount> rows;
    QString epochText;
    QString modelName;
    QString dateText;
};
