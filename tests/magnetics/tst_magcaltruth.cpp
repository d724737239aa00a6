// Every calibration method against synthetic truth, through the whole calculation of a run:
// samples of a known field, turned through known attitudes and distorted by a known soft and
// hard iron, go in as the device would send them; what comes out is either a result close to
// the truth, graded no better than the heading error it truly leaves, or a refusal that says
// why, with nothing of it applied and nothing that is not a number shown.

#include "kernel/pkernel.h"
#include "magnetics/magneticfits.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/magnetics/magrig.h"
#include "tests/magnetics/magtruth.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

using namespace magrig;
using namespace magtruth;

namespace {

struct TruthSample
{
    double heading = 0, pitch = 0, roll = 0, x = 0, y = 0, z = 0;
};

struct TruthPosition
{
    double reference = 0;       // the operator's reference azimuth (Zone-3D)
    double pitch0 = 0, roll0 = 0;   // the alignment report
    QList<TruthSample> samples;
};

// Where the run is made: the site of the block's parameters, unless a row names another.
struct Place
{
    double latitude = 0, longitude = 0;
    bool set = false;
};

struct TruthRun
{
    TruthRun(QList<TruthPosition> list = {}) : positions(std::move(list)) {}
    QList<TruthPosition> positions;
    Place place;
    PMatrix soft, hard;         // the iron, when not the method's usual
};

// What a row spoils in otherwise good samples, or in the model.
enum Spoil { Clean, NanSample, InfiniteSample, NanHeading, ZeroModel, NanModel };

constexpr double kNoNoise = 0.0;
constexpr double kFieldNoise = 20.0;     // nT
constexpr double kAttitudeNoise = 0.05;  // degrees
// The device reports a heading this far off the model's north (VG3D finds it).
constexpr double kHeadingOffset = 30.0;
constexpr double kUnchecked = -1.0;

// Three sites of the model: a weak field near the dip equator (25000 nT at 10 degrees, pointing
// up), a middle latitude (49000 nT at 66 degrees) and a strong, steep field (61700 nT at 80
// degrees), where the horizontal field is weakest.
const Place kSites[3] = {{-6.0, -52.0, true}, {50.0, 10.0, true}, {62.0, 95.0, true}};

// Iron at the outside tester's extremes: soft iron from 0.72 to 1.28 with cross terms to 0.15,
// hard iron 1.6 times the field.
PMatrix strongSoft(bool planar)
{
    return planar ? mat3({1.28, 0.15, 0, 0.15, 0.72, 0, 0, 0, 1})
                  : mat3({1.28, 0.15, -0.12, 0.15, 0.72, 0.1, -0.12, 0.1, 0.95});
}

PMatrix strongHard(bool planar, double total)
{
    const double k = 1.6 * total;
    return planar ? vec3(0.8 * k, -0.6 * k, 0) : vec3(0.64 * k, -0.48 * k, 0.6 * k);
}

// The field the fits that scale to the block's model see: the rounded values of the data
// parameters, without declination.
PMatrix blockEnu()
{
    const Site site = modelSite();
    return vec3(0, site.h, site.zUp);
}

void placeParams(PParam &p, const Place &place)
{
    putSite(p);
    if (place.set) {
        p.setF32(ParamOffset::Latitude, float(place.latitude));
        p.setF32(ParamOffset::Longitude, float(place.longitude));
    }
    p.updateMagneticField();
}

// The model field at a place as the block-scaled fits see it, and as VG3D takes it.
PMatrix blockEnuAt(const Place &place)
{
    PParam p;
    placeParams(p, place);
    return vec3(0, p.magneticFieldH, p.magneticFieldZ);
}

PMatrix modelEnuAt(const Place &place)
{
    PParam p;
    placeParams(p, place);
    return modelEnuOf(p);
}

class Maker
{
public:
    Maker(const PMatrix &soft, const PMatrix &hard, const PMatrix &enu, double fieldNoise, double attitudeNoise,
          unsigned seed)
        : m_inverse(toM3(soft.inverted())), m_hard(toV3(hard)), m_enu(toV3(enu)), m_field(fieldNoise),
          m_attitude(attitudeNoise),
          m_rng(seed)
    {
    }

    // The device at a true heading, pitch and roll; it reports its heading off by the offset,
    // and its attitude and field with noise.
    TruthSample at(double heading, double pitch, double roll)
    {
        const V3 raw = m_inverse * bodyField(m_enu, heading, pitch, roll) + m_hard;
        TruthSample s;
        s.heading = heading + m_headingOffset + noise(m_attitude);
        s.pitch = pitch + noise(m_attitude);
        s.roll = roll + noise(m_attitude);
        s.x = raw.a[0] + noise(m_field);
        s.y = raw.a[1] + noise(m_field);
        s.z = raw.a[2] + noise(m_field);
        return s;
    }

    // A position turned at one pitch and roll through count headings spread evenly over an
    // arc from `from` (degrees) on; a whole turn does not repeat its first heading.
    TruthPosition turn(double pitch, double roll, double from, double arc, int count)
    {
        TruthPosition p;
        p.pitch0 = pitch;
        p.roll0 = roll;
        const double step = arc >= 360.0 ? arc / count : arc / (count - 1);
        for (int k = 0; k < count; ++k)
            p.samples << at(from + step * k, pitch, roll);
        return p;
    }

    // Headings 0..350 by 10 at every pitch and roll of the grid, as one position.
    TruthPosition grid(const QList<double> &tilts)
    {
        TruthPosition p;
        for (double pitch : tilts)
            for (double roll : tilts)
                for (int h = 0; h < 36; ++h)
                    p.samples << at(10.0 * h, pitch, roll);
        return p;
    }

    // How far off the model's north the device reports its heading.
    void setHeadingOffset(double degrees) { m_headingOffset = degrees; }

    // A device tumbled by hand: count attitudes drawn at random, headings all round, pitch and
    // roll within +-tilt.
    TruthPosition tumble(int count, double tilt)
    {
        std::uniform_real_distribution<double> heading(0.0, 360.0), tilted(-tilt, tilt);
        TruthPosition p;
        for (int k = 0; k < count; ++k) {
            const double h = heading(m_rng), pitch = tilted(m_rng), roll = tilted(m_rng);
            p.samples << at(h, pitch, roll);
        }
        return p;
    }

    // A device only nudged on the table: heading within +-3 degrees, tilt within +-2.
    TruthPosition nudged(int count)
    {
        TruthPosition p;
        for (int k = 0; k < count; ++k) {
            const double t = 2.0 * kPiD * k / count;
            p.samples << at(100.0 + 3.0 * std::sin(3.0 * t), 2.0 * std::sin(5.0 * t), 2.0 * std::cos(7.0 * t));
        }
        return p;
    }

    // A device held still at a known heading, for the zone method's means.
    TruthPosition still(double heading, double pitch, double roll, int count)
    {
        TruthPosition p;
        p.reference = heading;
        p.pitch0 = pitch;
        p.roll0 = roll;
        for (int k = 0; k < count; ++k)
            p.samples << at(heading, pitch, roll);
        return p;
    }

private:
    double noise(double sigma)
    {
        if (sigma <= 0)
            return 0.0;
        std::normal_distribution<double> gauss(0.0, sigma);
        return gauss(m_rng);
    }

    M3 m_inverse;
    V3 m_hard, m_enu;
    double m_field, m_attitude;
    double m_headingOffset = kHeadingOffset;
    std::mt19937 m_rng;
};

// The heading error a verdict vouches for, in degrees. A grade with an error states it. A
// grade word vouches for the corrected field within k times the threshold t of the model
// field (Excellent 1, Good 2, Acceptable 3; a Zone-3D "Successful" without an error stands on
// the success rule, 3): an error vector of length k t turns a horizontal field H by at most
// asin(k t / H), and vouches for nothing once it reaches H.
double claimedHeadingBound(const PMagFieldClb::Verdict &v, double threshold, double horizontal)
{
    if (v.hasError)
        return v.errorDeg;
    // A result that may be turned half round vouches for nothing.
    if (v.grade == PMagFieldClb::GradeUnchecked)
        return 180.0;
    const double k = v.grade == PMagFieldClb::GradeExcellent ? 1.0 : v.grade == PMagFieldClb::GradeGood ? 2.0 : 3.0;
    const double ratio = k * threshold / horizontal;
    return ratio >= 1.0 ? 180.0 : std::asin(ratio) * 180.0 / kPiD;
}

// What an accepted calibration writes into the block: Tm_c and Hm0, the markers, the method
// of the initial calibration and the second copies.
QByteArray calibrationBytes(const PParam &p)
{
    return p.bytes(ParamOffset::Tm_c, 48) + p.bytes(718, 3) + p.bytes(ParamOffset::InitClbType, 1)
           + p.bytes(ParamOffset::Tm_c_2D2T, 96);
}

QString methodName(int type)
{
    switch (type) {
    case MagFieldClb2D:
        return QStringLiteral("2D");
    case MagFieldClb2D2T:
        return QStringLiteral("2D-2T");
    case MagFieldClb3D:
        return QStringLiteral("3D");
    case MagFieldClbZone3D:
        return QStringLiteral("Zone-3D");
    default:
        return QStringLiteral("VG3D");
    }
}

// The good run of each method: full coverage.
TruthRun fullCoverage(int type, double fieldNoise, double attitudeNoise)
{
    const bool vg = type == MagFieldClbVG3D;
    const PMatrix &soft = type == MagFieldClb2D ? kSoft2D : kSoft3D;
    const PMatrix &hard = type == MagFieldClb2D ? kHard2D : kHard3D;
    Maker m(soft, hard, vg ? modelEnu() : blockEnu(), fieldNoise, attitudeNoise, 5);
    const int count = fieldNoise > 0 ? 1000 : 130;
    switch (type) {
    case MagFieldClb2D:
        return {{m.turn(0, 0, 0, 360, count)}};
    case MagFieldClb2D2T:
        return {{m.turn(20, 0, 0, 360, count), m.turn(0, 20, 0, 360, count), m.turn(-15, -15, 0, 360, count)}};
    case MagFieldClbZone3D: {
        const QList<QList<double>> all = {{10, 25, -5},  {80, -20, 10}, {150, 5, 30},  {240, -30, -20},
                                          {300, 15, 15}, {45, 0, 0},    {200, 40, -10}, {120, -10, -35}};
        TruthRun run;
        for (int k = 0; k < (fieldNoise > 0 ? 8 : 4); ++k)
            run.positions << m.still(all[k][0], all[k][1], all[k][2], fieldNoise > 0 ? 200 : 20);
        return run;
    }
    default:
        return {{m.grid({-40, -20, 0, 20, 40})}};
    }
}

} // namespace

Q_DECLARE_METATYPE(TruthRun)

class TstMagCalTruth : public QObject
{
    Q_OBJECT
private slots:
    void truth_data();
    void truth();
    void closeToTruth_data();
    void closeToTruth();
    void planarTurns_data();
    void planarTurns();
    void sites_data();
    void sites();

private:
    // wild: the readings the run must set aside (-1: any); unchecked: the result could not be
    // checked for a mirrored axis, and the window and the report say so.
    void checkRun(int type, TruthRun run, int spoil, bool accepted, double matrixTol, double offsetTol,
                  const QString &reason, double ratio, int wild = -1, bool unchecked = false);
};

void TstMagCalTruth::truth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<TruthRun>("run");
    QTest::addColumn<int>("spoil");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("matrixTol");      // kUnchecked: not compared
    QTest::addColumn<double>("offsetTol");
    QTest::addColumn<QString>("reason");        // what a refusal must say; empty: anything. With
                                                // accepted, a refusal that says it also stands

    const int methods[] = {MagFieldClb2D, MagFieldClb2D2T, MagFieldClb3D, MagFieldClbZone3D, MagFieldClbVG3D};
    // Full coverage: the landed tolerances of each method.
    const double exact[][2] = {{1e-9, 1e-6}, {1e-9, 1e-6}, {1e-6, 1e-3}, {1e-6, 1e-3}, {1e-8, 1e-3}};
    const double noisy[][2] = {{1e-3, 10}, {1e-3, 20}, {1e-3, 30}, {1e-3, 20}, {1e-3, 20}};
    for (int k = 0; k < 5; ++k) {
        const int type = methods[k];
        const QByteArray name = methodName(type).toLatin1();
        QTest::addRow("%s, full coverage, noise-free", name.constData())
            << type << fullCoverage(type, kNoNoise, kNoNoise) << int(Clean) << true << exact[k][0] << exact[k][1]
            << QString();
        QTest::addRow("%s, full coverage, 20 nT and 0.05 deg", name.constData())
            << type << fullCoverage(type, kFieldNoise, kAttitudeNoise) << int(Clean) << true << noisy[k][0]
            << noisy[k][1] << QString();
    }

    // A device only nudged on the table, and five samples over 4 degrees of heading: the field
    // hardly changes along any axis.
    const QString shortAxis = QStringLiteral("axis changed by \\d+ nT only");
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnu() : blockEnu(), kFieldNoise, kAttitudeNoise, 3);
        QTest::addRow("%s, nudged: 400 samples, +-3 deg heading, +-2 deg tilt", qPrintable(methodName(type)))
            << type << TruthRun{{m.nudged(400)}} << int(Clean) << false << kUnchecked << kUnchecked << shortAxis;
        QTest::addRow("%s, five samples over 4 deg of heading", qPrintable(methodName(type)))
            << type << TruthRun{{m.turn(3, -2, 40, 4, 5)}} << int(Clean) << false << kUnchecked << kUnchecked
            << shortAxis;
    }

    // 2D arcs: refused, or graded no better than the heading error they truly leave.
    for (double arc : {60.0, 75.0, 90.0, 108.0, 135.0, 200.0, 270.0}) {
        Maker m(kSoft2D, kHard2D, blockEnu(), kFieldNoise, kAttitudeNoise, 17);
        const bool underHalf = arc <= 180.0;
        // Below 90 degrees the noise bends the fitted conic into no ellipse at all: refused
        // as no valid fit, with no centre to measure a coverage about.
        QTest::addRow("2D, arc of %g deg", arc)
            << int(MagFieldClb2D) << TruthRun{{m.turn(0, 0, 45.0 - arc / 2.0, arc, 1000)}} << int(Clean) << !underHalf
            << kUnchecked << kUnchecked << (underHalf && arc >= 90.0 ? QStringLiteral("half a turn") : QString());
    }

    // Heavy noise over part of a turn: the fit follows the noise where the samples are not,
    // and leans off the truth as the square of the noise. The grade must allow for both at
    // the headings not turned through; a fit whose allowance is beyond the largest grade, or
    // whose headings about its own centre do not cover half a turn, is refused instead.
    for (double noise : {450.0, 1500.0}) {
        for (double arc : {150.0, 200.0, 220.0, 270.0}) {
            for (unsigned seed : {44u, 52u}) {
                Maker m(kSoft2D, kHard2D, blockEnu(), noise, kAttitudeNoise, seed);
                const bool overHalf = arc > 180.0;
                QTest::addRow("2D, arc of %g deg, %g nT, seed %u", arc, noise, seed)
                    << int(MagFieldClb2D) << TruthRun{{m.turn(0, 0, 45.0 - arc / 2.0, arc, 1000)}} << int(Clean)
                    << overHalf << kUnchecked << kUnchecked
                    << (overHalf ? QStringLiteral("half a turn|may be off by") : QString());
                // 2D-2T grades each position by the same rule: three tilts, each turned so.
                Maker t(kSoft3D, kHard3D, blockEnu(), noise, kAttitudeNoise, seed);
                const double from = 45.0 - arc / 2.0;
                QTest::addRow("2D-2T, arcs of %g deg, %g nT, seed %u", arc, noise, seed)
                    << int(MagFieldClb2D2T)
                    << TruthRun{{t.turn(20, 0, from, arc, 1000), t.turn(0, 20, from, arc, 1000),
                                 t.turn(-15, -15, from, arc, 1000)}}
                    << int(Clean) << overHalf << kUnchecked << kUnchecked
                    << (overHalf ? QStringLiteral("half a turn|may be off by") : QString());
            }
        }
    }

    // Few samples over more than half a turn: the spread of so few corrected radii says
    // little, the heading error they leave is larger than it.
    {
        Maker m(kSoft2D, kHard2D, blockEnu(), 50.0, kAttitudeNoise, 23);
        TruthPosition sparse = m.turn(0, 0, -55, 200, 20);
        // The motion filter never keeps the last ten samples of a position.
        sparse.samples += m.turn(0, 0, -55, 200, 20).samples.mid(0, 10);
        QTest::newRow("2D, 20 headings over 200 deg, 50 nT")
            << int(MagFieldClb2D) << TruthRun{{sparse}} << int(Clean) << true << kUnchecked << kUnchecked << QString();
    }

    // Grades that stand on a heading error of their own: a Zone-3D zone with its centre among
    // the positions is reliable, and the 3D fits grade a level run that covers every quadrant.
    // Runs that cover less than the full grid leave the fit less determined; whatever they are
    // graded, the grade must hold.
    {
        Maker m(kSoft3D, kHard3D, blockEnu(), kFieldNoise, kAttitudeNoise, 29);
        TruthRun zone;
        const double corners[][3] = {{10, -30, 10}, {10, 30, -10}, {70, -30, -15}, {70, 30, 5}, {40, 0, 0}};
        for (const auto &p : corners)
            zone.positions << m.still(p[0], p[1], p[2], 200);
        QTest::newRow("Zone-3D, a zone with its centre, 20 nT and 0.05 deg")
            << int(MagFieldClbZone3D) << zone << int(Clean) << true << kUnchecked << kUnchecked << QString();
    }
    // Zone-3D positions closer together than the good zone's: corners `spread` apart in
    // heading and in pitch, with rolls a third of that, without and with the centre, and
    // positions turned on the level only. The fit sees its matrix only along the directions in
    // which the positions' fields differ; the narrowest of them must reach 2F / 100, 1059 nT
    // of the block's 52928 nT. Four corners spread it with the square of their angle, some
    // 120 nT at 10 degrees and so 1080 at 30, just short; the centre doubles it; 45 degrees
    // give twice the need; the level positions give only the attitude noise along the vertical.
    // Whatever is accepted is graded no better than the heading error it truly leaves.
    for (double spread : {10.0, 30.0, 45.0, 90.0}) {
        Maker m(kSoft3D, kHard3D, blockEnu(), kFieldNoise, kAttitudeNoise, 37);
        const double h = spread / 2.0, r = spread / 6.0;
        TruthRun corners, level;
        const double at[][3] = {{40 - h, -h, r}, {40 - h, h, -r}, {40 + h, -h, -r}, {40 + h, h, r / 2}};
        for (const auto &p : at)
            corners.positions << m.still(p[0], p[1], p[2], 200);
        TruthRun centred = corners;
        centred.positions << m.still(40, 0, 0, 200);
        for (int k = 0; k < 4; ++k)
            level.positions << m.still(40 + spread * k, 0, 0, 200);
        const QString tooClose = QStringLiteral("too close in heading and tilt");
        const bool cornersCover = spread >= 45.0, centredCovers = spread >= 30.0;
        QTest::addRow("Zone-3D, four corners %g deg apart", spread)
            << int(MagFieldClbZone3D) << corners << int(Clean) << cornersCover << kUnchecked << kUnchecked
            << (cornersCover ? QString() : tooClose);
        QTest::addRow("Zone-3D, four corners %g deg apart and the centre", spread)
            << int(MagFieldClbZone3D) << centred << int(Clean) << centredCovers << kUnchecked << kUnchecked
            << (centredCovers ? QString() : tooClose);
        QTest::addRow("Zone-3D, four level positions %g deg apart", spread)
            << int(MagFieldClbZone3D) << level << int(Clean) << false << kUnchecked << kUnchecked << tooClose;
    }
    // The corners 45 degrees apart, one of them held by a shaking hand: 300 or 500 nT of noise
    // on its 200 samples leave its mean some 20 or 35 nT off on each axis. The spread of the
    // corners magnifies that some fifty times at the attitude farthest from them: 300 nT leaves
    // a heading error the grade can hold, 500 nT one beyond the largest grade, 25.5 degrees,
    // which no grade can tell.
    for (double shake : {300.0, 500.0}) {
        Maker m(kSoft3D, kHard3D, blockEnu(), kFieldNoise, kAttitudeNoise, 41);
        Maker shaky(kSoft3D, kHard3D, blockEnu(), shake, kAttitudeNoise, 43);
        TruthRun zone;
        const double h = 22.5, r = 7.5;
        const double at[][3] = {{40 - h, -h, r}, {40 - h, h, -r}, {40 + h, -h, -r}};
        for (const auto &p : at)
            zone.positions << m.still(p[0], p[1], p[2], 200);
        zone.positions << shaky.still(40 + h, h, r / 2, 200);
        const bool holds = shake < 400.0;
        QTest::addRow("Zone-3D, corners 45 deg apart, one shaken by %g nT", shake)
            << int(MagFieldClbZone3D) << zone << int(Clean) << holds << kUnchecked << kUnchecked
            << (holds ? QString() : QStringLiteral("more than the largest grade"));
    }
    // The good eight positions, the third with its reference heading entered 30 or 60 degrees
    // wrong: the fit over the eight misses it by some part of that. 30 degrees leave a result
    // the grade can hold; 60 one that misses the position by more than the largest grade.
    for (double wrong : {30.0, 60.0}) {
        TruthRun run = fullCoverage(MagFieldClbZone3D, kFieldNoise, kAttitudeNoise);
        run.positions[2].reference += wrong;
        const bool holds = wrong < 45.0;
        QTest::addRow("Zone-3D, eight positions, one reference %g deg wrong", wrong)
            << int(MagFieldClbZone3D) << run << int(Clean) << holds << kUnchecked << kUnchecked
            << (holds ? QString() : QStringLiteral("more than the largest grade"));
    }
    // The full grid with its level turn disturbed: the horizontal field of its samples
    // alternately scaled by 1 + f and 1 - f. The 3D fits grade that level run: a half spread
    // of f H. f = 0.2 leaves 11.5 degrees; f = 0.46 leaves 26.4 degrees, beyond the largest
    // grade, though for the 3D fit its 6900 nT pass the success rule's 3 x 2500.
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        for (double f : {0.2, 0.46}) {
            TruthRun run = fullCoverage(type, kNoNoise, kNoNoise);
            const PMatrix inverse = kSoft3D.inverted();
            int k = 0;
            for (TruthSample &t : run.positions[0].samples) {
                if (t.pitch != 0.0 || t.roll != 0.0)
                    continue;
                const PMatrix body = kSoft3D * (column3(t.x, t.y, t.z) - kHard3D);
                const double sign = (k++ % 2) ? -1.0 : 1.0;
                const PMatrix raw = column3(t.x, t.y, t.z) + inverse * column3(sign * f * body(0, 0), sign * f * body(1, 0), 0.0);
                t.x = raw(0, 0);
                t.y = raw(1, 0);
                t.z = raw(2, 0);
            }
            const bool holds = f < 0.3;
            QTest::addRow("%s, level turn disturbed by %g H", qPrintable(methodName(type)), f)
                << type << run << int(Clean) << holds << kUnchecked << kUnchecked
                << (holds ? QString() : QStringLiteral("more than the largest grade"));
        }
    }
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnu() : blockEnu(), kFieldNoise, kAttitudeNoise, 31);
        TruthPosition turns = m.turn(0, 0, 0, 360, 400);
        turns.samples += m.turn(25, 0, 0, 360, 400).samples;
        // Two circles of the ellipsoid: the 3D fit's quadric is no ellipsoid then (refused,
        // Unsuccessful); the model field gives VG3D what it lacks.
        QTest::addRow("%s, a level turn and a turn pitched 25 deg", qPrintable(methodName(type)))
            << type << TruthRun{{turns}} << int(Clean) << (type == MagFieldClbVG3D) << kUnchecked << kUnchecked
            << QString();
    }

    // Each method at each site with strong iron: good runs, accepted and graded honestly.
    for (const Place &place : kSites) {
        for (int type : {int(MagFieldClb2D), int(MagFieldClb2D2T), int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
            const bool planar = type == MagFieldClb2D;
            const PMatrix enu = type == MagFieldClbVG3D ? modelEnuAt(place) : blockEnuAt(place);
            const double total = std::sqrt(enu(0, 0) * enu(0, 0) + enu(1, 0) * enu(1, 0) + enu(2, 0) * enu(2, 0));
            TruthRun run;
            run.place = place;
            run.soft = strongSoft(planar);
            run.hard = strongHard(planar, total);
            Maker m(run.soft, run.hard, enu, kFieldNoise, kAttitudeNoise, 71);
            if (type == MagFieldClb2D)
                run.positions << m.turn(0, 0, 0, 360, 1000);
            else if (type == MagFieldClb2D2T)
                run.positions << m.turn(20, 0, 0, 360, 1000) << m.turn(0, 20, 0, 360, 1000)
                              << m.turn(-15, -15, 0, 360, 1000);
            else
                run.positions << m.grid({-40, -20, 0, 20, 40});
            QTest::addRow("%s, %.0f nT at %.0f deg, strong iron", qPrintable(methodName(type)), total,
                          std::atan2(std::fabs(enu(2, 0)), std::hypot(enu(0, 0), enu(1, 0))) * 180.0 / kPiD)
                << type << run << int(Clean) << true << kUnchecked << kUnchecked << QString();
        }
    }

    // One wild reading in a full tumble: set aside before the fit, or graded as bad as it is.
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        TruthRun run = fullCoverage(type, kFieldNoise, kAttitudeNoise);
        run.positions[0].samples[400].y += 30000.0;
        QTest::addRow("%s, full tumble, one reading 30000 nT off", qPrintable(methodName(type)))
            << type << run << int(Clean) << true << kUnchecked << kUnchecked << QString();
    }

    // A magnetometer axis wired backwards: every magnitude stays, the field points the wrong
    // way. Refused, whatever the spread says.
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        TruthRun run = fullCoverage(type, kFieldNoise, kAttitudeNoise);
        for (TruthSample &t : run.positions[0].samples)
            t.y = -t.y;
        QTest::addRow("%s, full tumble, y axis wired backwards", qPrintable(methodName(type)))
            << type << run << int(Clean) << false << kUnchecked << kUnchecked
            << QStringLiteral("points the wrong way|mirrors the field");
    }

    // 15 readings, each repeated 60 times as a device held still gives them: 15 readings, not
    // 900, whatever the motion filter keeps of them.
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnu() : blockEnu(), 300.0, kAttitudeNoise, 73);
        TruthPosition pos;
        for (int k = 0; k < 15; ++k) {
            const TruthSample reading = m.at(24.0 * k, 18.0 * std::sin(1.3 * k), 18.0 * std::cos(0.9 * k));
            for (int r = 0; r < 60; ++r)
                pos.samples << reading;
        }
        // VG3D: taken and graded by what 15 readings tell, or refused for what they lack. The
        // 3D fit's quadric over them spreads beyond its success rule: Unsuccessful.
        const bool vg = type == MagFieldClbVG3D;
        QTest::addRow("%s, 15 readings each repeated 60 times, 300 nT", qPrintable(methodName(type)))
            << type << TruthRun{{pos}} << int(Clean) << vg << kUnchecked << kUnchecked
            << (vg ? QStringLiteral(".") : QString());
    }

    // VG3D where the horizontal field is weak: a level turn and one turn rolled a little. The
    // vertical axis's field changes by the roll's share of H, and by the noise: the noise is
    // no coverage, so 100 and 300 nT give the same verdict.
    // The soft iron shrinks the vertical axis (0.72), which stretches its raw range by 1.39.
    for (double roll : {8.0, 12.0}) {
        for (double noise : {100.0, 300.0}) {
            TruthRun run;
            run.place = kSites[2];
            run.soft = mat3({1.1, 0.05, 0, 0.05, 0.95, 0.03, 0, 0.03, 0.72});
            Maker m(run.soft, kHard3D, modelEnuAt(run.place), noise, kAttitudeNoise, 79);
            TruthPosition turns = m.turn(0, 0, 0, 360, 1000);
            turns.samples += m.turn(0, roll, 0, 360, 1000).samples;
            run.positions << turns;
            // 8 degrees of roll span less than the rule asks, whatever the noise adds; 12 reach
            // it, and whatever the fit then makes of them must be graded as it is.
            const bool reaches = roll > 10.0;
            QTest::addRow("VG3D, 61700 nT at 80 deg, a level turn and one rolled %g deg, %g nT", roll, noise)
                << int(MagFieldClbVG3D) << run << int(Clean) << reaches << kUnchecked << kUnchecked
                << (reaches ? QStringLiteral("axis changed by|more than the largest grade") : shortAxis);
        }
    }

    // Degenerate input: a clear refusal, never a grade.
    const QString notNumbers = QStringLiteral("not numbers");
    const QString noModel = QStringLiteral("geomagnetic model gives no field");
    for (int type : methods) {
        const QByteArray nameBytes = methodName(type).toLatin1();
        const char *name = nameBytes.constData();
        const TruthRun good = fullCoverage(type, kNoNoise, kNoNoise);
        QTest::addRow("%s, a NaN sample", name) << type << good << int(NanSample) << false << kUnchecked
                                                << kUnchecked << notNumbers;
        QTest::addRow("%s, an infinite sample", name) << type << good << int(InfiniteSample) << false << kUnchecked
                                                      << kUnchecked << notNumbers;
        QTest::addRow("%s, model not a number", name) << type << good << int(NanModel) << false << kUnchecked
                                                      << kUnchecked << noModel;
        if (type != MagFieldClbVG3D)
            QTest::addRow("%s, model field 0", name) << type << good << int(ZeroModel) << false << kUnchecked
                                                     << kUnchecked << noModel;
        if (type == MagFieldClbZone3D)
            continue;
        Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnu() : blockEnu(), kNoNoise, kNoNoise, 1);
        QTest::addRow("%s, 11 samples", name) << type << TruthRun{{m.turn(0, 0, 0, 360, 11)}} << int(Clean) << false
                                              << kUnchecked << kUnchecked << QString();
        QTest::addRow("%s, one heading", name) << type << TruthRun{{m.turn(10, 10, 70, 0, 200)}} << int(Clean)
                                               << false << kUnchecked << kUnchecked << QString();
    }
    QTest::newRow("VG3D, a NaN heading") << int(MagFieldClbVG3D) << fullCoverage(MagFieldClbVG3D, kNoNoise, kNoNoise)
                                         << int(NanHeading) << false << kUnchecked << kUnchecked << notNumbers;
}

void TstMagCalTruth::truth()
{
    QFETCH(int, type);
    QFETCH(TruthRun, run);
    QFETCH(int, spoil);
    QFETCH(bool, accepted);
    QFETCH(double, matrixTol);
    QFETCH(double, offsetTol);
    QFETCH(QString, reason);
    checkRun(type, run, spoil, accepted, matrixTol, offsetTol, reason, kUnchecked);
}

void TstMagCalTruth::closeToTruth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<TruthRun>("run");
    QTest::addColumn<double>("ratio");

    // Good runs graded near their true error: the grade must help, not only hold. The weakest
    // horizontal field of the sites, 2D turns near-perfect but for the noise, and one spike.
    for (double noise : {20.0, 300.0}) {
        TruthRun run;
        run.place = kSites[2];
        Maker m(kSoft2D, kHard2D, blockEnuAt(run.place), noise, kAttitudeNoise, 61);
        run.positions << m.turn(0, 0, 0, 360, 1000);
        QTest::addRow("2D, 61700 nT at 80 deg, %g nT", noise) << int(MagFieldClb2D) << run << 5.0;
    }
    {
        TruthRun run;
        Maker m(kSoft2D, kHard2D, blockEnu(), kFieldNoise, kAttitudeNoise, 63);
        run.positions << m.turn(0, 0, 0, 360, 1000);
        run.positions[0].samples[500].x += 20000.0;
        QTest::newRow("2D, one reading 20000 nT off") << int(MagFieldClb2D) << run << 5.0;
    }
}

void TstMagCalTruth::closeToTruth()
{
    QFETCH(int, type);
    QFETCH(TruthRun, run);
    QFETCH(double, ratio);
    checkRun(type, run, int(Clean), true, kUnchecked, kUnchecked, QString(), ratio);
}

// --- 2D turns that leave what no scatter shows ----------------------------------------------------
//
// A turn made tilted, on a stand pitched off the level, while the hard iron drifts, or from a
// few readings repeated: each leaves little scatter about the fit and a heading error when the
// result is used level. Taken at the sites the outside tester chose, with mild iron, over several
// noise draws: graded no better than the true error, or refused with the reason.

namespace {

// 58000 nT at -65 degrees, 32000 nT at +2 and -2 degrees, 22400 nT at -30 degrees.
const Place kPlanarSites[4] = {{-34.0, 144.0, true}, {0.0, -156.0, true}, {-2.0, -156.0, true}, {-22.0, -56.0, true}};

// `distinct` readings of a full turn, each repeated until the position holds `count` samples.
TruthPosition repeatedTurn(Maker &m, int distinct, int count)
{
    const TruthPosition readings = m.turn(0, 0, 0, 360, distinct);
    TruthPosition p = readings;
    p.samples.clear();
    for (int k = 0; k < count; ++k)
        p.samples << readings.samples[k * distinct / count];
    return p;
}

} // namespace

void TstMagCalTruth::planarTurns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<TruthRun>("run");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");

    // The hard iron drifts by this much along this direction over the turn; the truth is the
    // iron at the end, as the device is used once warm.
    const double drift = 500.0;
    const PMatrix driftWay = vec3(0.6, -0.7, 0.387298);
    const QString tilted = QStringLiteral("tilted");
    for (const Place &place : kPlanarSites) {
        const PMatrix enu = blockEnuAt(place);
        const double total = std::sqrt(enu(1, 0) * enu(1, 0) + enu(2, 0) * enu(2, 0));
        const double dip = std::atan2(-enu(2, 0), enu(1, 0)) * 180.0 / kPiD;
        for (double noise : {20.0, 100.0}) {
            for (unsigned seed : {101u, 102u, 103u}) {
                auto row = [&](const char *what, const TruthPosition &pos, const PMatrix &hard, bool accepted,
                               const QString &reason) {
                    TruthRun run;
                    run.place = place;
                    run.soft = kSoft3D;
                    run.hard = hard;
                    run.positions << pos;
                    QTest::addRow("2D, %s, %.0f nT at %.0f deg, %g nT, seed %u", what, total, dip, noise, seed)
                        << int(MagFieldClb2D) << run << accepted << reason;
                };
                Maker m(kSoft3D, kHard3D, enu, noise, kAttitudeNoise, seed);
                row("a level turn", m.turn(0, 0, 0, 360, 1000), kHard3D, true, QString());
                row("a turn tilted 3 deg", m.turn(3, 0, 0, 360, 1000), kHard3D, true, tilted);
                row("a turn tilted 5 deg", m.turn(3, 4, 0, 360, 1000), kHard3D, true, tilted);
                row("a turn on a stand pitched 8 deg", m.turn(8, 0, 0, 360, 1000), kHard3D, true, tilted);
                row("a turn tilted 12 deg", m.turn(9, -8, 0, 360, 1000), kHard3D, false, tilted);
                TruthPosition warming = m.turn(0, 0, 0, 360, 1000);
                for (int k = 0; k < warming.samples.size(); ++k) {
                    const double share = drift * k / (warming.samples.size() - 1);
                    warming.samples[k].x += share * driftWay(0, 0);
                    warming.samples[k].y += share * driftWay(1, 0);
                    warming.samples[k].z += share * driftWay(2, 0);
                }
                row("a level turn, the hard iron drifting 500 nT", warming, kHard3D + driftWay * drift, true,
                    QStringLiteral("drift"));
                // 2D-2T: three tilted positions, the hard iron drifting over the whole run, or each
                // position from 24 readings repeated.
                const double tilts[3][2] = {{20, 0}, {0, 20}, {-15, -15}};
                TruthRun drifting, repeated;
                for (int p = 0; p < 3; ++p) {
                    TruthPosition pos = m.turn(tilts[p][0], tilts[p][1], 0, 360, 1000);
                    for (int k = 0; k < pos.samples.size(); ++k) {
                        const double share = drift * (p * 1000 + k) / 2999.0;
                        pos.samples[k].x += share * driftWay(0, 0);
                        pos.samples[k].y += share * driftWay(1, 0);
                        pos.samples[k].z += share * driftWay(2, 0);
                    }
                    drifting.positions << pos;
                    TruthPosition readings = m.turn(tilts[p][0], tilts[p][1], 0, 360, 24);
                    TruthPosition held = readings;
                    held.samples.clear();
                    for (int k = 0; k < 1000; ++k)
                        held.samples << readings.samples[k * 24 / 1000];
                    repeated.positions << held;
                }
                for (TruthRun *run : {&drifting, &repeated}) {
                    run->place = place;
                    run->soft = kSoft3D;
                    run->hard = run == &drifting ? kHard3D + driftWay * drift : kHard3D;
                }
                QTest::addRow("2D-2T, three tilts, the hard iron drifting 500 nT, %.0f nT at %.0f deg, %g nT, seed %u",
                              total, dip, noise, seed)
                    << int(MagFieldClb2D2T) << drifting << true << QStringLiteral("drift");
                QTest::addRow("2D-2T, three tilts of 24 readings repeated to 1000, %.0f nT at %.0f deg, %g nT, seed %u",
                              total, dip, noise, seed)
                    << int(MagFieldClb2D2T) << repeated << true << QStringLiteral("different readings only");
                for (int distinct : {8, 24}) {
                    const QByteArray what = QByteArray::number(distinct) + " readings repeated to 1000 samples";
                    row(what.constData(), repeatedTurn(m, distinct, 1000), kHard3D, true,
                        QStringLiteral("different readings only"));
                }
            }
        }
    }
}

void TstMagCalTruth::planarTurns()
{
    QFETCH(int, type);
    QFETCH(TruthRun, run);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);
    checkRun(type, run, int(Clean), accepted, kUnchecked, kUnchecked, reason, kUnchecked);
}

void TstMagCalTruth::checkRun(int type, TruthRun run, int spoil, bool accepted, double matrixTol, double offsetTol,
                              const QString &reason, double ratio, int wild, bool unchecked)
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    PParam *params = rig.kernel.dataParams();
    if (run.place.set) {
        params->setF32(ParamOffset::Latitude, float(run.place.latitude));
        params->setF32(ParamOffset::Longitude, float(run.place.longitude));
        params->setDeviceBlock(params->deviceBlock());
    }
    if (spoil == NanModel) {
        params->setF32(ParamOffset::Latitude, std::numeric_limits<float>::quiet_NaN());
        params->setDeviceBlock(params->deviceBlock());
    }
    if (spoil == ZeroModel)
        params->magneticFieldT = params->magneticFieldH = params->magneticFieldZ = 0.0;
    const QByteArray blockBefore = calibrationBytes(*params);
    QList<TruthSample> &last = run.positions.last().samples;
    if (spoil == NanSample)
        last[last.size() / 2].y = qQNaN();
    if (spoil == InfiniteSample)
        last[3].z = -qInf();
    if (spoil == NanHeading)
        last[7].heading = qQNaN();

    QSignalSpy spy(c, &PMagFieldClb::calculated);
    const int positions = int(run.positions.size());
    for (int p = 0; p < positions; ++p) {
        const TruthPosition &pos = run.positions[p];
        c->positionNumber = quint8(p + 1);
        c->referenceAzimuth = pos.reference;
        rig.beginPosition(type);
        rig.report(pos.pitch0, pos.roll0);
        for (const TruthSample &s : pos.samples)
            rig.sample(s.pitch, s.roll, s.x, s.y, s.z, 127, 0, s.heading);
        rig.finish();
        // The positions of a run that goes on are the operator's to keep.
        c->confirmPosition();
    }
    QCOMPARE(spy.size(), positions);
    const bool ok = spy.last().first().toBool();
    const PMagFieldClb::Verdict v = c->verdict(ok, params->u16(ParamOffset::ClbSuccessThreshold));
    const bool vg = type == MagFieldClbVG3D;
    const PMatrix &softTruth = run.soft.rows() == 3 ? run.soft : type == MagFieldClb2D ? kSoft2D : kSoft3D;
    const PMatrix &hardTruth = run.hard.rows() == 3 ? run.hard : type == MagFieldClb2D ? kHard2D : kHard3D;
    const bool planar = type == MagFieldClb2D || type == MagFieldClb2D2T;

    // What the window would tell: never a number that is not one.
    const QString shown = QString::number(v.errorDeg) + c->refusalReason;
    QVERIFY2(!shown.contains(QStringLiteral("nan"), Qt::CaseInsensitive)
                 && !shown.contains(QStringLiteral("inf"), Qt::CaseInsensitive),
             qPrintable(shown));
    QVERIFY(allFinite(c->Tm_c) && allFinite(c->Hm0));
    QVERIFY(std::isfinite(c->accuracyDeg) && std::isfinite(c->headingAccuracy));

    // The planar methods calibrate a device held level; the others are measured over the
    // tilts their runs cover.
    const PMatrix enu = vg ? modelEnuAt(run.place) : blockEnuAt(run.place);
    const double trueError = planar ? worstHeadingError(c->Tm_c, c->Hm0, softTruth, hardTruth, enu)
                                    : worstHeadingError(c->Tm_c, c->Hm0, softTruth, hardTruth, enu,
                                                        {-20.0, 0.0, 20.0});
    const double threshold = params->u16(ParamOffset::ClbSuccessThreshold);
    const double claimed = claimedHeadingBound(v, threshold, params->magneticFieldH);
    const QString what = QStringLiteral("ok %1, grade %2 (%3 deg), true heading error %4 deg, refusal %5: %6")
                             .arg(ok)
                             .arg(PMagFieldClb::gradeWord(v.grade, false))
                             .arg(claimed)
                             .arg(trueError)
                             .arg(int(v.refusal))
                             .arg(c->refusalReason);
    // A row that may be accepted names the refusals that are as honest as a grade.
    if (!accepted || (!ok && !reason.isEmpty())) {
        QVERIFY2(!ok && !v.success, qPrintable(what));
        QCOMPARE(v.grade, PMagFieldClb::GradeUnsuccessful);
        QVERIFY(!(c->status & (PMagFieldClb::ACCEPT_REQUESTED | PMagFieldClb::SUCCESS)));
        QVERIFY(!c->accept());
        if (!reason.isEmpty()) {
            QVERIFY2(v.refusal != PMagFieldClb::NotRefused, qPrintable(what));
            QVERIFY2(v.reason.contains(QRegularExpression(reason)), qPrintable(what));
        }
        // Nothing of the refused fit stands, and nothing reached the block.
        if (positions == 1) {
            QCOMPARE(c->Tm_c, PMatrix(3, 3).setIdentity());
            QCOMPARE(c->Hm0, PMatrix(3, 1));
        }
        QCOMPARE(calibrationBytes(*params), blockBefore);
        return;
    }
    QVERIFY2(ok && v.success, qPrintable(what));
    QCOMPARE(v.refusal, PMagFieldClb::NotRefused);
    QVERIFY(c->status & PMagFieldClb::ACCEPT_REQUESTED);
    if (wild >= 0)
        QCOMPARE(c->wildCount, wild);
    QCOMPARE(v.grade == PMagFieldClb::GradeUnchecked, unchecked);
    if (unchecked) {
        QVERIFY2(v.reason.contains(QStringLiteral("could not be checked for a mirrored axis")), qPrintable(v.reason));
        QVERIFY(c->reportText(*params).contains(v.reason));
    }
    if (matrixTol != kUnchecked) {
        QVERIFY2(maxDiff(c->Tm_c, softTruth) <= matrixTol, qPrintable(QString::number(maxDiff(c->Tm_c, softTruth))));
        QVERIFY2(maxDiff(c->Hm0, hardTruth) <= offsetTol, qPrintable(QString::number(maxDiff(c->Hm0, hardTruth))));
    }
    // No grade claims a heading better than the one the result truly leaves.
    QVERIFY2(claimed >= trueError, qPrintable(what));
    // And a good run's grade is of use: within so many times its true error (the grade's
    // smallest step, 0.1 degrees, aside).
    if (ratio != kUnchecked)
        QVERIFY2(claimed <= std::max(ratio * trueError, 0.1), qPrintable(what));
    if (trueError > 0.01)
        qInfo("grade over true error %.2f", claimed / trueError);
}

namespace {

// Sites of the world the other rows do not reach: the magnetic equator either side (32000 nT
// at +2 and -2 degrees, the field pointing down and up), where the field's vertical hardly
// tells a field turned over from the truth; a steep southern field (58000 nT at -65 degrees)
// and a weak one (22500 nT at -30). The 3D and VG3D runs there, with mild iron and 20 to 100 nT
// of noise, over several noise draws.
const Place kEquatorNorth = {0.0, -156.0, true};    // 32000 nT at +2.1 degrees
const Place kEquatorSouth = {-2.0, -156.0, true};   // 32300 nT at -2.1 degrees
const Place kOnEquator = {-1.0, -156.0, true};      // 32100 nT at 0.03 degrees
const Place kSteepSouth = {-33.0, 140.0, true};     // 58100 nT at -65 degrees
const Place kWeakSouth = {-21.0, -54.0, true};      // 22500 nT at -30 degrees

TruthRun tumbleAt(int type, const Place &place, const QList<double> &tilts, double noise, unsigned seed)
{
    TruthRun run;
    run.place = place;
    Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnuAt(place) : blockEnuAt(place), noise,
            kAttitudeNoise, seed);
    run.positions << m.grid(tilts);
    return run;
}

void wireYBackwards(TruthRun &run)
{
    for (TruthSample &t : run.positions[0].samples)
        t.y = -t.y;
}

} // namespace

void TstMagCalTruth::sites_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<TruthRun>("run");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");        // as in truth()
    QTest::addColumn<int>("wild");              // readings set aside; -1: any
    QTest::addColumn<bool>("unchecked");        // not checked for a mirrored axis

    const QList<double> full = {-40, -20, 0, 20, 40};
    const QString backwards = QStringLiteral("points the wrong way|mirrors the field");
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        const QByteArray nameBytes = methodName(type).toLatin1();
        const char *name = nameBytes.constData();
        // Either side of the magnetic equator: a good run accepted, one with an axis wired
        // backwards refused, whatever the noise draws and the device's heading offset.
        for (const Place &place : {kEquatorNorth, kEquatorSouth}) {
            const char *side = place.latitude == kEquatorNorth.latitude ? "+2" : "-2";
            for (double noise : {20.0, 100.0})
                for (int draw = 0; draw < 4; ++draw) {
                    TruthRun run;
                    run.place = place;
                    Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnuAt(place) : blockEnuAt(place), noise,
                            kAttitudeNoise, 226 + draw);
                    m.setHeadingOffset(75.0 + 90.0 * draw);
                    run.positions << m.tumble(1500, 45.0);
                    QTest::addRow("%s, 32000 nT at %s deg, %g nT, tumble %d", name, side, noise, draw)
                        << type << run << true << QString() << -1 << false;
                    wireYBackwards(run);
                    QTest::addRow("%s, 32000 nT at %s deg, %g nT, tumble %d, y axis wired backwards", name, side,
                                  noise, draw)
                        << type << run << false << backwards << -1 << false;
                }
        }
        for (double noise : {20.0, 100.0}) {
            QTest::addRow("%s, 58000 nT at -65 deg, %g nT", name, noise)
                << type << tumbleAt(type, kSteepSouth, full, noise, 111) << true << QString() << -1 << false;
            QTest::addRow("%s, 22500 nT at -30 deg, %g nT", name, noise)
                << type << tumbleAt(type, kWeakSouth, full, noise, 112) << true << QString() << -1 << false;
        }

        // A tumble that tilts only to 15 degrees at a steep southern site: graded for the 20
        // degrees the device is used at, or refused for the tilt it lacks.
        const QString tilt = QStringLiteral("did not tilt far enough");
        for (unsigned seed : {121u, 122u}) {
            QTest::addRow("%s, 58000 nT at -65 deg, tumble to 15 deg only, 100 nT, seed %u", name, seed)
                << type << tumbleAt(type, kSteepSouth, {-15, -7.5, 0, 7.5, 15}, 100.0, seed) << true << tilt << -1
                << false;
            TruthRun run;
            run.place = kSteepSouth;
            Maker m(kSoft3D, kHard3D, type == MagFieldClbVG3D ? modelEnuAt(kSteepSouth) : blockEnuAt(kSteepSouth),
                    100.0, kAttitudeNoise, seed + 2);
            run.positions << m.tumble(1500, 15.0);
            QTest::addRow("%s, 58000 nT at -65 deg, tumbled by hand to 15 deg only, 100 nT, seed %u", name, seed + 2)
                << type << run << true << tilt << -1 << false;
        }

        // One reading off along the vertical: 30000 nT down, or its vertical turned over, which
        // keeps its size. Set aside, not a reason to refuse.
        const struct
        {
            Place place;
            const char *site;
            bool turnedOver;
        } offVertical[] = {{kEquatorNorth, "32000 nT at +2 deg", false},
                           {kSteepSouth, "58000 nT at -65 deg", false},
                           {kWeakSouth, "22500 nT at -30 deg", false},
                           {kWeakSouth, "22500 nT at -30 deg", true}};
        for (const auto &o : offVertical) {
            TruthRun run = tumbleAt(type, o.place, full, 20.0, 131);
            const PMatrix enu = type == MagFieldClbVG3D ? modelEnuAt(o.place) : blockEnuAt(o.place);
            const double up = o.turnedOver ? -enu(2, 0) : enu(2, 0) - 30000.0;
            Maker m(kSoft3D, kHard3D, vec3(enu(0, 0), enu(1, 0), up), 20.0, kAttitudeNoise, 132);
            // Sample 400 of the grid: pitch 0, roll -20, heading 40.
            run.positions[0].samples[400] = m.at(40.0, 0.0, -20.0);
            QTest::addRow("%s, %s, one reading %s", name, o.site,
                          o.turnedOver ? "with its vertical turned over" : "30000 nT off along the vertical")
                << type << run << true << QString() << 1 << false;
        }
    }

    // On the magnetic equator the sign of the vertical is beyond the noise: the 3D result, good
    // or with an axis wired backwards, cannot be checked for a mirrored axis and says so; VG3D,
    // which has the heading, refuses the mirror.
    for (unsigned seed : {141u, 142u}) {
        TruthRun run = tumbleAt(MagFieldClb3D, kOnEquator, full, 100.0, seed);
        QTest::addRow("3D, 32100 nT at 0.03 deg, 100 nT, seed %u", seed)
            << int(MagFieldClb3D) << run << true << QString() << -1 << true;
        wireYBackwards(run);
        QTest::addRow("3D, 32100 nT at 0.03 deg, 100 nT, seed %u, y axis wired backwards", seed)
            << int(MagFieldClb3D) << run << true << QString() << -1 << true;
        TruthRun vg = tumbleAt(MagFieldClbVG3D, kOnEquator, full, 100.0, seed);
        wireYBackwards(vg);
        QTest::addRow("VG3D, 32100 nT at 0.03 deg, 100 nT, seed %u, y axis wired backwards", seed)
            << int(MagFieldClbVG3D) << vg << false << backwards << -1 << false;
    }
}

void TstMagCalTruth::sites()
{
    QFETCH(int, type);
    QFETCH(TruthRun, run);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);
    QFETCH(int, wild);
    QFETCH(bool, unchecked);
    checkRun(type, run, int(Clean), accepted, kUnchecked, kUnchecked, reason, kUnchecked, wild, unchecked);
}

QTEST_GUILESS_MAIN(TstMagCalTruth)
#include "tst_magcaltruth.moc"
