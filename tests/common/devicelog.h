// A raw byte log as the device sends it after a start, for the conversions that read one; and
// what the test device's own log shows it sent, for the runs that record it.
#pragma once

#include "decoding/outputdataformats.h"
#include "protocol/telvframe.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QByteArray>

#include <utility>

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

// What the device's own log shows it sent whole of a format (a package no fault cut): the
// records a recording of them holds, one after another, and how many. The records are given
// for the device-frame formats, whose records are their frames' payloads.
inline std::pair<QByteArray, int> recordsOfWholeFrames(const TestDeviceHost &device, int format)
{
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    const bool frames = info && info->input == OdfInput::Frame && info->recordSize > 0;
    QByteArray records;
    int whole = 0;
    QByteArray pieces; // of a frame sent split, until its last one
    for (const TestDeviceLogEntry &e : device.log()) {
        if (e.direction != TestDeviceLogEntry::ToHost
            || !e.meaning.contains(QStringLiteral("data package of format %1").arg(format))
            || e.meaning.contains(QStringLiteral("truncate")))
            continue;
        QByteArray bytes = e.bytes;
        if (frames && e.meaning.contains(QStringLiteral("split"))) {
            pieces += bytes;
            if (pieces.size() < info->recordSize + kTelvFrameOverhead)
                continue;
            bytes = pieces;
            pieces.clear();
        }
        // A fault may put bytes before the frame in the same entry: the frame is its end.
        if (frames)
            records += bytes.right(info->recordSize + kTelvFrameOverhead).mid(6, info->recordSize);
        ++whole;
    }
    return {records, whole};
}

} // namespace testfiles
