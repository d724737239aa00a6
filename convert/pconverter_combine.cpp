// INS raw-IMU data and a NovAtel GNSS log merged into {INS base}.gps:
//
//   refuse, before anything is opened for writing, a GNSS log that is the INS file (by the file
//   both names end at: a link, a hard link or a mounted folder counts as the file behind it);
//   an output on an input was refused with the request
//   open both inputs, write the merge to a temporary file, commit it only on success; an
//   earlier .gps stays when the merge fails, is cancelled or cannot be written whole.
#include "convert/pconverter.h"

#include "convert/span_rawimu_and_novatelbindatacombiner.h"
#include "export/recordfilepaths.h"
#include "support/plainfile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

bool PConverter::combineInsAndGnssFiles(const QString &insFile, const QString &gnssFile, bool includeWheel)
{
    const QString output = filePathWithoutSuffix(QFileInfo(insFile).absoluteFilePath()) + QStringLiteral(".gps");
    // An output on an input was refused with the request; one file read as both is refused here.
    if (sameFileKey(insFile) == sameFileKey(gnssFile)) {
        fail(tr("%1: the INS file and the GNSS file are the same file: %1 and %2 are both %3.")
                 .arg(insFile, gnssFile, resolvedFileName(insFile)));
        return false;
    }

    QFile ins(insFile);
    if (!ins.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(insFile, ins.errorString()));
        return false;
    }
    QFile gnss(gnssFile);
    if (!gnss.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(gnssFile, gnss.errorString()));
        return false;
    }
    QSaveFile out(output);
    // Unbuffered: a write that fails (a full disk) fails where it happens.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(tr("Cannot create %1: %2").arg(output, out.errorString()));
        return false;
    }
    emitFileStatus(out);

    SPAN_RawIMU_And_NovAtelBinDataCombiner combiner(&ins, &gnss, &out);
    combiner.setIncludeWheelData(includeWheel);
    combiner.setCancelFlag(&m_cancelled);
    startProgress(0);
    // Every INS record reports; the converter's own pacing keeps the receiver's queue short.
    connect(&combiner, &SPAN_RawIMU_And_NovAtelBinDataCombiner::positionChanged, this,
            [this](int position, int total) {
                m_total = total;
                m_position = position - 1;
                stepProgress();
            },
            Qt::DirectConnection);
    bool ok = combiner.combine();
    endProgress();
    if (!ok) {
        fail(QStringLiteral("%1: %2").arg(insFile, combiner.errorString()));
        // Not commit(), which forces the whole temporary file to the disk before it sees the
        // cancel: the save file removes it when it goes out of scope.
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        fail(tr("Cannot write %1: %2").arg(output, out.errorString()));
        return false;
    }
    return true;
}
