#include "link/pcommandsdatareader.h"

#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "link/triskel_200_packageparser.h"

#include <limits>

PCommandsDataReader::PCommandsDataReader(QObject *parent)
    : QObject(parent)
{
    m_telv = new TELV_PackageParser(this);
    m_simrad = new Simrad_EM3000_PackageParser(this);
    m_mru = new MRU_Normal_PackageParser(this);
    m_nav440 = new NAV440_PackageParser(this);
    m_novatel = new NovatelBinaryMessageParser(NovatelBinaryMessageParser::LongHeaders, this);
    m_harvel = new HARVEL_GA_PackageParser(this);
    m_triskel = new TRISKEL_200_PackageParser(this);
    // The device's parser is in every set.
    connect(m_telv, &TELV_PackageParser::frameFailedSum, this, &PCommandsDataReader::damagedFrame);
    resetSkipCount();
    useDefaultParsers();
}

QList<BinaryPackageParser *> PCommandsDataReader::parsers() const
{
    return {m_telv, m_simrad, m_mru, m_nav440, m_novatel, m_harvel, m_triskel};
}

void PCommandsDataReader::receiveData(const QByteArray &chunk)
{
    m_queue.append(chunk);
    // A receiver that spins an event loop may hand us more bytes from inside the loop below:
    // they wait their turn behind the chunk being fed.
    if (m_busy)
        return;
    drain(false);
}

void PCommandsDataReader::finish()
{
    if (m_busy)
        return;
    drain(true);
}

void PCommandsDataReader::drain(bool finishing)
{
    m_busy = true;
    for (;;) {
        const bool last = m_queue.isEmpty();
        if (last && !finishing)
            break;
        const QByteArray current = last ? QByteArray() : m_queue.takeFirst();
        const QList<BinaryPackageParser *> feeding = m_active;
        bool failed = false;
        quint64 made = 0;
        for (BinaryPackageParser *parser : feeding) {
            const BinaryPackageParser::Counters before = parser->counters();
            if (last)
                parser->finish();
            else
                parser->parse(current);
            failed = failed || parser->counters().sumErrors != before.sumErrors;
            made += parser->counters().packagesEmitted - before.packagesEmitted;
        }
        if (failed || (!current.isEmpty() && made == 0))
            emit packagesFailedCheck();
        // Chunks handed in meanwhile are fed as they came.
        finishing = finishing && !last;
    }
    m_busy = false;
}

void PCommandsDataReader::reset()
{
    // The busy flag stays as it is: when a receiving step resets from inside the feeding loop,
    // that loop still runs, and clearing the flag would let new bytes start a second loop
    // that re-enters the parsers while the first is inside them.
    m_queue.clear();
    for (BinaryPackageParser *parser : std::as_const(m_active))
        parser->reset();
    useDefaultParsers();
}

void PCommandsDataReader::useDefaultParsers()
{
    for (BinaryPackageParser *parser : std::as_const(m_active)) {
        disconnect(parser, &BinaryPackageParser::parsed, this, &PCommandsDataReader::selectedNextPackage);
        parser->setForward(nullptr, nullptr, {});
    }
    m_active.clear();
    addParser(m_telv);
    addParser(m_mru);
    addParser(m_novatel);
    addParser(m_nav440);
}

void PCommandsDataReader::addParser(BinaryPackageParser *parser)
{
    if (!parser || m_active.contains(parser))
        return;
    m_active.append(parser);
    // Passed on as a signal of ours; while we are the parser's only receiver it hands us the
    // package without a signal of its own in between.
    const QMetaObject::Connection connection =
        connect(parser, &BinaryPackageParser::parsed, this, &PCommandsDataReader::selectedNextPackage);
    parser->setForward(
        this, [](QObject *reader, const QByteArray &package) {
            emit static_cast<PCommandsDataReader *>(reader)->selectedNextPackage(package);
        },
        connection);
}

void PCommandsDataReader::useAllParsers()
{
    for (BinaryPackageParser *parser : {static_cast<BinaryPackageParser *>(m_telv),
                                        static_cast<BinaryPackageParser *>(m_mru),
                                        static_cast<BinaryPackageParser *>(m_novatel),
                                        static_cast<BinaryPackageParser *>(m_nav440),
                                        static_cast<BinaryPackageParser *>(m_simrad),
                                        static_cast<BinaryPackageParser *>(m_harvel),
                                        static_cast<BinaryPackageParser *>(m_triskel)})
        addParser(parser);
}

void PCommandsDataReader::addParserForFormat(int outputDataFormat)
{
    switch (outputDataFormat) {
    case 55:
        addParser(m_simrad);
        break;
    case 67:
        addParser(m_harvel);
        break;
    case 78:
        addParser(m_triskel);
        break;
    default:
        break;
    }
}

void PCommandsDataReader::setSynchronisation(bool flag)
{
    m_simrad->setSynchronise(flag);
    m_harvel->setSynchronise(flag);
    m_triskel->setSynchronise(flag);
}

int PCommandsDataReader::skipCount() const
{
    const QList<BinaryPackageParser *> all = parsers();
    quint64 least = std::numeric_limits<quint64>::max();
    for (BinaryPackageParser *parser : m_active) {
        const int i = all.indexOf(parser);
        const quint64 base = i >= 0 && i < m_skipBase.size() ? m_skipBase.at(i) : 0;
        const quint64 skipped = parser->counters().bytesSkipped;
        least = qMin(least, skipped > base ? skipped - base : 0);
    }
    if (least == std::numeric_limits<quint64>::max())
        return 0;
    return int(qMin<quint64>(least, quint64(std::numeric_limits<int>::max())));
}

void PCommandsDataReader::resetSkipCount()
{
    m_skipBase.clear();
    for (BinaryPackageParser *parser : parsers())
        m_skipBase.append(parser->counters().bytesSkipped);
}
