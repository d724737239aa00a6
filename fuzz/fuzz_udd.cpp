// User-defined data: the layout read from a payload and the one read from a file's header agree,
// a header read leaves the file where it was, and the decoder takes exactly the valid payloads.

#include "fuzz/fuzzsupport.h"

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/udddecoder.h"
#include "udd/udditemlist.h"
#include "udd/uddpacketlayout.h"

#include <QBuffer>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 programType = in.u8();
    const QByteArray payload = in.block();
    const QByteArray after = in.rest();

    UddPacketLayout parsed(programType);
    const bool valid = parsed.parse(payload);
    if (valid)
        fuzz::check(parsed.recordLength() == payload.size(), "a valid payload is one whole record");

    // The same bytes at the head of a file, with more behind them.
    QByteArray file = payload + after;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    UddPacketLayout header(programType);
    const bool headerValid = header.readHeader(&buffer);
    fuzz::check(buffer.pos() == 0, "reading a header leaves the file where it was");
    if (headerValid) {
        fuzz::check(header.recordLength() > 0 && header.recordLength() <= file.size(), "a header's record fits");
        UddPacketLayout whole(programType);
        fuzz::check(whole.parse(file.left(header.recordLength())), "the record of a header parses");
        fuzz::check(whole.recordLength() == header.recordLength(), "the same length both ways");
    }
    if (valid)
        fuzz::check(headerValid && header.recordLength() == parsed.recordLength(), "a payload reads as a header");

    PParam param;
    param.setU8(ParamOffset::programType, programType);
    P_Data record = zeroPData();
    UddDecoder decoder(&record, &param, programType);
    std::unique_ptr<UddItemList> items(decoder.decode(payload));
    fuzz::check(items != nullptr, "the decoder always gives a list");
    if (!valid)
        fuzz::check(items->isEmpty(), "an invalid payload gives no items");

    // Through the decoder of the records, as a run does it.
    param.setU8(ParamOffset::outputDataFormat, 46);
    PData pdata(&param, nullptr);
    pdata.curParamChanged();
    pdata.resetData();
    pdata.currentData.runFlag = 1;
    const bool taken = pdata.setUDD(payload);
    fuzz::check(pdata.currentData.packetCount == (taken ? 1u : 0u), "a taken payload counts once");
    if (taken)
        pdata.updateOutputData();
    return 0;
}
