#ifndef VIEWERRECORDING_H
#define VIEWERRECORDING_H

#include "plot/plotsummary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QVector>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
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
// bytes loaded must stay as they were: a file that changed or went is no longer read
// (failed()); one that only grew, as a recording still being written does, is read on.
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
    // kMarkEvery): the position of the next record, the records read before it, the state of
    // the load's decoder and the samples each line holds so far, by line (-1: not told). A line
    // without a value over a long stretch has a bucket of samples spanning many buckets of
    // records; the counts say which of them hold its samples.
    void mark(qint64 point, qint64 position, qint64 recordsRead, const QByteArray &state,
              const std::vector<qint64> &lineSamples = {});
    // The configurable packets' curves went to these lines from the plotted record point on
    // (empty: curve k to line k).
    void routeCurves(qint64 point, const QVector<int> &curveLines);
    // After the load: the plotted records and the lines they fed.
    void finishLoad(qint64 points, int lineCount);
    // The lines' summaries, whole, by line: a bucket decoded again is checked against them where
    // it is decoded, beside the view, and read as checked; given before the first view. Not held:
    // the summaries hold the recording through their readers.
    void checkAgainst(std::vector<std::weak_ptr<const PlotSummary>> summaries);

    // The reader of a line's summary; a sample's origin is its plotted record. The reader
    // holds the recording, which a summary may outlive its owner's hold on.
    static PlotSummary::Reader reader(const std::shared_ptr<ViewerRecording> &recording, int line);
    // The line's cuts of a bucket for a view's columns (PlotBucketCuts): a wide view needs a
    // few values of each edge bucket of each line, and the workers cut every line of a bucket
    // from one decode, keeping only the parts.
    static PlotSummary::CutsReader cutsReader(const std::shared_ptr<ViewerRecording> &recording, int line);

    // A view is drawn next, this many device pixel columns wide: the decoded buckets kept are
    // sized from it, and none that it reads is let go while it is drawn. Until endView() the
    // reads decode on the calling thread only for the view's first moment (kInlineMs); what they
    // miss after it is decoded by worker threads of the recording's own and read as coming, and
    // more is called (from a worker) whenever the workers have nothing left to do, so that a
    // view left with samples coming is drawn again. Reads outside a view decode what they need.
    void beginView(int columns, std::function<void()> more = {});
    void endView();
    // The worker has buckets to decode.
    bool busy() const;
    // Stops the workers and waits for them; reads decode on the calling thread from here on.
    void stop();
    // Lets the decoded buckets go: the next view decodes what it needs afresh.
    void forgetDecoded();
    // The buckets of plotted records decoded again from the file so far.
    qint64 decodes() const { return m_decodes.load(); }
    // The bytes the marks and the decoded buckets hold.
    qint64 bytes() const;
    // A read found the file changed or gone, or could not decode a record again, or the
    // memory to decode it in could not be had (outOfMemory()).
    bool failed() const;
    bool outOfMemory() const { return m_outOfMemory.load(); }
    // For tests: the memory of the decoded buckets is refused past this many bytes in all, as
    // by a system with no memory left (negative: no bound but the system's).
    static void setDecodingMemoryLimit(qint64 bytes);
    QString errorString() const;
    const QString &fileName() const { return m_fileName; }
    // The file's size at open(): the bytes the load reads, and those the checks below keep.
    qint64 size() const { return m_size; }
    // Whether the file still holds the bytes loaded; sets the error when not. A file that only
    // grew holds them: the same file (inode), longer, and the pieces of the loaded bytes kept at
    // the open (the first and last and some between) are as they were.
    bool fileUnchanged();
    // The file is longer than when it was loaded and what was loaded is intact.
    bool grown() const { return m_grownSize > 0; }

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
    class Slots;
    // The x and every line's value of the plotted records of one bucket of marks, in a slot of
    // the recording's own.
    struct Decoded
    {
        Decoded(Slots &pool, char *slot, int lineCount);
        ~Decoded();
        Decoded(const Decoded &) = delete;
        Decoded &operator=(const Decoded &) = delete;
        Slots &pool;
        char *slot;
        int count = 0;
        double *x;      // kMarkEvery
        double *values; // line-major: line * kMarkEvery + k
        // The line has a value in every plotted record of the bucket.
        char *whole;
        // The line's samples in the bucket were found those its summary summed up.
        char *checked;
        std::list<qint64>::iterator used;
        quint64 view = 0; // the view that last read it
    };
    // A decoded bucket is shared: a read holds it while it copies, whatever the cache lets go.
    using DecodedPtr = std::shared_ptr<Decoded>;
    // A line's bucket of samples read by a worker: the samples themselves, far smaller than the
    // buckets of records they were decoded from, which a line without values over a stretch has
    // many of and a view of such a line more than the cache of decoded buckets keeps.
    struct LineRead
    {
        int count = 0;
        int answer = 0; // the reader's (kChecked when found to be the samples summed up)
        std::atomic<quint64> view{0}; // the view that made or last read it
        std::array<double, kMarkEvery> x, y;
    };
    // A line's bucket of samples asked of the workers.
    struct LineAsk
    {
        int line;
        qint64 from, to;
    };
    struct Decoder;
    bool openDecoder(Decoder &decoder);
    // The reader's answer (PlotSummary::kGiven and the others).
    int readLine(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y);
    // The samples from to to of the lines asked whose bucket's first sample is the plotted
    // record origin, read from the record buckets that hold them (and only those, where the load
    // counted the line's samples), each got through source(bucket, decoded) (an answer of the
    // reader's); checked[i] tells the samples found those summed up where they were decoded.
    int gather(const std::vector<LineAsk> &asks, qint64 origin, double *const *xs, double *const *ys, char *checked,
               const std::function<int(qint64, std::shared_ptr<const Decoded> &)> &source);
    // Whether the record bucket may hold samples of the line before sample to.
    bool holdsSamples(int line, qint64 bucket, qint64 to) const;
    // The samples of the line in the plotted records before those of the bucket; -1 unknown.
    qint64 samplesBefore(int line, qint64 bucket) const;
    // The worker's read of a line's bucket, copied (PlotSummary::kGiven and the others); -1 none.
    int lineRead(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y);
    // Asks the workers for the line's bucket of samples.
    void askLine(int line, qint64 from, qint64 to, qint64 origin);
    // Keeps the worker's reads of a line's bucket (the lock held), letting those of earlier
    // views go past the bound.
    void keepLineRead(int line, qint64 origin, std::shared_ptr<LineRead> read);
    static quint64 lineReadKey(int line, qint64 origin) { return (quint64(origin) << 16) | quint64(line); }
    // The decoded bucket, from the cache or decoded here (the view's first moment only, or
    // outside a view); kComing after the moment.
    int decoded(qint64 bucket, std::shared_ptr<const Decoded> &out);
    int readCuts(int line, qint64 from, qint64 to, qint64 origin, const PlotColumnMap &map, PlotSummary::Cuts *out);
    void requestCuts(qint64 bucket, const PlotColumnMap &map);
    // The cuts of the bucket made for the map, or alike (the lock held); none when none.
    const PlotBucketCuts *cutsFor(qint64 bucket, const PlotColumnMap &map, bool alike) const;
    // Keeps the cuts of a bucket (the lock held), letting go of those of earlier views past the bound.
    void keepCuts(qint64 bucket, std::shared_ptr<const PlotBucketCuts> cuts);
    // The cuts of a decoded bucket for the map; none where it is over too many columns.
    std::shared_ptr<const PlotBucketCuts> cutDecoded(const Decoded &d, const PlotColumnMap &map) const;
    // Lets cuts go (the lock held): kept until the next view, since a paint may be reading them.
    void dropCuts(std::vector<std::shared_ptr<const PlotBucketCuts>> &cuts);
    // Keeps a decoded bucket (the lock held), making room; with no room left while a view is
    // drawn, the bucket for the moment only (not kept) when scratch, else none.
    DecodedPtr keep(qint64 bucket, DecodedPtr d, bool scratch);
    // Starts the workers when none runs yet, and wakes one (the lock held).
    void startWorkers();
    // The arrays of a bucket let go, to be filled again (the lock held); none when none.
    DecodedPtr spare();
    // New arrays, from the slots (without the lock: making slots may take a moment); none, and
    // the recording failed, when the memory cannot be had.
    DecodedPtr fresh();
    bool noMemory();
    // Keeps the arrays of a bucket the cache let go for the next one decoded (the lock held).
    void letGo(DecodedPtr &&d);
    // The bytes a decoded bucket holds: its slot.
    qint64 slotBytes() const;
    void work();
    // A worker's job: the buckets of a line (false: the recording failed). Entered and left with
    // the lock held.
    bool workLine(Decoder &decoder, DecodedPtr &scratch, std::unique_lock<std::shared_mutex> &lock);
    bool workCuts(Decoder &decoder, DecodedPtr &scratch, std::unique_lock<std::shared_mutex> &lock);
    // Every line's value of the plotted record point, which the decoder holds, in line order;
    // NaN for a line it gave nothing. The values the load fed the plot.
    void lineValues(const Decoder &decoder, qint64 point, double *out) const;
    bool decode(Decoder &decoder, qint64 bucket, Decoded &out);
    QByteArray stateAt(qint64 bucket) const;
    bool fail(const QString &why);
    bool sameFile();
    // fileUnchanged(), looked at once in a view.
    bool fileHolds();
    QByteArray loadedPieces(QFile &file) const;

    QString m_fileName;
    qint64 m_size = -1;
    QDateTime m_modified;
    quint64 m_inode = 0;
    // Pieces of the bytes loaded, to tell a file that grew from one that was written again.
    QByteArray m_pieces;
    // The size and time of the file last found grown with its loaded bytes intact (0: none).
    qint64 m_grownSize = 0;
    QDateTime m_grownModified;
    Kind m_kind = Kind::Records;
    int m_fOut = 0;
    int m_format = 0;
    quint8 m_programType = 0;
    bool m_magDevice = false;
    // The memory of the decoded buckets: it outlives them.
    std::unique_ptr<Slots> m_slots;
    std::once_flag m_slotsMade;
    // The decoder of the calling threads (the lines of a view may be read on several at once,
    // one at a time decoding with it); each worker has its own.
    std::unique_ptr<Decoder> m_decoder;
    std::mutex m_decoderMutex;
    // What that decoder decodes to be cut (the decoder's lock held).
    DecodedPtr m_inlineScratch;
    // The file's check is made by one reader at a time.
    std::mutex m_fileMutex;
    // The view in which the file was last found unchanged.
    std::atomic<quint64> m_fileView{0};

    std::vector<Mark> m_marks;
    std::vector<QByteArray> m_bases; // the whole state of every sixteenth mark
    std::vector<char> m_deltas;      // runs of (offset, length, bytes)
    // Where the configurable packets' curves went, from a plotted record on.
    std::vector<std::pair<qint64, QVector<int>>> m_routes;
    std::vector<std::weak_ptr<const PlotSummary>> m_summaries;
    // By line, the samples it held at each mark; none for a line that had a value in every
    // plotted record so far (its count is the mark's point), none read for a line not told.
    std::vector<std::vector<quint32>> m_lineCounts;
    std::vector<char> m_countsUnknown;
    qint64 m_points = 0;
    int m_lineCount = 0;

    // The cache, the queue and the view are shared with the worker under this lock.
    mutable std::shared_mutex m_mutex;
    std::condition_variable_any m_wake;
    std::vector<std::thread> m_workers;
    // Buckets to decode and cut for the view's map of that index.
    std::set<std::pair<qint64, int>> m_queue;
    // The lines' buckets of samples to read, by the plotted record of their first sample.
    std::map<qint64, std::vector<LineAsk>> m_lineJobs;
    std::vector<PlotColumnMap> m_viewMaps;
    // The view's first map, once set read without the lock: the lines of a view ask for
    // thousands of buckets each, for that map mostly.
    PlotColumnMap m_firstMap;
    std::atomic<bool> m_firstMapSet{false};
    std::function<void()> m_more;
    std::atomic<bool> m_stop{false};
    int m_working = 0;
    bool m_viewing = false;
    QElapsedTimer m_viewClock;
    std::unordered_map<qint64, DecodedPtr> m_cache;
    std::list<qint64> m_lru; // most recently used first
    qint64 m_cacheBytes = 0;
    // The bytes of the arrays let go, kept to be filled again: counted in the cache's bound.
    qint64 m_spareBytes = 0;
    qint64 m_cacheBuckets = 0;
    std::atomic<quint64> m_view{0};
    std::vector<DecodedPtr> m_spare;
    // The cuts made for the views, by bucket: a bucket cut for views whose columns fall apart
    // has one cuts each.
    std::unordered_map<qint64, std::vector<std::shared_ptr<const PlotBucketCuts>>> m_cuts;
    qint64 m_cutsBytes = 0;
    // The view whose own cuts alone were left past the bound.
    quint64 m_cutsOwnedBy = 0;
    // By bucket, read without the lock: the last cuts made, and the view that last read the
    // bucket's cuts. A wide view reads a bucket's cuts for every line.
    std::unique_ptr<std::atomic<const PlotBucketCuts *>[]> m_cutsAt;
    std::unique_ptr<std::atomic<quint64>[]> m_cutsRead;
    // Cuts let go while a paint may still read them: they go at the next view.
    std::vector<std::shared_ptr<const PlotBucketCuts>> m_deadCuts;
    // The buckets asked to be cut for the view's first map, a bit each: every line of a view
    // asks for the same ones, most often, and the lock is taken once a bucket.
    std::unique_ptr<std::atomic<quint64>[]> m_askedCuts;
    // The workers' reads of lines' buckets, by line and origin (lineReadKey).
    std::unordered_map<quint64, std::shared_ptr<LineRead>> m_lineReads;
    qint64 m_lineReadBytes = 0;
    // The view in which the reads of earlier views were last let go.
    quint64 m_lineReadsSwept = 0;
    qint64 m_askedWords = 0;
    std::atomic<qint64> m_decodes{0};
    mutable std::mutex m_errorMutex;
    QString m_error;
    std::atomic<bool> m_outOfMemory{false};
};

#endif
