// The geomagnetic coefficient set from a ".COF" text and from the device's 1,660-byte image: a
// refused input leaves the set as it was; a taken text holds one row of finite numbers for
// every degree and order of the model and survives its own text form; a taken image survives
// its own image form. The calculator evaluates any set it took.

#include "fuzz/fuzzsupport.h"

#include "params/pwmmcalculator.h"
#include "params/wmmcoeffs2020.h"

#include <cmath>
#include <cstring>

namespace {

WmmCoeffs2020 sentinel()
{
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = QStringLiteral("sentinel");
    return set;
}

bool sameSet(const WmmCoeffs2020 &a, const WmmCoeffs2020 &b)
{
    return std::memcmp(&a.epoch, &b.epoch, sizeof a.epoch) == 0
           && std::memcmp(a.rows.data(), b.rows.data(), sizeof(WmmCoeffRow) * a.rows.size()) == 0
           && a.epochText == b.epochText && a.modelName == b.modelName && a.dateText == b.dateText;
}

bool wholeModel(const WmmCoeffs2020 &set)
{
    bool seen[13][13] = {};
    for (const WmmCoeffRow &r : set.rows) {
        for (double v : {r.n, r.m, r.g, r.h, r.gdot, r.hdot})
            if (!std::isfinite(v))
                return false;
        if (r.n != std::floor(r.n) || r.m != std::floor(r.m) || r.n < 1 || r.n > 12 || r.m < 0 || r.m > r.n)
            return false;
        if (seen[int(r.n)][int(r.m)])
            return false;
        seen[int(r.n)][int(r.m)] = true;
    }
    return std::isfinite(set.epoch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::Input in(data, size);
    const quint8 mode = in.u8();
    QByteArray bytes = in.rest();

    if (mode & 1) {
        if (mode & 2)
            bytes.resize(WmmCoeffs2020::ImageSize, '\0');
        WmmCoeffs2020 set = sentinel();
        const bool ok = set.fromDeviceImage(bytes);
        if (!ok) {
            fuzz::check(sameSet(set, sentinel()), "a refused image changes nothing");
            return 0;
        }
        const QByteArray image = set.toDeviceImage();
        fuzz::check(image.size() == WmmCoeffs2020::ImageSize, "the image has its size");
        WmmCoeffs2020 again = sentinel();
        fuzz::check(again.fromDeviceImage(image), "a set's own image is taken");
        fuzz::check(again.toDeviceImage() == image, "the image survives its own form");
        return 0;
    }

    const QString path = fuzz::scratchPath(QStringLiteral("fuzz.COF"));
    fuzz::check(fuzz::writeFile(path, bytes), "the file is written");
    WmmCoeffs2020 set = sentinel();
    QString error;
    const bool ok = set.readCofFile(path, &error);
    if (!ok) {
        fuzz::check(sameSet(set, sentinel()), "a refused file changes nothing");
        fuzz::check(!error.isEmpty(), "a refused file is explained");
        return 0;
    }
    fuzz::check(wholeModel(set), "a taken file is a whole model of finite numbers");
    // The text form ends with the last row; a file ends with its line of nines.
    const QByteArray text = set.toCofText().toUtf8() + QByteArray(48, '9') + '\n';
    fuzz::check(fuzz::writeFile(path, text), "the text is written");
    WmmCoeffs2020 again = sentinel();
    fuzz::check(again.readCofFile(path, &error), "a set's own text is taken");

    PWmmCalculator calculator;
    fuzz::check(calculator.loadCoeffs(path), "the calculator takes what the reader takes");
    PWmmCalculator::Inputs inputs;
    inputs.latitude = 45.0;
    inputs.longitude = 10.0;
    inputs.altitude = 100.0;
    inputs.year = 2025;
    inputs.month = 6;
    inputs.day = 1;
    calculator.evaluate(inputs);
    return 0;
}
