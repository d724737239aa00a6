#pragma once

#include "protocol/wmm2020rows.h"

#include <QByteArray>
#include <QString>

// A coefficient set of one model generation in its three forms: in memory, as a ".COF" text
// file and as the binary image the device stores. Failures are reported by the results alone;
// the callers word the messages.
class WmmCoeffs
{
public:
    virtual ~WmmCoeffs();

    virtual bool readCofFile(const QString &path) = 0;
    virtual QString toCofText() const = 0;
    virtual QByteArray toDeviceImage() const = 0;
    virtual bool fromDeviceImage(const QByteArray &image) = 0;

protected:
    WmmCoeffs() = default;
    WmmCoeffs(const WmmCoeffs &) = default;
    WmmCoeffs &operator=(const WmmCoeffs &) = default;
};
