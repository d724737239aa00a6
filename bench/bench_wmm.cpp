// Rate of the geomagnetic model: a 1° grid over the globe at three altitudes, evaluated on one
// core, first through the re-entrant evaluation and then through the setters and getters.

#include "params/pwmmcalculator.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    PWmmCalculator *calc = PWmmCalculator::instance();
    const double altitudes[] = {0.0, 10000.0, 100000.0};

    // A few passes, so that the rate is not one cold start.
    constexpr int kPasses = 5;
    double checksum = 0.0;
    long evaluations = 0;
    QElapsedTimer timer;
    timer.start();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (double alt : altitudes) {
            for (int lat = -90; lat <= 90; ++lat) {
                for (int lon = -180; lon < 180; ++lon) {
                    PWmmCalculator::Inputs in;
                    in.latitude = lat;
                    in.longitude = lon;
                    in.altitude = alt;
                    in.year = 2022;
                    in.month = 7;
                    in.day = 1;
                    checksum += calc->evaluate(in).totalIntensity;
                    ++evaluations;
                }
            }
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("evaluate(): %ld evaluations in %.3f s: %.0f evaluations/s (mean F %.3f nT)\n", evaluations,
                seconds, evaluations / seconds, checksum / evaluations);

    checksum = 0.0;
    evaluations = 0;
    timer.restart();
    for (double alt : altitudes) {
        for (int lat = -90; lat <= 90; ++lat) {
            for (int lon = -180; lon < 180; ++lon) {
                calc->setLatitude(lat);
                calc->setLongitude(lon);
                calc->setAltitude(alt);
                calc->setYear(2022);
                calc->setMonth(7);
                calc->setDay(1);
                calc->calculate();
                checksum += calc->totalIntensity();
                ++evaluations;
            }
        }
    }
    const double seconds2 = timer.nsecsElapsed() / 1e9;
    std::printf("setters, calculate(), getter: %ld evaluations in %.3f s: %.0f evaluations/s (mean F %.3f nT)\n",
                evaluations, seconds2, evaluations / seconds2, checksum / evaluations);
    return 0;
}
