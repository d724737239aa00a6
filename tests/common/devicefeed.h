// Samples from a test device paced by hand (TestDeviceEngine::setManualPacing), in bursts, as
// fast as the host takes them: for cases that count samples, not time them.
#pragma once

#include "tests/testdevice/testdevicehost.h"

#include <QTest>

#include <functional>

namespace devicefeed {

// Bursts until the host has enough; false when that does not come within timeoutMs. A burst
// before the output runs is not sent.
inline bool feedUntil(TestDeviceHost &dev, const std::function<bool()> &enough, int timeoutMs)
{
    constexpr int kBurst = 25;
    return QTest::qWaitFor(
        [&] {
            if (enough())
                return true;
            dev.emitData(kBurst);
            return false;
        },
        timeoutMs);
}

} // namespace devicefeed
