// The recorded-file viewer:
//   openFile   refuse, with its reason, what is no plain file or has no recording's suffix
//              ("bin", "dat", in any case); empty the plot; load {folder}/{base}.prm into the
//              kernel's data parameters (a missing or unreadable one: told, nothing more);
//              reset the decoded data; by the suffix build the lines and load; then end the
//              data run, rescale and replot once
//   loadBin    through the recording reader: alignment record, the format told from the
//              first records, the record count (user-defined and VAPK records each by its
//              own header, under the progress dialog, which can abort it); one read and one
//              decode a record, a point for each complete sample; a record whose header names
//              no layout ends the load there, and the tab says which record and why; so do
//              data that end inside a record (most often the recording's last, cut short)
//   loadAdc    22-byte ADC records, no header
// The lines are summaries: every 256 plotted records the load leaves a mark (where the records
// stand and the decoder's state) from which the recording reads again the samples a view needs.
// A recording larger than the memory left is loaded as far as its summaries fit; one message
// then says how far.
#include "app/filedataviewertab.h"

#include "app/mainwindow.h"
#include "app/viewerrecording.h"
#include "widgets/runviewstyle.h"
#include "decoding/p_data.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/plainfile.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QProgressDialog>

#include <QtMath>

#include <climits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The dialog is told the count a few hundred times a load, not once a record: each time it
// runs the event loop, which would cost more than the decoding. It is told at least every
// kProgressEveryMs as well (looked at every kProgressLook records), so that a long load holds
// the window no longer between two updates; and it shows within a tenth of a second of a
// load that goes on (before it shows, an update does not run the event loop).
constexpr int kProgressUpdates = 200;
constexpr qint64 kProgressEveryMs = 25;
constexpr int kProgressLook = 256;
constexpr int kDefaultProgressDelay = 50;
// The count of user-defined-data and VAPK records walks every header: its progress is told
// in steps of the data's bytes.
constexpr int kCountSteps = 1 << 20;

int s_progressDelay = kDefaultProgressDelay;
qint64 s_memoryLeft = -1;

} // namespace

FileDataViewerTab::FileDataViewerTab(QWidget *parent) : VistrelPlot(parent)
{
    setObjectName(QStringLiteral("fileDataViewerTab"));
    m_window = qobject_cast<MainWindow *>(parent);
    if (m_window)
        m_kernel = m_window->kernel();
    if (m_kernel)
        setBackgroundColor(interfaceColour(*m_kernel->settings()));
    setUpdateMode(UpdateByCaller);
    setCurvesKeepPoints(true);
    // The recording's reads are made for threads side by side.
    setConcurrentLineReads(true);
    setXTitle(tr("Time (s)"));
    setYTitle(tr("Loaded data"));
    setLegendVisible(true);
    setLegendWidth(100);
    // Told from the paint, which must not change the lines under its feet.
    connect(this, &VistrelPlot::samplesUnreadable, this, &FileDataViewerTab::recordingChanged, Qt::QueuedConnection);
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        if (!m_recording)
            return;
        if (!m_recording->fileUnchanged())
            recordingChanged();
        else if (m_recording->grown())
            recordingGrown();
    });
}

FileDataViewerTab::~FileDataViewerTab()
{
    // Its decoding thread tells this tab when samples come: it ends first.
    if (m_recording)
        m_recording->stop();
}

void FileDataViewerTab::setProgressDelay(int ms)
{
    s_progressDelay = ms < 0 ? kDefaultProgressDelay : ms;
}

void FileDataViewerTab::setMemoryLeft(qint64 bytes)
{
    s_memoryLeft = bytes;
}

void FileDataViewerTab::paintEvent(QPaintEvent *event)
{
    // The buckets the recording keeps decoded follow the width the view is drawn at. What
    // takes longer to decode than a paint may is decoded beside it, and painted when it comes.
    if (!m_recording) {
        VistrelPlot::paintEvent(event);
        return;
    }
    m_recording->beginView(qCeil(plotArea().width() * devicePixelRatioF()), [this] {
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    });
    VistrelPlot::paintEvent(event);
    m_recording->endView();
    // A grown file the watcher did not report (one on a network share, say) is found by a read.
    if (m_recording->grown())
        QMetaObject::invokeMethod(this, &FileDataViewerTab::recordingGrown, Qt::QueuedConnection);
}

void FileDataViewerTab::openFile(const QString &fileName)
{
    // Refused before anything is touched, what is shown stays: a pipe named like a recording
    // would hold the window in the open, and a file of another kind (a report, a parameter
    // file) would load its parameters and show nothing. An empty plot says why it is empty.
    QString refused = plainFileRefusal(fileName);
    if (refused.isEmpty() && PRecordingReader::kindOf(fileName) == PRecordingReader::Kind::None)
        refused = PRecordingReader::notARecording(fileName);
    if (!refused.isEmpty()) {
        if (lineCount() == 0)
            setNotice(tr("Nothing loaded: %1").arg(refused));
        if (auto *mainWindow = qobject_cast<MainWindow *>(window()))
            mainWindow->showInfo(false, refused);
        return;
    }
    removeLines();
    setNotice(QString());
    if (m_recording)
        m_recording->stop();
    m_recording.reset();
    m_charged = 0;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_recordsRead = 0;
    m_recordCount = 0;
    m_fOut = 0;
    m_loadError.clear();
    m_outOfMemory = false;
    if (!m_kernel)
        return;
    // The points may take three quarters of what is left; the rest stays for the program and
    // the system. Nothing told: no limit.
    const qint64 left = s_memoryLeft >= 0 ? s_memoryLeft : PlotMemory::available();
    setPointMemoryLimit(left < 0 ? 0 : pointMemory() + qMax<qint64>(1, left / 4 * 3));
    PParam *dataParams = m_kernel->dataParams();
    PData *data = m_kernel->data();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    // Without its parameters a recording cannot be read: told as every command tells it.
    const QString refusal = PRecordingReader::parameterFileRefusal(fileName, *dataParams);
    if (!refusal.isEmpty()) {
        m_loadError = refusal;
        setNotice(tr("Nothing loaded: %1").arg(refusal));
        if (m_window)
            m_window->showInfo(false, refusal);
        return;
    }
    data->curParamChanged();
    dataParams->setU8(ParamOffset::programType, programType);
    data->resetData();

    if (PRecordingReader::kindOf(fileName) == PRecordingReader::Kind::Records) {
        createLines(data, *dataParams, programType, dataParams->outputDataFormat());
        loadBinData(fileName);
    } else {
        createAdcLines(programType);
        loadAdcData(fileName);
    }
    data->terminate();
    finishLineSummaries();
    if (m_recording) {
        std::vector<std::weak_ptr<const PlotSummary>> summaries;
        for (const VistrelPlotLine &l : lines())
            summaries.push_back(l.summary);
        m_recording->checkAgainst(std::move(summaries));
    }
#ifdef __GLIBC__
    // What the load let go (the spans the lines now share, the summaries' grown arrays) lies
    // between what it keeps: handed back now, it leaves room for the buckets the views decode.
    malloc_trim(0);
#endif
    calculateExtremums();
    updatePlot();
    if (m_recording)
        m_watcher->addPath(fileName);
    if (m_outOfMemory) {
        double shown = 0;
        for (const VistrelPlotLine &l : lines())
            if (l.hasSamples())
                shown = qMax(shown, l.maxX);
        m_loadError = tr("The recording does not fit in the memory left: it is loaded up to %1 s, %2 of %3 records.")
                          .arg(shown, 0, 'f', 2)
                          .arg(m_recordsRead)
                          .arg(m_recordCount);
        if (m_window)
            m_window->showInfo(false, m_loadError);
        setNotice(m_loadError);
    }
}

void FileDataViewerTab::rebuildLines(int format)
{
    PParam *dataParams = m_kernel->dataParams();
    dataParams->setU8(ParamOffset::outputDataFormat, quint8(format));
    removeLines();
    createLines(m_kernel->data(), *dataParams, m_kernel->settings()->u8(ParamOffset::programType), quint8(format));
}

bool FileDataViewerTab::markPoint(qint64 point, qint64 position, qint64 recordsRead)
{
    std::vector<qint64> lineSamples;
    lineSamples.reserve(size_t(model().lines.size()));
    for (const VistrelPlotLine &l : model().lines)
        lineSamples.push_back(l.building ? l.building->size() : -1);
    m_recording->mark(point, position, recordsRead, m_kernel->data()->decodingState(), lineSamples);
    qint64 held = m_recording->bytes();
    for (const VistrelPlotLine &l : model().lines)
        if (l.building)
            held += l.building->bytes();
    PlotMemory &memory = *model().memory;
    if (held > m_charged && !memory.take(held - m_charged))
        return false;
    m_charged = qMax(m_charged, held);
    return true;
}

void FileDataViewerTab::recordingChanged()
{
    // Told once, and only for the recording shown: a paint of an earlier one may have asked.
    bool unreadable = m_recording && m_recording->failed();
    for (const VistrelPlotLine &l : model().lines)
        unreadable = unreadable || (l.summary && l.summary->failed());
    if (!unreadable)
        return;
    // Samples read again that are not those summed up: the loaded bytes changed where the
    // file's size, time and sampled pieces did not show it.
    m_loadError = m_recording && m_recording->failed()
        ? m_recording->errorString()
        : tr("%1 has changed since it was loaded: the records read again for the view are not those loaded. Open it "
             "again to see it as it is now.")
              .arg(m_recording ? m_recording->fileName() : tr("the recording"));
    // What is drawn, and the statistics the legend gives, would no longer be the file's.
    const bool outOfMemory = m_recording && m_recording->outOfMemory();
    removeLines();
    if (m_recording)
        m_recording->stop();
    m_recording.reset();
    if (!outOfMemory) {
        setNotice(tr("The recording is no longer shown: %1").arg(m_loadError));
        return;
    }
    // Told as the load tells a recording that does not fit.
    setNotice(m_loadError);
    if (m_window)
        m_window->showInfo(false, m_loadError);
}

void FileDataViewerTab::recordingGrown()
{
    // A recording still being written: what was loaded stays shown and is read on. Asked
    // for by a paint or the watcher of a recording opened before this one, it is not told:
    // the load's progress dialog runs the event loop, where such a call can still wait.
    if (!m_recording || !m_recording->grown())
        return;
    const QString grown = tr("More records have arrived in %1 since it was loaded: open it again to load them.")
                              .arg(m_recording->fileName());
    if (notice().contains(grown))
        return;
    setNotice(notice().isEmpty() ? grown : notice() + QLatin1Char(' ') + grown);
}

void FileDataViewerTab::setRecordCount(int count, QProgressDialog &progress)
{
    m_recordCount = count;
    m_progressStep = qMax(1, count / kProgressUpdates);
    progress.setRange(0, count);
    const qint32 duration = m_fOut > 0 ? qint32((qint64(count) + m_fOut - 1) / m_fOut) : 0;
    m_kernel->dataParams()->setRunDuration(duration);
}

bool FileDataViewerTab::stepProgress(QProgressDialog &progress)
{
    ++m_recordsRead;
    if (m_recordsRead % m_progressStep == 0 || m_recordsRead == m_recordCount
        || (m_recordsRead % kProgressLook == 0 && m_progressClock.hasExpired(kProgressEveryMs))) {
        progress.setValue(m_recordsRead);
        m_progressClock.start();
    }
    return !progress.wasCanceled();
}

bool FileDataViewerTab::countRecords(PRecordingReader &reader, QProgressDialog &progress)
{
    const qint64 start = reader.position();
    const qint64 bytes = qMax<qint64>(1, reader.dataBytes());
    progress.setRange(0, kCountSteps);
    progress.setValue(0);
    m_progressClock.start();
    int told = 0;
    int looked = 0;
    const qint64 count = reader.countRecords([&] {
        if (++looked % kProgressLook != 0)
            return true;
        const int step = int((reader.position() - start) * kCountSteps / bytes);
        if (step >= told + kCountSteps / kProgressUpdates || (step > told && m_progressClock.hasExpired(kProgressEveryMs))) {
            told = step;
            progress.setValue(step);
            m_progressClock.start();
        }
        return !progress.wasCanceled();
    });
    // Aborted while counting: nothing is loaded.
    if (progress.wasCanceled())
        return false;
    setRecordCount(int(qMin<qint64>(count, INT_MAX)), progress);
    return true;
}

void FileDataViewerTab::loadRecords(PRecordingReader &reader, QProgressDialog &progress)
{
    PData *data = m_kernel->data();
    const PParam &dataParams = *m_kernel->dataParams();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    const quint8 format = quint8(reader.format());
    const bool configurable = format == odfUDD || format == odfVAPK;
    quint64 curves = curvesVersion();
    qint64 point = 0;
    if (!markPoint(0, reader.position(), reader.recordsRead()))
        m_outOfMemory = true;
    while (!m_outOfMemory && reader.next()) {
        const P_Data &sample = data->currentData;
        if (sample.isComplete()) {
            if (!roomForSample()) {
                m_outOfMemory = true;
                break;
            }
            setSampleOrigin(point);
            addData(ViewerRecording::sampleTime(sample.packetCount, m_fOut), sample, dataParams, programType, format,
                    m_kernel);
            if (configurable && curvesVersion() != curves) {
                curves = curvesVersion();
                m_recording->routeCurves(point, curveLines());
            }
            ++point;
            // The record is shown, and counted, even when its mark finds no more room.
            if (point % ViewerRecording::kMarkEvery == 0 && !markPoint(point, reader.position(), reader.recordsRead()))
                m_outOfMemory = true;
        }
        if (!stepProgress(progress) || m_outOfMemory)
            break;
    }
    m_recording->finishLoad(point, lineCount());
    m_loadError = reader.errorString();
    // Data that end inside a record are told as a damaged record is, with the likely cause
    // the reader gives (most often a recording that ended while its last record was written).
    // Unless the file has grown meanwhile: then it is a recording still being written, whose
    // last record was half on disk when it was loaded.
    bool partial = false;
    if (m_loadError.isEmpty()) {
        if (m_recording->fileUnchanged() && m_recording->grown()) {
            recordingGrown();
        } else {
            m_loadError = reader.partialRecordString();
            partial = true;
        }
    }
    // The reason names the record; what came before it stays shown (a record cut short says
    // so itself).
    if (m_loadError.isEmpty())
        return;
    if (m_recordsRead == 0)
        setNotice(tr("Nothing loaded: %1").arg(m_loadError));
    else if (partial)
        setNotice(tr("Loading stopped at %1").arg(m_loadError));
    else
        setNotice(tr("Loading stopped at %1 The records before it are shown.").arg(m_loadError));
}

bool FileDataViewerTab::startRecording(const QString &fileName, int kind)
{
    auto recording = std::make_shared<ViewerRecording>();
    if (!recording->open(fileName, m_kernel->settings()->u8(ParamOffset::programType), ViewerRecording::Kind(kind),
                         m_fOut)) {
        m_loadError = recording->errorString();
        setNotice(tr("Nothing loaded: %1").arg(m_loadError));
        return false;
    }
    m_recording = recording;
    beginLineSummaries([recording](int line) {
        return PlotSummary::Readers(ViewerRecording::reader(recording, line), ViewerRecording::cutsReader(recording, line));
    });
    return true;
}

void FileDataViewerTab::loadBinData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    PParam *dataParams = m_kernel->dataParams();
    const int stored = dataParams->outputDataFormat();
    PRecordingReader reader(*m_kernel->data());
    if (!reader.open(file)) {
        m_loadError = reader.errorString();
        setNotice(tr("Nothing loaded: %1").arg(m_loadError));
        return;
    }
    if (reader.format() != stored)
        rebuildLines(reader.format());

    m_recordsRead = 0;
    m_fOut = dataParams->u16(ParamOffset::f_out);
    if (reader.hasLayout() && !startRecording(fileName, int(ViewerRecording::Kind::Records)))
        return;
    // A recording still being written is loaded as far as the recording found it: what grows
    // after that is told as more records, not read half.
    if (m_recording)
        reader.setEnd(m_recording->size());

    QProgressDialog progress(tr("Loading TELV data..."), tr("Abort"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(s_progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    m_progress = &progress;
    if (reader.hasLayout() && countRecords(reader, progress))
        loadRecords(reader, progress);
    m_progress = nullptr;
}

void FileDataViewerTab::loadAdcData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_recordsRead = 0;
    m_fOut = m_kernel->dataParams()->u16(ParamOffset::f_out);
    if (!startRecording(fileName, int(ViewerRecording::Kind::Adc)))
        return;
    constexpr int size = int(sizeof(P_RunAdcDataPl));
    QProgressDialog progress(tr("Loading adc data..."), tr("Abort"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(s_progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    m_progress = &progress;
    // As far as the recording found the file, as the record files are loaded.
    const qint64 loaded = m_recording->size();
    setRecordCount(int(qMin<qint64>(loaded / size, INT_MAX)), progress);
    progress.setValue(0);
    m_progressClock.start();

    PData *data = m_kernel->data();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    P_RunAdcDataPl record;
    qint64 point = 0;
    qint64 read = 0;
    if (!markPoint(0, file.pos(), 0))
        m_outOfMemory = true;
    while (!m_outOfMemory && file.pos() + size <= loaded
           && file.read(reinterpret_cast<char *>(&record), size) == size) {
        ++read;
        data->setAdcData(record);
        const P_Data &sample = data->currentData;
        if (sample.isComplete()) {
            if (!roomForSample()) {
                m_outOfMemory = true;
                break;
            }
            setSampleOrigin(point);
            addAdcData(ViewerRecording::sampleTime(sample.packetCount, m_fOut), sample, programType);
            ++point;
            if (point % ViewerRecording::kMarkEvery == 0 && !markPoint(point, file.pos(), read))
                m_outOfMemory = true;
        }
        if (!stepProgress(progress) || m_outOfMemory)
            break;
    }
    m_recording->finishLoad(point, lineCount());
    m_progress = nullptr;
}
