// Record files to the IMU, IMR and DMR files of GNSS/INS post-processing:
//
//   refuse a format the export does not take, before anything is opened for writing
//   load {name}.prm (program type replaced by the converter's), open the record file,
//   read its alignment record
//   options of this file from the map (taken out), else the defaults; IMR: the lever arm of
//   the parameter record; DMR: its GNSS reference week
//   write the header (IMR, DMR) and one record per record the recording reader decodes;
//   user-defined data (each record by its own header): the header before the first ready
//   record, and a record that is not ready, or whose header names no layout, ends the file
//   IMR, DMR: a forward time jump of 100 s or more that the next record goes on from cuts
//   the records before it (reported); one whose next record comes back is kept (reported)
//   commit {name}.imu/.imr/.dmr only when every whole record was taken; a partial record at
//   the end is ignored. Cancel, a failed read or write: no output, an earlier one stays.
#include "convert/pconverter.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringList>

namespace {


struct ExportFormat
{
    quint8 format;
    bool skipFirst;  // the multiplexed slow data arrive over several records
};

// The formats the IMU and IMR files take; the DMR file only 36 and 46.
const ExportFormat kExportFormats[] = {
    {11, true},  {12, true},  {13, false}, {21, false}, {24, false}, {29, false},
    {30, false}, {31, false}, {32, false}, {36, false}, {37, false}, {42, false},
    {43, false}, {45, false}, {46, false}, {47, false}, {53, false},
};

const ExportFormat *findExportFormat(int format, int mode)
{
    if (mode == cmDmrData && format != odfTelvOPVTADOutput && format != odfUDD)
        return nullptr;
    for (const ExportFormat &f : kExportFormats)
        if (f.format == format)
            return &f;
    return nullptr;
}

template <typename T>
T takeOptions(QMap<QString, T> &map, const QString &fileName)
{
    for (const QString &key : {fileName, QDir::cleanPath(QFileInfo(fileName).absoluteFilePath())}) {
        auto it = map.find(key);
        if (it != map.end()) {
            const T options = it.value();
            map.erase(it);
            return options;
        }
    }
    return T();
}

} // namespace

bool PConverter::convertBinToImu(const QString &fileName)
{
    return convertBinToExport(fileName, cmRawImuData);
}

bool PConverter::convertBinToImr(const QString &fileName)
{
    return convertBinToExport(fileName, cmImrData);
}

bool PConverter::convertBinToDmr(const QString &fileName)
{
    return convertBinToExport(fileName, cmDmrData);
}

bool PConverter::convertBinToExport(const QString &fileName, int mode)
{
    const QString base = filePathWithoutSuffix(fileName);
    const QString suffix = mode == cmRawImuData ? QStringLiteral(".imu")
                           : mode == cmImrData  ? QStringLiteral(".imr")
                                                : QStringLiteral(".dmr");
    // Unbuffered: every failed write shows where it happens, and the time-jump cut sees the
    // file as written.
    QSaveFile out(base + suffix);
    emitFileStatus(out);

    PParam param;
    if (!loadParameters(fileName, param, false))
        return false;
    const int format = param.outputDataFormat();
    const ExportFormat *exportFormat = findExportFormat(format, mode);
    if (!exportFormat) {
        fail(tr("%1: output data format %2 cannot be exported to %3.").arg(fileName).arg(format).arg(suffix));
        return false;
    }

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(fileName, in.errorString()));
        return false;
    }
    PData data(&param, m_kernel);
    PRecordingReader reader(data);
    if (!reader.open(in)) {
        fail(QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }

    P_RawIMU_ConversionOptions imuOptions;
    P_IMR_ConversionOptions imrOptions;
    P_DMR_ConversionOptions dmrOptions;
    if (mode == cmRawImuData) {
        imuOptions = takeOptions(m_rawImuOptions, fileName);
    } else if (mode == cmImrData) {
        imrOptions = takeOptions(m_imrOptions, fileName);
        imrOptions.leverArmValid = 1;
        imrOptions.leverArmX = qint32(param.i16(ParamOffset::ro_gps)) * 10;
        imrOptions.leverArmY = qint32(param.i16(ParamOffset::ro_gps + 2)) * 10;
        imrOptions.leverArmZ = qint32(param.i16(ParamOffset::ro_gps + 4)) * 10;
    } else {
        dmrOptions = takeOptions(m_dmrOptions, fileName);
        dmrOptions.gpsWeek = param.u16(ParamOffset::deviceInfo + DeviceInfoOffset::gpsWeek);
        data.initDmrExport();
    }

    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(tr("Cannot create %1: %2").arg(out.fileName(), out.errorString()));
        return false;
    }
    bool headerWritten = false;
    auto writeHeader = [&] {
        headerWritten = true;
        if (mode == cmImrData) {
            data.initImrExport();
            return data.writeImrHeader(imrOptions, &out);
        }
        if (mode == cmDmrData)
            return data.writeDmrHeader(dmrOptions, &out);
        return true;
    };
    auto writeRecord = [&] {
        if (mode == cmRawImuData)
            return data.writeImuRecord(quint8(format), imuOptions, &out, exportFormat->skipFirst);
        if (mode == cmImrData)
            return data.writeImrRecord(quint8(format), imrOptions, &out, exportFormat->skipFirst);
        return data.writeDmrRecord(quint8(format), dmrOptions, &out);
    };
    QString why;
    bool ok = true;
    const bool udd = reader.layout() == PRecordingReader::Layout::Udd;
    if (!reader.hasLayout()) {
        why = tr("%1: output data format %2 has no record layout.").arg(fileName).arg(format);
        ok = false;
    } else if (!udd && !writeHeader()) {
        // A user-defined-data recording writes its header before its first ready record.
        why = tr("Cannot write %1: %2").arg(out.fileName(), out.errorString());
        ok = false;
    }
    startProgress(ok ? reader.countRecords([this] { return !isCancelled(); }) : 0);
    while (ok && m_position < m_total) {
        if (isCancelled()) {
            ok = false;
            break;
        }
        if (!reader.next()) {
            why = reader.failed() ? QStringLiteral("%1: %2").arg(fileName, reader.errorString())
                                  : tr("%1: cannot read record %2.").arg(fileName).arg(m_position + 1);
            ok = false;
            break;
        }
        if (udd && !(mode == cmDmrData ? data.isUDDReadyForDMRData() : data.isUDDReadyForIMUData())) {
            why = mode == cmDmrData
                      ? tr("%1: record %2 has no time, or neither the odometer nor the air speed.")
                            .arg(fileName).arg(m_position + 1)
                      : tr("%1: record %2 has no time, gyro or accelerometer item.").arg(fileName).arg(m_position + 1);
            ok = false;
            break;
        }
        data.timeJumpTrimmer.setRecordNumber(reader.recordsRead());
        if ((!headerWritten && !writeHeader()) || !writeRecord()) {
            why = tr("Cannot write %1: %2").arg(out.fileName(), out.errorString());
            ok = false;
            break;
        }
        stepProgress();
    }
    // The records before a header that names no layout are no whole export.
    if (ok && reader.failed()) {
        why = QStringLiteral("%1: %2").arg(fileName, reader.errorString());
        ok = false;
    }
    // The records held back behind a jump that nothing showed to hold are written as recorded.
    if (ok && mode != cmRawImuData) {
        if (!data.timeJumpTrimmer.finish(out)) {
            why = tr("Cannot write %1: %2").arg(out.fileName(), out.errorString());
            ok = false;
        }
    }
    endProgress();
    if (ok && isCancelled())
        ok = false;
    if (!ok) {
        fail(why.isEmpty() ? tr("%1: the conversion was cancelled.").arg(fileName) : why);
        // Not commit(), which forces the whole temporary file to the disk before it sees the
        // cancel: the save file removes it when it goes out of scope.
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        fail(tr("Cannot write %1: %2").arg(out.fileName(), out.errorString()));
        return false;
    }
    if (data.timeJumpTrimmer.bytesCut() > 0) {
        const qint64 recordSize = mode == cmDmrData ? qint64(sizeof(P_DmrRecord)) : qint64(sizeof(P_ImrRecord));
        notice(tr("%1: %n record(s) before a forward time jump of 100 s or more were left out of %2.", nullptr,
                  int(data.timeJumpTrimmer.bytesCut() / recordSize))
                   .arg(fileName, out.fileName()));
    }
    const QVector<qint64> &spikes = data.timeJumpTrimmer.spikes();
    if (!spikes.isEmpty()) {
        // A recording of nothing but such times would make a notice of every record.
        constexpr int kNamed = 10;
        QStringList numbers;
        for (int i = 0; i < spikes.size() && i < kNamed; ++i)
            numbers << QString::number(spikes[i]);
        QString named = numbers.join(QStringLiteral(", "));
        if (spikes.size() > kNamed)
            named = tr("%1 and %n more", nullptr, int(spikes.size() - kNamed)).arg(named);
        notice(tr("%1: the time of record(s) %2 jumped 100 s or more ahead and did not hold; kept in %3 as "
                  "recorded.")
                   .arg(fileName, named, out.fileName()));
    }
    return true;
}
