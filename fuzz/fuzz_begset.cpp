// Initial-alignment report packages, basic and extended: a refused package leaves the report as
// it was; a taken one writes a file form that reads back to the same values, and gives its
// texts. The kernel's identification of report packages takes any bytes.

#include "fuzz/fuzzsupport.h"

#include "kernel/pkernel.h"
#include "params/extendedbegset.h"
#include "params/pbegset.h"

#include <QBuffer>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<PBegset> makeReport(bool extended)
{
    if (extended)
        return std::make_unique<ExtendedBegset>();
    return std::make_unique<PBegset>();
}

bool sameReport(const PBegset &a, const PBegset &b)
{
    if (std::memcmp(&a.record, &b.record, sizeof a.record) != 0 || a.identifier != b.identifier)
        return false;
    if (!a.isExtended())
        return true;
    const auto &ea = static_cast<const ExtendedBegset &>(a);
    const auto &eb = static_cast<const ExtendedBegset &>(b);
    return std::memcmp(&ea.extension, &eb.extension, sizeof ea.extension) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 mode = in.u8();
    const quint8 identifier = in.u8();
    QByteArray package = in.rest();
    const bool extended = mode & 1;

    std::unique_ptr<PBegset> report = makeReport(extended);
    // Mostly a well-framed package of the report's size, so that its values are taken.
    if (mode & 2) {
        package.resize(report->recordSize(), '\0');
        package = fuzz::deviceFrame(identifier, package);
        package[2] = char(0x01);
    }
    int kind = 0;
    PKernel::identifyBegsetPackage(package, kind);

    const std::unique_ptr<PBegset> untouched = makeReport(extended);
    if (!report->parsePackage(package)) {
        fuzz::check(sameReport(*report, *untouched), "a refused package changes nothing");
        return 0;
    }
    report->alignmentText();
    report->reportLines();
    report->summaryLines();
    report->extensionLines();

    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    report->write(&buffer);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<PBegset> back = makeReport(extended);
    fuzz::check(back->read(&buffer), "the file form reads back");
    back->identifier = report->identifier;
    fuzz::check(sameReport(*report, *back), "the file form holds the same values");
    return 0;
}
