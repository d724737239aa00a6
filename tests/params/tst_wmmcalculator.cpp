// The geomagnetic model evaluator: NOAA's published test values of both models, the date rule,
// the pole, the coefficient set in force and evaluation from several threads at once.

#include "params/pwmmcalculator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

const QString kDataDir = QStringLiteral(TELV_TEST_DATA "/magnetics/");

// Published values are given to 0.1 nT and 0.01°; the tolerances leave room for that rounding.
constexpr double kNtTolerance = 0.06;
constexpr double kDegTolerance = 0.006;

struct Published
{
    double year, altKm, lat, lon, x, y, z, h, f, incl, decl;
};

QList<Published> readPublished()
{
    QFile file(kDataDir + QStringLiteral("WMM-test-values-epochs.csv"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test values");
    QList<Published> points;
    file.readLine(); // column names
    while (!file.atEnd()) {
        const QList<QByteArray> v = file.readLine().trimmed().split(',');
        if (v.size() < 11)
            continue;
        points.append({v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                       v[5].toDouble(), v[6].toDouble(), v[7].toDouble(), v[8].toDouble(), v[9].toDouble(),
                       v[10].toDouble()});
    }
    return points;
}

bool sameField(const PWmmCalculator::Field &a, const PWmmCalculator::Field &b)
{
    return a.declination == b.declination && a.inclination == b.inclination && a.totalIntensity == b.totalIntensity
        && a.horizontalIntensity == b.horizontalIntensity && a.northComponent == b.northComponent
        && a.eastComponent == b.eastComponent && a.verticalComponent == b.verticalComponent;
}

PWmmCalculator::Inputs at(double lat, double lon, double altMetres, int year, int month, int day)
{
    PWmmCalculator::Inputs in;
    in.latitude = lat;
    in.longitude = lon;
    in.altitude = altMetres;
    in.year = year;
    in.month = month;
    in.day = day;
    return in;
}

} // namespace

class TstWmmCalculator : public QObject
{
    Q_OBJECT

private slots:
    void startsAtZero();
    void singleInstance();
    void decimalYear_data();
    void decimalYear();
    void publishedValues_data();
    void publishedValues();
    void dateMovesTheField();
    void singleTerms_data();
    void singleTerms();
    void pole_data();
    void pole();
    void setInputsClearsOutputs();
    void loadAndReset();
    void rowsOutsideTheTables();
    void severalThreads();

private:
    QTemporaryDir m_dir;
};

void TstWmmCalculator::startsAtZero()
{
    const PWmmCalculator calc;
    QCOMPARE(calc.declination(), 0.0);
    QCOMPARE(calc.inclination(), 0.0);
    QCOMPARE(calc.totalIntensity(), 0.0);
    QCOMPARE(calc.horizontalIntensity(), 0.0);
    QCOMPARE(calc.northComponent(), 0.0);
    QCOMPARE(calc.eastComponent(), 0.0);
    QCOMPARE(calc.verticalComponent(), 0.0);
    const WmmCoeffs2020 set = calc.coeffs();
    QCOMPARE(set.epoch, 2020.0);
    QCOMPARE(set.rows.front().g, -29404.5);
    QVERIFY(set.epochText.isEmpty() && set.modelName.isEmpty() && set.dateText.isEmpty());
}

void TstWmmCalculator::singleInstance()
{
    PWmmCalculator *first = PWmmCalculator::instance();
    QVERIFY(first);
    std::vector<std::thread> threads;
    std::atomic<int> other{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (PWmmCalculator::instance() != first)
                ++other;
        });
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(other.load(), 0);
}

void TstWmmCalculator::decimalYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("expected");
    QTest::newRow("1 January") << 2020 << 1 << 1 << 2020.0;
    QTest::newRow("2 January") << 2020 << 1 << 2 << 2020.0 + 1.0 / 365.0;
    QTest::newRow("1 July") << 2025 << 7 << 1 << 2025.5;
    QTest::newRow("31 December") << 2020 << 12 << 31 << 2020.0 + 11.0 / 12.0 + 30.0 / 365.0;
    QTest::newRow("month 0") << 2020 << 0 << 1 << 2020.0 - 1.0 / 12.0;
    QTest::newRow("extreme numbers") << INT_MIN << INT_MIN << INT_MAX
                                     << double(INT_MIN) + (double(INT_MIN) - 1.0) / 12.0
                                            + (double(INT_MAX) - 1.0) / 365.0;
}

void TstWmmCalculator::decimalYear()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, expected);
    QCOMPARE(PWmmCalculator::decimalYear(year, month, day), expected);
    // Just below the next whole year on the last day.
    if (month == 12 && day == 31)
        QVERIFY(PWmmCalculator::decimalYear(year, month, day) < year + 1);
}

void TstWmmCalculator::publishedValues_data()
{
    QTest::addColumn<bool>("model2025");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("altKm");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("incl");
    QTest::addColumn<double>("decl");
    const QList<Published> points = readPublished();
    QCOMPARE(points.size(), 20);
    for (const Published &p : points) {
        // Both models are evaluated at their epochs, 1 January of the epoch year.
        QVERIFY(p.year == 2020.0 || p.year == 2025.0);
        const QByteArray name = QStringLiteral("%1 lat %2 lon %3 alt %4")
                                    .arg(p.year)
                                    .arg(p.lat)
                                    .arg(p.lon)
                                    .arg(p.altKm)
                                    .toLatin1();
        QTest::newRow(name.constData()) << (p.year == 2025.0) << p.lat << p.lon << p.altKm << p.x << p.y << p.z
                                        << p.h << p.f << p.incl << p.decl;
    }
}

void TstWmmCalculator::publishedValues()
{
    QFETCH(bool, model2025);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, altKm);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, h);
    QFETCH(double, f);
    QFETCH(double, incl);
    QFETCH(double, decl);

    // The 2020 points with the built-in set, the 2025 points with the file the program ships.
    PWmmCalculator calc;
    if (model2025)
        QVERIFY(calc.loadCoeffs(QStringLiteral(TELV_SOURCE_DIR "/configs/WMM.COF")));
    const int year = model2025 ? 2025 : 2020;

    calc.setLatitude(lat);
    calc.setLongitude(lon);
    calc.setAltitude(altKm * 1000.0);
    calc.setYear(year);
    calc.setMonth(1);
    calc.setDay(1);
    calc.calculate();

    QVERIFY2(std::fabs(calc.northComponent() - x) <= kNtTolerance, qPrintable(QString::number(calc.northComponent())));
    QVERIFY2(std::fabs(calc.eastComponent() - y) <= kNtTolerance, qPrintable(QString::number(calc.eastComponent())));
    QVERIFY2(std::fabs(calc.verticalComponent() - z) <= kNtTolerance,
             qPrintable(QString::number(calc.verticalComponent())));
    QVERIFY2(std::fabs(calc.horizontalIntensity() - h) <= kNtTolerance,
             qPrintable(QString::number(calc.horizontalIntensity())));
    QVERIFY2(std::fabs(calc.totalIntensity() - f) <= kNtTolerance, qPrintable(QString::number(calc.totalIntensity())));
    QVERIFY2(std::fabs(calc.inclination() - incl) <= kDegTolerance, qPrintable(QString::number(calc.inclination())));
    QVERIFY2(std::fabs(calc.declination() - decl) <= kDegTolerance, qPrintable(QString::number(calc.declination())));
    // The published points include a field pointing southwards (89°N 121°W): D beyond ±90°.
    QVERIFY(calc.declination() > -180.0 && calc.declination() <= 180.0);

    // The re-entrant evaluation gives the very same numbers.
    const PWmmCalculator::Field field = calc.evaluate(at(lat, lon, altKm * 1000.0, year, 1, 1));
    QCOMPARE(field.northComponent, calc.northComponent());
    QCOMPARE(field.eastComponent, calc.eastComponent());
    QCOMPARE(field.verticalComponent, calc.verticalComponent());
    QCOMPARE(field.horizontalIntensity, calc.horizontalIntensity());
    QCOMPARE(field.totalIntensity, calc.totalIntensity());
    QCOMPARE(field.inclination, calc.inclination());
    QCOMPARE(field.declination, calc.declination());
}

void TstWmmCalculator::dateMovesTheField()
{
    // The components are linear in the coefficients, which move linearly with time: half a year
    // after the epoch (1 July) the field has moved as far as it had half a year before it.
    // A date before the epoch enters the synthesis unchanged.
    const PWmmCalculator calc;
    const auto epoch = calc.evaluate(at(10, 20, 0, 2020, 1, 1));
    const auto later = calc.evaluate(at(10, 20, 0, 2020, 7, 1));
    const auto earlier = calc.evaluate(at(10, 20, 0, 2019, 7, 1));
    const double dx = later.northComponent - epoch.northComponent;
    const double dy = later.eastComponent - epoch.eastComponent;
    const double dz = later.verticalComponent - epoch.verticalComponent;
    QVERIFY(std::fabs(dx) > 1.0 && std::fabs(dy) > 1.0 && std::fabs(dz) > 1.0);
    QVERIFY(std::fabs(dx + (earlier.northComponent - epoch.northComponent)) < 1e-6);
    QVERIFY(std::fabs(dy + (earlier.eastComponent - epoch.eastComponent)) < 1e-6);
    QVERIFY(std::fabs(dz + (earlier.verticalComponent - epoch.verticalComponent)) < 1e-6);
}

void TstWmmCalculator::singleTerms_data()
{
    // A model of one Gauss coefficient, worked by hand from the potential of that term. At the
    // equator and at the poles the geodetic and geocentric frames agree (sa = 0, ca = 1), and
    // r is the equatorial (6378.137 km) or polar (6356.7523142 km) radius.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("gdot");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");

    const double equator = 6371.2 / 6378.137;
    const double pole = 6371.2 / 6356.7523142;
    // Axial dipole: X = -g10·(a/r)³ at the equator, Z = -2·g10·(a/r)³ at the north pole.
    QTest::newRow("g10 at the equator") << 1 << 0 << -30000.0 << 0.0 << 0.0 << 0.0 << 40.0 << 1
                                        << 30000.0 * std::pow(equator, 3) << 0.0 << 0.0;
    QTest::newRow("g10 at the north pole") << 1 << 0 << -30000.0 << 0.0 << 0.0 << 90.0 << 0.0 << 1 << 0.0 << 0.0
                                           << 60000.0 * std::pow(pole, 3);
    QTest::newRow("g10 at the south pole") << 1 << 0 << -30000.0 << 0.0 << 0.0 << -90.0 << 0.0 << 1 << 0.0 << 0.0
                                           << -60000.0 * std::pow(pole, 3);
    // 1 July is half a year on: g10 = -30000 + 0.5·100.
    QTest::newRow("g10 half a year on") << 1 << 0 << -30000.0 << 0.0 << 100.0 << 0.0 << 0.0 << 7
                                        << 29950.0 * std::pow(equator, 3) << 0.0 << 0.0;
    // Equatorial dipole: Y = (a/r)³·(g11·sin λ - h11·cos λ) at the equator.
    QTest::newRow("g11 at 90°E") << 1 << 1 << 1000.0 << 0.0 << 0.0 << 0.0 << 90.0 << 1 << 0.0
                                 << 1000.0 * std::pow(equator, 3) << 0.0;
    QTest::newRow("h11 at 180°") << 1 << 1 << 0.0 << 1000.0 << 0.0 << 0.0 << 180.0 << 1 << 0.0
                                 << 1000.0 * std::pow(equator, 3) << 0.0;
    // Quadrupole, Schmidt P20 = 1 at the pole: Z = -3·g20·(a/r)⁴.
    QTest::newRow("g20 at the north pole") << 2 << 0 << 1000.0 << 0.0 << 0.0 << 90.0 << 0.0 << 1 << 0.0 << 0.0
                                           << -3000.0 * std::pow(pole, 4);
    // Schmidt P20 = -1/2 at the equator: Z = -3·g20·(a/r)⁴·(-1/2).
    QTest::newRow("g20 at the equator") << 2 << 0 << 1000.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 0.0 << 0.0
                                        << 1500.0 * std::pow(equator, 4);
}

void TstWmmCalculator::singleTerms()
{
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(double, g);
    QFETCH(double, h);
    QFETCH(double, gdot);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, month);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);

    QByteArray text = "2020.0 ONE-TERM 01/01/2020\n";
    for (int dn = 1; dn <= 12; ++dn) {
        for (int dm = 0; dm <= dn; ++dm) {
            const bool term = (dn == n && dm == m);
            text += QByteArray::number(dn) + ' ' + QByteArray::number(dm) + ' ' + QByteArray::number(term ? g : 0.0)
                + ' ' + QByteArray::number(term ? h : 0.0) + ' ' + QByteArray::number(term ? gdot : 0.0) + " 0\n";
        }
    }
    text += QByteArray(48, '9') + '\n';
    const QString path = m_dir.filePath(QStringLiteral("one term.COF"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    PWmmCalculator calc;
    QVERIFY(calc.loadCoeffs(path));
    const auto field = calc.evaluate(at(lat, lon, 0, 2020, month, 1));
    QVERIFY2(std::fabs(field.northComponent - x) < 1e-6, qPrintable(QString::number(field.northComponent, 'g', 12)));
    QVERIFY2(std::fabs(field.eastComponent - y) < 1e-6, qPrintable(QString::number(field.eastComponent, 'g', 12)));
    QVERIFY2(std::fabs(field.verticalComponent - z) < 1e-6,
             qPrintable(QString::number(field.verticalComponent, 'g', 12)));
}

void TstWmmCalculator::pole_data()
{
    QTest::addColumn<double>("pole");
    QTest::addColumn<double>("near");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("altMetres");
    QTest::newRow("north, 0°") << 90.0 << 89.999999 << 0.0 << 0.0;
    QTest::newRow("north, 121°W, 28 km") << 90.0 << 89.999999 << -121.0 << 28000.0;
    QTest::newRow("south, 45°E") << -90.0 << -89.999999 << 45.0 << 0.0;
    QTest::newRow("south, 170°W, 100 km") << -90.0 << -89.999999 << -170.0 << 100000.0;
}

void TstWmmCalculator::pole()
{
    QFETCH(double, pole);
    QFETCH(double, near);
    QFETCH(double, lon);
    QFETCH(double, altMetres);
    const PWmmCalculator calc;
    const auto atPole = calc.evaluate(at(pole, lon, altMetres, 2022, 3, 15));
    const auto nearPole = calc.evaluate(at(near, lon, altMetres, 2022, 3, 15));
    QVERIFY(std::isfinite(atPole.eastComponent));
    QVERIFY(std::fabs(atPole.eastComponent) > 100.0); // the horizontal field has an east part there
    QVERIFY(std::fabs(atPole.northComponent - nearPole.northComponent) < 0.01);
    QVERIFY(std::fabs(atPole.eastComponent - nearPole.eastComponent) < 0.01);
    QVERIFY(std::fabs(atPole.verticalComponent - nearPole.verticalComponent) < 0.01);
    QVERIFY(std::fabs(atPole.horizontalIntensity - nearPole.horizontalIntensity) < 0.01);
    QVERIFY(std::fabs(atPole.totalIntensity - nearPole.totalIntensity) < 0.01);
}

void TstWmmCalculator::setInputsClearsOutputs()
{
    PWmmCalculator calc;
    calc.setInputs(43, 93, 65000, 2020, 1, 1);
    calc.calculate();
    QVERIFY(std::fabs(calc.totalIntensity() - 55348.7) <= kNtTolerance);
    QVERIFY(std::fabs(calc.declination() - 0.71) <= kDegTolerance);
    calc.setInputs(0, 0, 0, 2020, 1, 1);
    QCOMPARE(calc.totalIntensity(), 0.0);
    QCOMPARE(calc.declination(), 0.0);
    QCOMPARE(calc.verticalComponent(), 0.0);
    // A setter alone changes no output.
    calc.calculate();
    const double f = calc.totalIntensity();
    calc.setLatitude(60);
    QCOMPARE(calc.totalIntensity(), f);
}

void TstWmmCalculator::loadAndReset()
{
    PWmmCalculator calc;
    const auto inputs = at(-33, 109, 51000, 2025, 1, 1);
    const auto builtIn = calc.evaluate(inputs);

    // Files that cannot be read leave the set in force as it was, epoch included.
    QVERIFY(!calc.loadCoeffs(m_dir.filePath(QStringLiteral("missing.COF"))));
    QFile source(kDataDir + QStringLiteral("WMM2025.COF"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    text.replace("    2025.0 ", "  WMM2025 ");
    const QString badEpoch = m_dir.filePath(QStringLiteral("bad epoch.COF"));
    {
        QFile bad(badEpoch);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(text);
    }
    QVERIFY(!calc.loadCoeffs(badEpoch));
    QCOMPARE(calc.coeffs().epoch, 2020.0);
    QVERIFY(sameField(calc.evaluate(inputs), builtIn));

    QVERIFY(calc.loadCoeffs(kDataDir + QStringLiteral("WMM2025.COF")));
    WmmCoeffs2020 set = calc.coeffs();
    QCOMPARE(set.epoch, 2025.0);
    QCOMPARE(set.modelName, QStringLiteral("WMM-2025"));
    QCOMPARE(set.rows.front().g, -29351.8);
    const auto loaded = calc.evaluate(inputs);
    QVERIFY(std::fabs(loaded.totalIntensity - 57054.752538) <= kNtTolerance);

    // Back to the built-in rows and epoch; the texts of the file stay.
    calc.resetCoeffs();
    set = calc.coeffs();
    QCOMPARE(set.epoch, 2020.0);
    QCOMPARE(set.rows.front().g, -29404.5);
    QCOMPARE(set.epochText, QStringLiteral("2025.0"));
    QCOMPARE(set.modelName, QStringLiteral("WMM-2025"));
    QCOMPARE(set.dateText, QStringLiteral("11/13/2024"));
    QVERIFY(sameField(calc.evaluate(inputs), builtIn));
}

void TstWmmCalculator::rowsOutsideTheTables()
{
    // Rows whose degree or order have no place in the degree-12 tables, or that repeat one,
    // make the file refused: the set in force stays and the caller hears why.
    QFile source(kDataDir + QStringLiteral("WMM2020.COF"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = source.readAll().split('\n');
    auto fileWith = [&](const QString &name, const QList<QByteArray> &lastRows) {
        QList<QByteArray> l = lines;
        for (int i = 0; i < lastRows.size(); ++i)
            l[90 - i] = lastRows[i];
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(l.join('\n'));
        return path;
    };
    // Rows 12/5 .. 12/12 are replaced.
    const QList<QByteArray> zeros(8, QByteArray("12 12 0 0 0 0"));
    const QList<QByteArray> wild = {"13 0 100 100 10 10",    "-1 0 100 100 10 10",   "12 13 100 100 10 10",
                                    "3 -2 100 100 10 10",    "nan 1 100 100 10 10",  "1e300 0 100 100 10 10",
                                    "-1e300 -5 100 100 10 10", "5 inf 100 100 10 10"};
    PWmmCalculator calc;
    const PWmmCalculator builtIn;
    QVERIFY(calc.loadCoeffs(kDataDir + QStringLiteral("WMM2025.COF")));
    // Line 84 holds the last of the replaced rows: the wild "5 inf", or the first 12/12, which
    // line 85 repeats.
    const QList<QPair<QString, QString>> refused = {{fileWith(QStringLiteral("zeros.COF"), zeros), "line 85 "},
                                                    {fileWith(QStringLiteral("wild.COF"), wild), "line 84 "}};
    for (const auto &[file, line] : refused) {
        QString error;
        QVERIFY(!calc.loadCoeffs(file, &error));
        QVERIFY2(error.startsWith(line), qPrintable(error));
        QCOMPARE(calc.coeffs().epoch, 2025.0);
    }
    const auto in = at(45, 30, 1000, 2025, 6, 1);
    QVERIFY(!sameField(builtIn.evaluate(in), calc.evaluate(in)));
}

void TstWmmCalculator::severalThreads()
{
    // Conversion threads evaluate while the GUI thread uses the classic sequence and another
    // set is loaded now and then. Each result must come wholly from one set or the other.
    PWmmCalculator calc;
    PWmmCalculator only2020;
    PWmmCalculator only2025;
    const QString file2020 = kDataDir + QStringLiteral("WMM2020.COF");
    const QString file2025 = kDataDir + QStringLiteral("WMM2025.COF");
    QVERIFY(only2025.loadCoeffs(file2025));

    const QList<Published> points = readPublished();
    std::vector<PWmmCalculator::Inputs> inputs;
    std::vector<PWmmCalculator::Field> ref2020;
    std::vector<PWmmCalculator::Field> ref2025;
    for (const Published &p : points) {
        inputs.push_back(at(p.lat, p.lon, p.altKm * 1000.0, 2024, 6, 30));
        ref2020.push_back(only2020.evaluate(inputs.back()));
        ref2025.push_back(only2025.evaluate(inputs.back()));
    }
    auto fromOneSet = [&](size_t i, const PWmmCalculator::Field &f) {
        return sameField(f, ref2020[i]) || sameField(f, ref2025[i]);
    };

    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::atomic<int> loadFailures{0};
    std::atomic<long> evaluations{0};
    std::atomic<int> loads{0};
    // The loader swaps sets all the time the evaluating threads run.
    std::thread loader([&] {
        for (int round = 0; !stop.load(); ++round) {
            if (!calc.loadCoeffs(round % 2 ? file2020 : file2025))
                ++loadFailures;
            if (round % 5 == 0)
                calc.resetCoeffs();
            (void)calc.coeffs();
            ++loads;
        }
    });
    while (loads.load() < 2)
        std::this_thread::yield();
    const int loadsBefore = loads.load();

    // Each user goes on past its rounds until the loader has swapped sets a few times while
    // it ran: on a loaded machine the loader may get little time. The deadline only keeps a
    // loader that never finishes from hanging the test; it then fails on the count below.
    const int wantedLoads = loadsBefore + 3;
    QDeadlineTimer deadline(180000);
    const auto more = [&](int round) {
        return round < 4000 || (loads.load() < wantedLoads && !deadline.hasExpired());
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; more(round); ++round) {
                const size_t i = size_t(t + round) % inputs.size();
                if (!fromOneSet(i, calc.evaluate(inputs[i])))
                    ++mixed;
                ++evaluations;
            }
        });
    }
    // One user of the classic sequence: it alone sets inputs, so its outputs are its own.
    threads.emplace_back([&] {
        for (int round = 0; more(round); ++round) {
            const size_t i = size_t(round) % inputs.size();
            const auto &in = inputs[i];
            calc.setInputs(in.latitude, in.longitude, in.altitude, in.year, in.month, in.day);
            calc.calculate();
            PWmmCalculator::Field f;
            f.declination = calc.declination();
            f.inclination = calc.inclination();
            f.totalIntensity = calc.totalIntensity();
            f.horizontalIntensity = calc.horizontalIntensity();
            f.northComponent = calc.northComponent();
            f.eastComponent = calc.eastComponent();
            f.verticalComponent = calc.verticalComponent();
            if (!fromOneSet(i, f))
                ++mixed;
        }
    });
    for (std::thread &t : threads)
        t.join();
    const int loadsDuring = loads.load() - loadsBefore;
    stop = true;
    loader.join();

    QCOMPARE(mixed.load(), 0);
    QCOMPARE(loadFailures.load(), 0);
    QVERIFY(evaluations.load() >= 16000L);
    QVERIFY2(loadsDuring >= 3, qPrintable(QString::number(loadsDuring)));
}

QTEST_GUILESS_MAIN(TstWmmCalculator)
#include "tst_wmmcalculator.moc"
