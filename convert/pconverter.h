#ifndef PCONVERTER_H
#define PCONVERTER_H

#include "convert/outputclash.h"
#include "export/imrexportrecords.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>

class PData;
class PKernel;
class PParam;
class PRecordingReader;
class QFile;
class QFileDevice;
class QIODevice;
class TextSaveFile;

enum P_ConversionMode {
    cmReport = 0,
    cmAdcToClbReport = 1,
    cmRawImuData = 2,
    cmLogDataToBinFile = 3,
    cmCombineRawImuAndGps = 4,
    cmImrData = 5,
    cmDmrData = 6,
};

// Converts one request (a list of recorded files and a mode) in its own thread: record files
// to text and to the IMU, IMR and DMR files of post-processing, raw device logs to record
// files, INS data and a NovAtel GNSS log to one ".gps" file. It names the file in hand, reports progress, and
// ends with one result for the request. Every output is written under a temporary name and
// appears whole or not at all; an output that would replace an input, or that another
// file of the request writes too, refuses the whole request with a reason before anything is
// written.
//
// cancel() ends the request at the next record or chunk; the destructor cancels and waits
// for the record in hand only.
class PConverter : public QThread
{
    Q_OBJECT

public:
    explicit PConverter(PKernel *kernel, QObject *parent = nullptr);
    ~PConverter() override;

    // Starters: they take the request and start the thread below the GUI and link threads.
    void convertFiles(const QStringList &files, quint8 programTypeCode, int mode);
    void convertLogDataToBinFile(const QString &parameterFileName, const QStringList &files, PParam *settings,
                                 int mode);
    void combineRawImuAndGpsData(const QString &insFile, const QString &gnssFile, bool includeWheelData);

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // Why files of the request failed, one sentence a file, for the completion slot.
    QStringList errors() const;
    // What a successful conversion still wants the operator to know (records an export cut
    // at a time jump), one sentence each.
    QStringList notices() const;

    // The options of the IMU, IMR and DMR conversions, keyed by input file path; set before
    // the request starts. A file without an entry takes the defaults.
    void setRawImuOptions(const QMap<QString, P_RawIMU_ConversionOptions> &options) { m_rawImuOptions = options; }
    void setImrOptions(const QMap<QString, P_IMR_ConversionOptions> &options) { m_imrOptions = options; }
    void setDmrOptions(const QMap<QString, P_DMR_ConversionOptions> &options) { m_dmrOptions = options; }

    // The per-file conversions, run in the converter's thread (public for the tests).
    bool convertBinToTxt(const QString &fileName);
    bool convertLogFileToBin(const QString &parameterFileName, const QString &logFileName);
    bool convertDatToTxt(const QString &fileName);
    bool convertRdtToTxt(const QString &fileName);
    bool convertBinToClbReport(const QString &fileName);
    bool convertBinToImu(const QString &fileName);
    bool convertBinToImr(const QString &fileName);
    bool convertBinToDmr(const QString &fileName);
    bool combineInsAndGnssFiles(const QString &insFile, const QString &gnssFile, bool includeWheel);

    // What each file of a request of this mode reads and writes, for the check that refuses a
    // request whose outputs would land on its inputs or on one another.
    static QList<ConversionFiles> requestFiles(int mode, const QStringList &files, const QString &parameterFileName,
                                               const QString &gnssFileName);

    void emitFileStatus(const QFileDevice &file);
    // The status text of a file name: names longer than 50 characters are cut in the middle.
    static QString shortStatusName(const QString &name);

    // The least time between two progress signals; the first and the last of a file always go.
    static int progressIntervalMs();

signals:
    void statusChanged(const QString &text);
    void positionChanged(int position, int total);
    void finished(bool result);

protected:
    void run() override;

private:
    bool convertFile(const QString &name);
    static QStringList plannedOutputs(int mode, const QString &name);
    bool acceptsSuffix(const QString &name) const;
    void fail(const QString &reason);
    void notice(const QString &text);
    bool convertBinToExport(const QString &fileName, int mode);
    void startProgress(qint64 total);
    void stepProgress();
    void endProgress();

    // Parts of the text conversions: one line a record of the reader, as line adds it, after
    // a title and a header line wherever the layout changes when title is given.
    bool writeRecordLines(PRecordingReader &reader, TextSaveFile &out, PData &data,
                          const std::function<QString()> &title, const std::function<void(QString &)> &line);
    bool writeLines(TextSaveFile &out, QString &lines, bool last);
    // Reads records of size bytes up to the progress total; decode adds each one's text to
    // lines, the walk ends the line and sends the lines on in blocks. False, with the reason
    // (readFailure takes the file and the record's number), at a read or write error; true at
    // the end and at a cancel, which finishTextConversion reports.
    bool walkRecords(QIODevice &in, TextSaveFile &out, QString &lines, int size, const QString &fileName,
                     const QString &readFailure, const std::function<void(const QByteArray &, QString &)> &decode);
    // The opening and the end of the text conversions: the status, the parameter record (from
    // {name}.prm, or the stored frame {name}.rpm) and the input; then the last lines, and the
    // output committed only when all went well.
    bool openTextConversion(const QString &fileName, TextSaveFile &out, PParam &param, bool parameterFrame, QFile &in);
    bool finishTextConversion(const QString &fileName, TextSaveFile &out, QString &lines, bool ok);
    // The parameter record of a record file, {name}.prm (or the stored frame {name}.rpm), with
    // the converter's program type; and the record file's initial-alignment record. Each says
    // why it failed.
    bool loadParameters(const QString &fileName, PParam &param, bool parameterFrame);
    // Opens the text of a recording and starts its lines with the parameter report and the
    // initial-alignment lines.
    bool startRecordingText(TextSaveFile &out, PParam &param, PData &data, QString &lines);
    bool readAlignmentRecord(const QString &fileName, PData &data, QIODevice &in);

    PKernel *m_kernel = nullptr;
    // The program area of the kernel's settings record, copied when a log conversion is asked
    // for (empty otherwise): the converter's thread never reads the kernel's records.
    static constexpr int kProgramAreaStart = 2048;
    static constexpr int kProgramAreaBytes = 1024;
    QByteArray m_programArea;
    QStringList m_files;
    QString m_parameterFileName;
    QString m_gnssFileName;
    quint8 m_programTypeCode = 0;
    int m_mode = cmReport;
    bool m_includeWheelData = false;

    qint64 m_total = 0;
    qint64 m_position = 0;
    qint64 m_positionSent = -1;
    QElapsedTimer m_progressClock;

    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_errorsMutex;
    QStringList m_errors;
    QStringList m_notices;
    QMap<QString, P_RawIMU_ConversionOptions> m_rawImuOptions;
    QMap<QString, P_IMR_ConversionOptions> m_imrOptions;
    QMap<QString, P_DMR_ConversionOptions> m_dmrOptions;
    QString m_currentFile;
};

#endif // PCONVERTER_H
