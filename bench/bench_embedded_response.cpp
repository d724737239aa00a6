// Time to format the 22000 raw calibration points into response lines and append them to the
// calibration window's response panel in one step, as a Read does.

#include "plugins/embedded/embresponse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QtEndian>

#include <cstdio>
#include <ctime>
#include <cstring>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QByteArray raw(kClbRawDataSize, '\0');
    for (int i = 0; i < kClbRawPointCount; ++i) {
        const int at = i * 16;
        qToLittleEndian(qint16(i), raw.data() + at);
        qToLittleEndian(qint16(-i), raw.data() + at + 2);
        const float v[3] = {i * 0.37f, -i * 1.11f, 4000.0f / (i + 1)};
        std::memcpy(raw.data() + at + 4, v, sizeof v);
    }
    constexpr int kPasses = 5;
    double worst = 0, total = 0, formatting = 0, cpu = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        // As the window's panel: no wrapping, a fixed-pitch font.
        QPlainTextEdit response;
        response.setReadOnly(true);
        response.setLineWrapMode(QPlainTextEdit::NoWrap);
        response.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const QStringList lines = ClbRawDataLines(raw, false);
        formatting += timer.nsecsElapsed() / 1e6;
        response.appendPlainText(lines.join(QLatin1Char('\n')));
        const double ms = timer.nsecsElapsed() / 1e6;
        // Processor time too: on a shared machine the wall time includes waiting for a core.
        cpu += double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        worst = qMax(worst, ms);
        total += ms;
        if (response.blockCount() != kClbRawPointCount + 1) {
            std::printf("unexpected line count %d\n", response.blockCount());
            return 1;
        }
    }
    std::printf("22000 raw point lines formatted and appended: mean %.1f ms (formatting %.1f ms), worst %.1f ms, "
                "processor time %.1f ms (target 300 ms)\n",
                total / kPasses, formatting / kPasses, worst, cpu / kPasses);
    return 0;
}
