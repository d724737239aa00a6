#ifndef VIEWERRECORDING_H
#define VIEWERRECORDING_H

#include "plot/plotsummary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVector>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class PData;
class PParam;
class PRecordingReader;
struct P_Data;

// The recording the viewer shows, read again where a view needs its samples. The viewer keeps
// a summary of each line, not its points; the samples of a few buckets (a zoomed view, the
// edges of a wide view's pixel columns) are decoded again from the file. A record's values
// depend on the records before it (the packet count gives x, the multiplexed slow data fills
// over seven records, a quaternion unwraps), so the load leaves a mark every 256 plotted
// records: where the next record starts, the count of records read and the decoder's whole
// state there. A mark's state is kept as the bytes it differs in from the state of every
// sixteenth mark, which is kept whole: a day of records keeps some tens of megabytes of marks.
//
// The records that give points ("plotted records") are counted from 0; the lines are fed in
// order, so a line's samples are the plotted records where the line got a finite value. The
// file must stay as it was loaded: one that changed or went is no longer read (failed()).
class ViewerRecording
{
    Q_DECLARE_TR_FUNCTIONS(ViewerRecording)

public:
    // What the records are: a record file read through the recording reader, or the ADC
    // records of fixed size without header.
    enum class Kind { Records, Adc };
    static constexpr int kMarkEvery = PlotSummary::kBucket;

    ViewerRecording();
    ~ViewerRecording();
    ViewerRecording(const ViewerRecording &) = delete;
    ViewerRecording &operator=(const ViewerRecording &) = delete;

    // Before the load: a reading of the file of its own, with a decoder of its own set up as
    // the load's (the parameter file beside the recording, the program type of the settings,
    // the format the reader finds). fOut gives x as in the load. False with the reason when
    // the file or its parameters cannot be read.
    bool open(const QString &fileName, quint8 programType, Kind kind, int fOut);

    // During the load, before the decoding of the plotted record point (point a multiple of
    // kMarkEvery): the position of the next record, the records read before it and the state
    // of the load's decoder.
    void mark(qint64 point, qint64 position, qint64 recordsRead, const QByteArray &state);
    // The configurable packets' curves went to these lines from the plotted record point on
    // (empty: curve k to line k).
    void routeCurves(qint64 point, const QVector<int> &curveLines);
    // After the load: the plotted records and the lines they fed.
    void finishLoad(qint64 points, int lineCount);

    // The reader of a line's summary; a sample's origin is its plotted record. The reader
    // holds the recording, which a summary may outlive its owner's hold on.
    static PlotSummary::Reader reader(const std::shared_ptr<ViewerRecording> &recording, int line);

    // Lets the decoded buckets go: the next view decodes what it needs afresh.
    void forgetDecoded();
    // The bytes the marks and the decoded buckets hold.
    qint64 bytes() const;
    // A read found the file changed or gone, or could not decode a record again.
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Whether the file is still the one loaded; sets the error when not.
    bool fileUnchanged();

    // The x of a record as the viewer plots it: samples numbered when there is no rate.
    static double sampleTime(quint32 packetCount, int fOut)
    {
        return fOut > 0 ? double(packetCount) / fOut : double(packetCount);
    }

private:
    struct Mark
    {
        qint64 position = 0;
        qint64 recordsRead = 0;
        qint64 deltaAt = 0; // in m_deltas
        qint32 deltaBytes = 0;
    };
    // The x and every line's value of the plotted records of one bucket of marks.
    struct Decoded
    {
        int count = 0;
        std::vector<double> x;
        std::vector<double> values; // line-major: line * kMarkEvery + k
        std::list<qint64>::iterator used;
    };
    bool readLine(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y);
    const Decoded *decoded(qint64 bucket);
    // Every line's value of the plotted record point, which the decoder holds, in line order;
    // NaN for a line it gave nothing. The values the load fed the plot.
    void lineValues(qint64 point, double *out) const;
    bool decode(qint64 bucket, Decoded &out);
    QByteArray stateAt(qint64 bucket) const;
    bool fail(const QString &why);
    bool sameFile() const;

    QString m_fileName;
    QFile m_file;
    qint64 m_size = -1;
    QDateTime m_modified;
    quint64 m_inode = 0;
    Kind m_kind = Kind::Records;
    int m_fOut = 0;
    int m_format = 0;
    quint8 m_programType = 0;
    bool m_magDevice = false;
    std::unique_ptr<PParam> m_param;
    std::unique_ptr<PData> m_data;
    std::unique_ptr<PRecordingReader> m_reader;

    std::vector<Mark> m_marks;
    std::vector<QByteArray> m_bases; // the whole state of every sixteenth mark
    std::vector<char> m_deltas;      // runs of (offset, length, bytes)
    // Where the configurable packets' curves went, from a plotted record on.
    std::vector<std::pair<qint64, QVector<int>>> m_routes;
    qint64 m_points = 0;
    int m_lineCount = 0;

    std::unordered_map<qint64, Decoded> m_cache;
    std::list<qint64> m_lru; // most recently used first
    qint64 m_cacheBytes = 0;
    QString m_error;
};

#endif
