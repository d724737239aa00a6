// The device reader with each parser set: what it cuts out of a stream does not depend on how
// the stream is cut into chunks (only the order in which the parsers' packages interleave
// does), and each parser accounts for every byte it was given.

#include "fuzz/fuzzsupport.h"

#include "link/binarypackageparser.h"
#include "link/pcommandsdatareader.h"

#include <QObject>

#include <algorithm>

namespace {

// The reader's packages, for one cutting of the stream.
QList<QByteArray> readAll(quint8 set, quint8 format, bool sync, const QList<QByteArray> &parts)
{
    PCommandsDataReader reader;
    if (set % 3 == 1)
        reader.useAllParsers();
    else if (set % 3 == 2)
        reader.addParserForFormat(format);
    reader.setSynchronisation(sync);
    QList<QByteArray> out;
    QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
                     [&out](const QByteArray &p) { out.append(p); });
    quint64 fed = 0;
    for (const QByteArray &part : parts) {
        reader.receiveData(part);
        fed += quint64(part.size());
    }
    for (BinaryPackageParser *parser : reader.activeParsers()) {
        const BinaryPackageParser::Counters &c = parser->counters();
        fuzz::check(c.bytesReceived == fed, "every byte reaches every active parser");
        fuzz::check(c.bytesSkipped + parser->pendingBytes() <= c.bytesReceived, "skipped and pending bytes");
    }
    fuzz::check(reader.skipCount() >= 0 && quint64(reader.skipCount()) <= fed, "skip count");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 set = in.u8();
    const quint8 format = in.u8();
    const bool sync = in.u8() & 1;
    const quint8 seed = in.u8();
    const QByteArray stream = in.rest();

    QList<QByteArray> whole = readAll(set, format, sync, {stream});
    QList<QByteArray> cut = readAll(set, format, sync, fuzz::chunks(stream, seed));
    // Each chunk goes to the parsers in turn, so packages of different parsers interleave by
    // the chunks; what each parser cuts out does not depend on them.
    std::sort(whole.begin(), whole.end());
    std::sort(cut.begin(), cut.end());
    fuzz::check(whole == cut, "the packages do not depend on the cutting");
    return 0;
}
