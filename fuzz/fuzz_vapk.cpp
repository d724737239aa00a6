// VAPK packets: a code and payload are taken exactly when the code is a VAPK code and the
// payload holds its items; a header read learns the same record length and leaves the file
// where it was.

#include "fuzz/fuzzsupport.h"

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/vapkcodes.h"
#include "udd/vapkdecoder.h"
#include "udd/vapkitemlist.h"

#include <QBuffer>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 code = in.u8();
    const QByteArray payload = in.shortBlock();
    const QByteArray after = in.rest();

    P_Data record = zeroPData();
    VapkDecoder decoder(&record);
    std::unique_ptr<VapkItemList> items(decoder.decode(code, payload));
    const bool acceptable = isVapkCode(code) && payload.size() >= VapkDecoder::itemBytes(code);
    fuzz::check((items != nullptr) == acceptable, "taken exactly when the code's items are there");
    if (items)
        fuzz::check(decoder.recordLength() == 1 + VapkDecoder::itemBytes(code), "record length");

    QByteArray file = char(code) + payload + after;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    VapkDecoder header(&record);
    const bool headerValid = header.readHeader(&buffer);
    fuzz::check(buffer.pos() == 0, "reading a header leaves the file where it was");
    if (headerValid)
        fuzz::check(header.code() == code && header.recordLength() == 1 + VapkDecoder::itemBytes(code)
                        && header.recordLength() <= file.size(),
                    "a header's record fits");
    else
        fuzz::check(!isVapkCode(code) || file.size() < 1 + VapkDecoder::itemBytes(code), "a whole record reads");

    PParam param;
    param.setU8(ParamOffset::outputDataFormat, 74);
    PData pdata(&param, nullptr);
    pdata.curParamChanged();
    pdata.resetData();
    pdata.currentData.runFlag = 1;
    const bool taken = pdata.setVAPK_Data(code, payload);
    fuzz::check(taken == acceptable, "the records' decoder takes the same packets");
    if (taken)
        pdata.updateOutputData();
    return 0;
}
