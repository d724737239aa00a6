// Parameter files and the device's blocks: a file is taken only in one of its sizes, a refused
// file leaves the record exactly as it was, and the sub-block setters, the device information
// and the firmware text take any bytes and give their lines.

#include "fuzz/fuzzsupport.h"

#include "params/paramrecords.h"
#include "params/pparam.h"

#include <cstring>

namespace {

// A record with a recognisable image, so that a change shows.
void fillPattern(PParam &p)
{
    for (int i = 0; i < kParamImageSize; ++i)
        p.image.data()[i] = quint8(i * 31 + 7);
}

template<typename Block>
Block blockOf(const QByteArray &bytes)
{
    Block b;
    std::memset(static_cast<void *>(&b), 0, sizeof b);
    std::memcpy(static_cast<void *>(&b), bytes.constData(), qMin<size_t>(sizeof b, size_t(bytes.size())));
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 mode = in.u8();
    QByteArray bytes = in.rest();

    switch (mode % 4) {
    case 0:
    case 1: {
        // Grown or cut to the file sizes now and then, so that the loaders get past the size.
        const int sizes[] = {kParamImageSize, kDeviceBlockSize, kFlashFileSize};
        if (mode & 0x10)
            bytes.resize(sizes[(mode >> 5) % 3], '\0');
        const QString path = fuzz::scratchPath(QStringLiteral("fuzz.prm"));
        fuzz::check(fuzz::writeFile(path, bytes), "the file is written");
        PParam p;
        fillPattern(p);
        const P_ParamImage before = p.image;
        const bool flash = mode % 4 == 1;
        const bool ok = flash ? p.loadFlash(path) : p.load(path, mode & 0x08);
        if (!ok)
            fuzz::check(std::memcmp(&before, &p.image, sizeof before) == 0, "a refused file changes nothing");
        else if (flash)
            fuzz::check(bytes.size() == kFlashFileSize, "a flash file has its size");
        else
            fuzz::check(bytes.size() == kParamImageSize || bytes.size() == kDeviceBlockSize,
                        "a parameter file has one of its sizes");
        if (ok) {
            p.paramBlockSummaryLines();
            p.deviceInfoLines();
            p.firmwareVersionLines();
        }
        break;
    }
    case 2: {
        PParam p;
        p.setParamBlock(blockOf<P_ParamBlock>(bytes));
        p.setParamBlockShort(blockOf<P_ParamBlockShort>(bytes.mid(kParamBlockSize)));
        p.paramBlockSummaryLines();
        break;
    }
    default: {
        PParam p;
        p.setDeviceInfo(blockOf<P_DeviceInfo>(bytes));
        p.setFirmwareVersion(bytes.mid(kDeviceInfoSize));
        p.deviceInfoLines();
        p.firmwareVersionLines();
        p.setDeviceBlock(blockOf<P_DeviceBlock>(bytes));
        break;
    }
    }
    return 0;
}
