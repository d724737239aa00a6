#ifndef FILEDATAVIEWERTAB_H
#define FILEDATAVIEWERTAB_H

#include "plot/vistrelplot.h"

#include <QElapsedTimer>

#include <memory>

class MainWindow;
class PKernel;
class PRecordingReader;
class QFileSystemWatcher;
class QProgressDialog;
class ViewerRecording;

// A recorded file shown as plot lines, without a device: a record file (".bin") or an ADC
// record file (".dat"), each with its parameter file beside it. The records go through the
// kernel's own decoded-data object and data parameters, the decoders of a live run, under a
// progress dialog the operator can abort; what was loaded until then stays shown. The lines
// keep a summary of their samples, not every point, so that a day of records fits in memory;
// a view that needs the samples themselves reads them again from the file, which must stay
// as it was: a file that changes or goes is told in the tab and no longer drawn; one that only
// grows (a recording still being written) stays shown as loaded, and the tab says so.
class FileDataViewerTab : public VistrelPlot
{
    Q_OBJECT
public:
    explicit FileDataViewerTab(QWidget *parent);
    ~FileDataViewerTab() override;

    // Records read by the last load, and the count the file holds.
    int recordsRead() const { return m_recordsRead; }
    int recordCount() const { return m_recordCount; }
    int outputRate() const { return m_fOut; }
    // Why the last load stopped before the end of its file (a record whose header names no
    // layout, or no memory left for more points), or empty. The plot keeps what came before.
    QString loadError() const { return m_loadError; }
    // The recording the lines read their samples from, null before a load.
    ViewerRecording *recording() const { return m_recording.get(); }
    // The progress dialog of the load in hand, null between loads.
    QProgressDialog *progressDialog() const { return m_progress; }

    // How long a load runs before its progress dialog shows (a test shows it at once); -1:
    // as the program has it.
    static void setProgressDelay(int ms);
    // The memory a load may still take, as a test sets it; -1 asks the system.
    static void setMemoryLeft(qint64 bytes);

public slots:
    void openFile(const QString &fileName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadBinData(const QString &fileName);
    void loadAdcData(const QString &fileName);
    // The record loop of the fixed-size records and of the self-describing ones alike: one
    // read per record, the decode, a point for each complete sample.
    void loadRecords(PRecordingReader &reader, QProgressDialog &progress);
    // Sets the count, the dialog's maximum and the recording duration of the file.
    void setRecordCount(int count, QProgressDialog &progress);
    // The records from the reader's position counted, with their progress in the dialog, and
    // the count set; false when the operator aborted the count.
    bool countRecords(PRecordingReader &reader, QProgressDialog &progress);
    // A mark of where the records stand every so many plotted records, and the memory the
    // summaries and the marks hold charged to the plot's; false when it has no more room.
    bool markPoint(qint64 point, qint64 position, qint64 recordsRead);
    // The recording the lines read from, opened for the kind of records (ViewerRecording::Kind);
    // false, with the reason in the tab, when it cannot be.
    bool startRecording(const QString &fileName, int kind);
    void recordingChanged();
    void recordingGrown();
    bool stepProgress(QProgressDialog &progress);
    void rebuildLines(int format);

    MainWindow *m_window = nullptr;
    PKernel *m_kernel = nullptr;
    int m_recordsRead = 0;
    int m_recordCount = 0;
    int m_fOut = 0;
    int m_progressStep = 1;
    // Since the dialog was last told.
    QElapsedTimer m_progressClock;
    QString m_loadError;
    bool m_outOfMemory = false;
    QProgressDialog *m_progress = nullptr;
    std::shared_ptr<ViewerRecording> m_recording;
    qint64 m_charged = 0;
    QFileSystemWatcher *m_watcher = nullptr;
};

#endif
