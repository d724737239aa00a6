#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class BinaryPackageParser;
class TELV_PackageParser;
class Simrad_EM3000_PackageParser;
class MRU_Normal_PackageParser;
class NAV440_PackageParser;
class NovatelBinaryMessageParser;
class HARVEL_GA_PackageParser;
class TRISKEL_200_PackageParser;

// Turns the received byte stream into whole packages: every chunk goes, in arrival order, to
// each parser of the active set in turn, and whatever any of them cuts out leaves through
// selectedNextPackage(). Packages are neither validated nor interpreted here.
class PCommandsDataReader : public QObject
{
    Q_OBJECT
public:
    explicit PCommandsDataReader(QObject *parent = nullptr);

    // Empties the queue, resets the active parsers and goes back to the default set.
    virtual void reset();

    void useDefaultParsers();
    void useAllParsers();
    void addParser(BinaryPackageParser *parser);
    // 55 Simrad EM3000, 67 Harvel GA, 78 Triskel-200; other formats add nothing.
    void addParserForFormat(int outputDataFormat);
    void setSynchronisation(bool flag);

    // Bytes lost from the stream since resetSkipCount(): what the active parser that lost
    // fewest bytes skipped or dropped. The parser that matches the stream sets the figure;
    // the others skip nearly everything they see.
    int skipCount() const;
    void resetSkipCount();

    const QList<BinaryPackageParser *> &activeParsers() const { return m_active; }
    // The seven parsers in construction order.
    QList<BinaryPackageParser *> parsers() const;
    bool isBusy() const { return m_busy; }
    int queuedChunks() const { return m_queue.size(); }

    TELV_PackageParser *telvParser() const { return m_telv; }
    Simrad_EM3000_PackageParser *simradParser() const { return m_simrad; }
    MRU_Normal_PackageParser *mruNormalParser() const { return m_mru; }
    NAV440_PackageParser *nav440Parser() const { return m_nav440; }
    NovatelBinaryMessageParser *novatelParser() const { return m_novatel; }
    HARVEL_GA_PackageParser *harvelParser() const { return m_harvel; }
    TRISKEL_200_PackageParser *triskelParser() const { return m_triskel; }

    // No more bytes will come for now (a stop, a closed link, the end of a log): what the
    // parsers hold is searched as if the stream ended here and every package that came whole
    // leaves. Called from inside a package's receiver it does nothing: the chunk being fed
    // is not over.
    void finish();

public slots:
    virtual void receiveData(const QByteArray &chunk);

signals:
    void selectedNextPackage(const QByteArray &package);
    // The chunk just fed made no package, or complete packages failed their checksum or CRC
    // in it (once a chunk): bytes come that are not data, or not yet.
    void packagesFailedCheck();
    // A device frame of `size` bytes came whole with its header right and its checksum wrong
    // (it leaves through no other signal): the answer a command waits for, damaged on its way.
    // Emitted as it is found, as packages are.
    void damagedFrame(int size);

private:
    // Feeds the queued chunks, then, when asked, finishes the parsers.
    void drain(bool finishing);

    QList<QByteArray> m_queue;
    QList<BinaryPackageParser *> m_active;
    bool m_busy = false;

    TELV_PackageParser *m_telv = nullptr;
    Simrad_EM3000_PackageParser *m_simrad = nullptr;
    MRU_Normal_PackageParser *m_mru = nullptr;
    NAV440_PackageParser *m_nav440 = nullptr;
    NovatelBinaryMessageParser *m_novatel = nullptr;
    HARVEL_GA_PackageParser *m_harvel = nullptr;
    TRISKEL_200_PackageParser *m_triskel = nullptr;
    // Skipped-byte figure of each of the seven parsers when the skip count was last reset.
    QList<quint64> m_skipBase;
};
