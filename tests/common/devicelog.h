// A raw byte log as the device sends it after a start: for the conversions that read one.
#pragma once

#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QByteArray>

namespace testfiles {

// The start acknowledgement, the alignment report unless left out, then n main-data packages
// of format 6 counted from 0.
inline QByteArray deviceLog(int n, bool withReport = true)
{
    QByteArray log = testdevice::makeFrame(0x01, 0x00, QByteArray::fromHex("0d00"));
    if (withReport)
        log += TestDeviceGenerator::basicReport(100, TestDeviceReportValues());
    for (int i = 0; i < n; ++i) {
        TestDeviceGenerator::Context c;
        c.code = 0x90;
        c.counter = quint32(i);
        log += TestDeviceGenerator::samplePackages(6, c).value(0);
    }
    return log;
}

} // namespace testfiles
