// The recorded-file viewer:
//   openFile   empty the plot; load {folder}/{base}.prm into the kernel's data parameters
//              (a missing one: nothing more); reset the decoded data; by the suffix
//              ("bin", "dat", case as written) build the lines and load; then end the data
//              run, rescale and replot once
//   loadBin    alignment record; the format told from the first records; the record count
//              from the file size (or, for user-defined and VAPK data, the first record's
//              length); one read and one decode a record, a point for each complete sample
//   loadAdc    22-byte ADC records, no header
#include "app/filedataviewertab.h"

#include "app/mainwindow.h"
#include "widgets/runviewstyle.h"
#include "convert/recordprobes.h"
#include "decoding/outputdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "udd/uddpacketlayout.h"
#include "udd/vapkdecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <climits>

namespace {

// A sample whose seven multiplexed slow-data slots have all arrived.
constexpr quint8 kCompleteSample = 127;
// The dialog is told the count a few hundred times a load, not once a record: each time it
// runs the event loop, which would cost more than the decoding.
constexpr int kProgressUpdates = 200;

int s_progressDelay = 500;

} // namespace

FileDataViewerTab::FileDataViewerTab(QWidget *parent) : VistrelPlot(parent)
{
    setObjectName(QStringLiteral("fileDataViewerTab"));
    if (auto *window = qobject_cast<MainWindow *>(parent))
        m_kernel = window->kernel();
    if (m_kernel)
        setBackgroundColor(interfaceColour(*m_kernel->settings()));
    setUpdateMode(UpdateByCaller);
    setXTitle(tr("Time (s)"));
    setYTitle(tr("Loaded data"));
    setLegendVisible(true);
    setLegendWidth(100);
}

FileDataViewerTab::~FileDataViewerTab() = default;

void FileDataViewerTab::setProgressDelay(int ms)
{
    s_progressDelay = ms;
}

void FileDataViewerTab::openFile(const QString &fileName)
{
    removeLines();
    m_recordsRead = 0;
    m_recordCount = 0;
    m_fOut = 0;
    if (!m_kernel)
        return;
    const QFileInfo fi(fileName);
    const QString paramFile = QStringLiteral("%1/%2.prm").arg(fi.absolutePath(), fi.completeBaseName());
    PParam *dataParams = m_kernel->dataParams();
    PData *data = m_kernel->data();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    if (!dataParams->load(paramFile))
        return;
    data->curParamChanged();
    dataParams->setU8(ParamOffset::programType, programType);
    data->resetData();

    const QString suffix = fi.suffix();
    if (suffix == QLatin1String("bin")) {
        createLines(data, *dataParams, programType, dataParams->outputDataFormat());
        loadBinData(fileName);
    } else if (suffix == QLatin1String("dat")) {
        createAdcLines(programType);
        loadAdcData(fileName);
    }
    data->terminate();
    calculateExtremums();
    updatePlot();
}

void FileDataViewerTab::rebuildLines(int format)
{
    PParam *dataParams = m_kernel->dataParams();
    dataParams->setU8(ParamOffset::outputDataFormat, quint8(format));
    removeLines();
    createLines(m_kernel->data(), *dataParams, m_kernel->settings()->u8(ParamOffset::programType), quint8(format));
}

double FileDataViewerTab::sampleTime(quint32 packetCount) const
{
    // Without a data rate the samples are numbered instead of timed.
    return m_fOut > 0 ? double(packetCount) / m_fOut : double(packetCount);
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
    if (m_recordsRead % m_progressStep == 0 || m_recordsRead == m_recordCount)
        progress.setValue(m_recordsRead);
    return !progress.wasCanceled();
}

template <typename Decode>
void FileDataViewerTab::loadRecords(QFile &file, int format, int recordSize, QProgressDialog &progress, Decode decode)
{
    PData *data = m_kernel->data();
    const PParam &dataParams = *m_kernel->dataParams();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    QByteArray record(recordSize, '\0');
    while (file.read(record.data(), recordSize) == recordSize) {
        decode(record);
        const P_Data &sample = data->currentData;
        if (sample.slowSlotMask == kCompleteSample)
            addData(sampleTime(sample.packetCount), sample, dataParams, programType, quint8(format), m_kernel);
        if (!stepProgress(progress))
            break;
    }
}

void FileDataViewerTab::loadBinData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    PData *data = m_kernel->data();
    PParam *dataParams = m_kernel->dataParams();
    PBegset *begset = data->begset();
    if (!begset || !begset->read(&file))
        return;
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    const int stored = dataParams->outputDataFormat();
    const int format = recordedFormat(file, stored, programType);
    if (format != stored)
        rebuildLines(format);

    m_recordsRead = 0;
    const qint64 dataBytes = qMax<qint64>(0, file.size() - begset->recordSize());
    m_fOut = dataParams->u16(ParamOffset::f_out);

    QProgressDialog progress(tr("Loading TELV data..."), tr("Abort"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(s_progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    m_progress = &progress;

    auto countOf = [dataBytes](int size) { return int(qMin<qint64>(dataBytes / size, INT_MAX)); };
    if (format == odfUDD) {
        UddPacketLayout layout(programType);
        if (layout.readHeader(file) && layout.recordLength() > 0) {
            const int size = layout.recordLength();
            setRecordCount(countOf(size), progress);
            loadRecords(file, format, size, progress, [data](const QByteArray &r) { data->setUDD(r); });
        }
    } else if (format == odfVAPK) {
        P_Data scratch = zeroPData();
        VapkDecoder header(&scratch, programType);
        if (header.readHeader(file) && header.recordLength() > 0) {
            const int size = header.recordLength();
            setRecordCount(countOf(size), progress);
            loadRecords(file, format, size, progress,
                        [data](const QByteArray &r) { data->setVAPK_Data(quint8(r.at(0)), r.mid(1)); });
        }
    } else {
        const RecordFileLayout layout = recordFileLayout(format);
        if (layout.size > 0) {
            setRecordCount(countOf(layout.size), progress);
            loadRecords(file, format, layout.size, progress,
                        [data, &layout](const QByteArray &r) { data->decodeWithSlot(layout.slot, r); });
        }
    }
    m_progress = nullptr;
}

void FileDataViewerTab::loadAdcData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_recordsRead = 0;
    m_fOut = m_kernel->dataParams()->u16(ParamOffset::f_out);
    constexpr int size = int(sizeof(P_RunAdcDataPl));
    QProgressDialog progress(tr("Loading adc data..."), tr("Abort"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(s_progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    m_progress = &progress;
    setRecordCount(int(qMin<qint64>(file.size() / size, INT_MAX)), progress);

    PData *data = m_kernel->data();
    const quint8 programType = m_kernel->settings()->u8(ParamOffset::programType);
    P_RunAdcDataPl record;
    while (file.read(reinterpret_cast<char *>(&record), size) == size) {
        data->setAdcData(record);
        const P_Data &sample = data->currentData;
        if (sample.slowSlotMask == kCompleteSample)
            addAdcData(sampleTime(sample.packetCount), sample, programType);
        if (!stepProgress(progress))
            break;
    }
    m_progress = nullptr;
}
