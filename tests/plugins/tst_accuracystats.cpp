#include "plugins/accuracy/accuracyfilenames.h"
#include "plugins/accuracy/taccuracyresultsfile.h"
#include "plugins/accuracy/taccuracystore.h"
#include "plugins/accuracy/ttiltertable.h"

#include <QtTest>

#include <cmath>
#include <cstring>

// The accuracy test's arithmetic and its results file without the window: run reduction,
// reference angles and errors, the angles computed with calibration and tilter, the figures,
// the tilter table, the record line and its reading back, and the names of the files.

namespace {

// Columns of a sample matrix: heading, pitch, roll in 0.01 degree, the slow-data word.
TSmallintMatrix matrix(const QVector<int> &heading, const QVector<int> &pitch, const QVector<int> &roll,
                       const QVector<int> &slow = {})
{
    const int n = heading.size();
    TSmallintMatrix m(17, QVector<qint16>(n, 0));
    for (int j = 0; j < n; ++j) {
        m[0][j] = qint16(quint16(heading[j]));
        m[1][j] = qint16(pitch.value(j));
        m[2][j] = qint16(roll.value(j));
        m[16][j] = qint16(quint16(slow.value(j)));
    }
    return m;
}

// A block whose calibration passes the codes through: unit matrices and scales, no biases.
TPrmData identityPrm()
{
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    auto put = [&](int offset, float v) { std::memcpy(reinterpret_cast<char *>(&prm.Params) + offset, &v, 4); };
    for (int i = 0; i < 3; ++i) {
        put(106 + 16 * i, 1.0f); // K_cp (i, i)
        put(154 + 16 * i, 1.0f); // M_cp
        put(510 + 16 * i, 1.0f); // Tm_c
        put(454 + 4 * i, 1.0f);  // K_cm0
        put(498 + 4 * i, 1.0f);  // M_cm0
    }
    return prm;
}

void setCodes(TAccuracyStore &s, int p, int t, int d, const double acc[3], const double mag[3])
{
    for (int j = 0; j < 3; ++j) {
        s.VistrelData[9 + j][p][t][d] = float(acc[j]);
        s.VistrelData[12 + j][p][t][d] = float(mag[j]);
    }
}

} // namespace

class TstAccuracyStats : public QObject
{
    Q_OBJECT
private slots:
    void reduction_data();
    void reduction();
    void reductionWithoutSamples();
    void cutShortPoint_data();
    void cutShortPoint();
    void resetReferences_data();
    void resetReferences();
    void errors_data();
    void errors();
    void computedAngles_data();
    void computedAngles();
    void zeroVectorsGiveZero();
    void figures_data();
    void figures();
    void tilterTable_data();
    void tilterTable();
    void recordLine();
    void recordRoundTrip();
    void reloadLeavesNominalAngles_data();
    void reloadLeavesNominalAngles();
    void fullFieldsReadBack_data();
    void fullFieldsReadBack();
    void badRecords_data();
    void badRecords();
    void appendKeepsWholeLines();
    void safeNames_data();
    void safeNames();
    void snapshotNames();
    void runFileNames_data();
    void runFileNames();
};

void TstAccuracyStats::reduction_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<TSmallintMatrix>("data");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("std");

    // 358, 359, 361, 362: mean 360, deviations 2, 1, 1, 2.
    QTest::newRow("heading across 0/360")
        << 1 << matrix({35800, 35900, 100, 200}, {}, {}) << 4 << 0 << 360.0 << std::sqrt(10.0 / 4);
    // 179, 181: mean 180.
    QTest::newRow("roll across 180") << 3 << matrix({0, 0}, {}, {17900, -17900}) << 2 << 2 << 180.0 << 1.0;
    QTest::newRow("pitch not unwrapped") << 2 << matrix({0, 0}, {8900, -8900}, {}) << 2 << 1 << 0.0 << 89.0;
    // Stopped early: the device's two samples, not its four columns, make the mean.
    QTest::newRow("stopped run, two of four delivered")
        << 2 << matrix({0, 0, 0, 0}, {3000, 3100, 0, 0}, {}) << 2 << 1 << 30.5 << 0.5;
    // 0x0123: slot 3, value 0x0120 = 288 (quantity 18); 0xFFF9: slot 1, value -8 (quantity 16).
    QTest::newRow("slow word 0x0123") << 2 << matrix({0, 0}, {}, {}, {0x0123, 0xFFF9}) << 2 << 18 << 288.0 << 0.0;
    QTest::newRow("slow word 0xFFF9") << 2 << matrix({0, 0}, {}, {}, {0x0123, 0xFFF9}) << 2 << 16 << -8.0 << 0.0;
    QTest::newRow("magnetometer slot copied") << 2 << matrix({0}, {}, {}, {0x0106}) << 1 << 23 << 256.0 << 0.0;
    // Slot 5 never arrived in the run: 0, not a division by zero.
    QTest::newRow("slot without samples") << 2 << matrix({0}, {}, {}, {0x0123}) << 1 << 20 << 0.0 << 0.0;
    // Halves go to the even neighbour: (8 + 16) / 2 = 12 exactly, (8 + 16 + 16) / 3 = 13.33.
    QTest::newRow("slot mean rounded") << 2 << matrix({0, 0, 0}, {}, {}, {0x0008, 0x0010, 0x0010}) << 3 << 15
                                       << 13.0 << 0.0;
}

void TstAccuracyStats::reduction()
{
    QFETCH(int, type);
    QFETCH(TSmallintMatrix, data);
    QFETCH(int, delivered);
    QFETCH(int, quantity);
    QFETCH(double, value);
    QFETCH(double, std);
    TAccuracyStore s;
    s.ProgSetPoint = quint16(type);
    QVERIFY(s.ReduceRun(data, delivered, 5, 2, 7));
    QVERIFY(qAbs(s.VistrelData[quantity][5][2][7] - value) < 1e-3);
    if (quantity < 3)
        QCOMPARE(s.VistrelData[quantity + 3][5][2][7], s.VistrelData[quantity][5][2][7]);
    QVERIFY2(qAbs(s.STDAccur[5][2][7] - std) < 1e-3, qPrintable(QString::number(s.STDAccur[5][2][7])));
}

void TstAccuracyStats::reductionWithoutSamples()
{
    TAccuracyStore s;
    s.VistrelData[1][0][0][0] = 12.5f;
    QVERIFY(!s.ReduceRun(matrix({0, 0}, {3000, 3000}, {}), 0, 0, 0, 0));
    QCOMPARE(s.VistrelData[1][0][0][0], 12.5f);
    QVERIFY(!s.ReduceRun(TSmallintMatrix(), 5, 0, 0, 0));
}

void TstAccuracyStats::cutShortPoint_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("cut"); // the point is still said to be cut short
    QTest::newRow("nothing more") << "" << true;
    QTest::newRow("a whole run there") << "whole run" << false;
    QTest::newRow("its record reloaded") << "reload" << false;
    QTest::newRow("results cleared") << "reset" << false;
}

// A device's point cut short after 21 of 2000 samples is listed with the figures shown for the
// device, until what replaces its results there or clears them takes the note too.
void TstAccuracyStats::cutShortPoint()
{
    QFETCH(QString, then);
    QFETCH(bool, cut);
    TAccuracyStore s;
    s.ProgSetPoint = 2;
    QVERIFY(s.ReduceRun(matrix({0, 0}, {3000, 3000}, {}), 2, 1, 0, 3));
    QVERIFY(s.ReduceRun(matrix({0}, {6000}, {}), 1, 2, 0, 3));
    s.PositionCounter << 1 << 2;
    s.CutShort[1][0][3] = {21, 2000};
    if (then == QLatin1String("whole run")) {
        QVERIFY(s.ReduceRun(matrix({0}, {3000}, {}), 1, 1, 0, 3));
    } else if (then == QLatin1String("reload")) {
        TAccuracyResultsFile::TRecord r;
        r.Point = 1;
        r.Device = 3;
        r.Angles[1] = 30;
        TAccuracyResultsFile::ToStore(r, s);
    } else if (then == QLatin1String("reset")) {
        s.ResetResults(true);
    }
    TPrmData prm = identityPrm();
    TAccuracyStore::TRecalcInput in;
    in.Prm = &prm;
    in.Device = 3;
    const TAccuracyStore::TRecalcOutput out = s.RecalculateResults(in);
    QCOMPARE(out.Cut.size(), cut ? 1 : 0);
    if (cut) {
        QCOMPARE(out.Cut[0].Point, 1);
        QCOMPARE(out.Cut[0].Temper, 0);
        QCOMPARE(out.Cut[0].Samples.Got, 21);
        QCOMPARE(out.Cut[0].Samples.Planned, 2000);
    }
    // Another device's figures know nothing of it.
    in.Device = 2;
    QCOMPARE(s.RecalculateResults(in).Cut.size(), 0);
}

void TstAccuracyStats::resetReferences_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QVector<float>>("refs"); // quantities 0, 1, 2

    QTest::newRow("heading 330") << 1 << 330.0f << QVector<float>{330, 0, 0};
    QTest::newRow("pitch 80") << 2 << 80.0f << QVector<float>{0, 80, 0};
    QTest::newRow("pitch 100, upside down") << 2 << 100.0f << QVector<float>{0, 80, 180};
    QTest::newRow("pitch 270: roll reference ends before 270") << 2 << 270.0f << QVector<float>{0, -90, 0};
    QTest::newRow("pitch 300") << 2 << 300.0f << QVector<float>{0, -60, 0};
    QTest::newRow("roll 180") << 3 << 180.0f << QVector<float>{0, 0, 180};
    QTest::newRow("roll 210") << 3 << 210.0f << QVector<float>{0, 0, -150};
    QTest::newRow("roll outside the rules") << 3 << 400.0f << QVector<float>{0, 0, 0};
}

void TstAccuracyStats::resetReferences()
{
    QFETCH(int, type);
    QFETCH(float, angle);
    QFETCH(QVector<float>, refs);
    TAccuracyStore s;
    s.ProgSetPoint = quint16(type);
    s.AccuracyCheckingRefAngles[type - 1][4] = angle;
    s.VistrelData[12][4][3][9] = 77;
    s.PositionCounter << 4 << 4;
    s.AnglesDone[4][3][9] = true;
    s.STDAccur[4][3][9] = 0.5f;
    s.ResetResults(true);
    // The point's results are gone, and with them its mark and its noise.
    QVERIFY(!s.PointDone(4, 3));
    QCOMPARE(s.STDAccur[4][3][9], 0.0f);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.VistrelData[i][4][3][9], refs[i]);
        QCOMPARE(s.VistrelData[i + 3][4][3][9], refs[i]);
        QCOMPARE(s.AnglesCorrTilter[i][4][9], refs[i]);
    }
    QCOMPARE(s.VistrelData[12][4][3][9], 0.0f);
    QVERIFY(s.PositionCounter.isEmpty());
    s.PositionCounter << 1;
    s.ResetResults(false);
    QCOMPARE(s.PositionCounter.size(), 1);
}

void TstAccuracyStats::errors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<float>("mean");
    QTest::addColumn<double>("error");
    QTest::addColumn<double>("chart4");

    // The device's own mean angle against the reference (tilter none, coil controller off).
    QTest::newRow("pitch 120: reference 60, sign reversed") << 2 << 120.0f << 1 << 61.0f << -1.0 << 0.0;
    QTest::newRow("pitch 30") << 2 << 30.0f << 1 << 30.5f << 0.5 << 0.0;
    QTest::newRow("heading 0, 359.8: wrapped") << 1 << 0.0f << 0 << 359.8f << -0.2 << 0.0;
    QTest::newRow("heading 360, 0.3") << 1 << 360.0f << 0 << 0.3f << 0.3 << 0.0;
    QTest::newRow("roll 210, -149.5") << 3 << 210.0f << 2 << -149.5f << 0.5 << 0.0;
    QTest::newRow("roll 180, -179.9: wrapped") << 3 << 180.0f << 2 << -179.9f << 0.1 << 0.0;
}

void TstAccuracyStats::errors()
{
    QFETCH(int, type);
    QFETCH(float, angle);
    QFETCH(int, quantity);
    QFETCH(float, mean);
    QFETCH(double, error);
    QFETCH(double, chart4);
    TAccuracyStore s;
    s.ProgSetPoint = quint16(type);
    s.AccuracyCheckingRefAngles[type - 1][2] = angle;
    s.ResetResults(true);
    s.VistrelData[quantity][2][0][0] = mean;
    // In a pitch test the roll stays at its reference (180 between 90 and 270): chart 4 shows
    // it shifted by 180 and wrapped, 0.
    s.AnglesDone[2][0][0] = true;
    s.PositionCounter << 2;
    TPrmData prm = identityPrm();
    TAccuracyStore::TRecalcInput in;
    in.Prm = &prm;
    const TAccuracyStore::TRecalcOutput out = s.RecalculateResults(in);
    QCOMPARE(out.Chart1[0].size(), 1);
    QCOMPARE(out.Chart1[0][0].x(), double(angle));
    QVERIFY2(qAbs(out.Chart1[0][0].y() - error) < 1e-4, qPrintable(QString::number(out.Chart1[0][0].y())));
    if (type == 2)
        QVERIFY2(qAbs(out.Chart4[0][0].y() - chart4) < 1e-4, qPrintable(QString::number(out.Chart4[0][0].y())));
    QCOMPARE(out.Chart1[1].size(), 0);
}

void TstAccuracyStats::computedAngles_data()
{
    QTest::addColumn<qint32>("valueCanter");
    QTest::addColumn<bool>("coil");
    QTest::addColumn<bool>("extMC");
    QTest::addColumn<QVector<double>>("mag");
    QTest::addColumn<double>("heading");

    // Level device, accelerometer (0, 0, 1000). Magnetometer (100, 0, 0): Xh 100, Yh 0 gives
    // atan(0) + 90 + 180 = 270 degrees.
    QTest::newRow("table, tilter 4 (zeros)") << 20401 << false << false << QVector<double>{100, 0, 0} << 270.0;
    // Tilter 9, position 3 turns by 180 about the vertical: Xh -100, 90 degrees.
    QTest::newRow("table, tilter 9 position 3") << 20903 << false << false << QVector<double>{100, 0, 0} << 90.0;
    // Hm0 (50, 0, 0) in the blocks below. Codes (10, 10, 0): (-40, 10) gives
    // atan(10 / -40) + 90 = 75.964 degrees.
    QTest::newRow("coil on, codes calibrated") << 10101 << true << false << QVector<double>{10, 10, 0} << 75.9638;
    // Ext_MC: ten times the code, then Hm0: (50, 100) gives -atan(50 / 100) + 360 = 333.435.
    QTest::newRow("coil on, Ext_MC") << 10101 << true << true << QVector<double>{10, 10, 0} << 333.4349;
    // Manual angles psi 180: the same turn as tilter 9.
    QTest::newRow("manual psi 180") << 30101 << false << false << QVector<double>{100, 0, 0} << 90.0;
}

void TstAccuracyStats::computedAngles()
{
    QFETCH(qint32, valueCanter);
    QFETCH(bool, coil);
    QFETCH(bool, extMC);
    QFETCH(QVector<double>, mag);
    QFETCH(double, heading);
    TAccuracyStore s;
    s.ProgSetPoint = 1;
    s.ResetResults(true);
    s.ValueCanter[3] = valueCanter;
    s.CanterAnglesText[0][3] = 180;
    const double acc[3] = {0, 0, 1000};
    setCodes(s, 3, 0, 3, acc, mag.constData());
    s.AnglesDone[3][0][3] = true;
    s.PositionCounter << 3;
    TPrmData prm = identityPrm();
    if (coil) {
        const float hm0 = 50;
        std::memcpy(reinterpret_cast<char *>(&prm.Params) + 546, &hm0, 4);
    }
    TAccuracyStore::TRecalcInput in;
    in.Device = 3;
    in.Prm = &prm;
    in.CoilController = coil;
    in.ExtMC = extMC;
    s.RecalculateResults(in);
    QVERIFY2(qAbs(s.AnglesCorrTilter[0][3][3] - heading) < 1e-3, qPrintable(QString::number(s.AnglesCorrTilter[0][3][3])));
    QVERIFY(qAbs(s.AnglesCorrTilter[1][3][3]) < 1e-4);
    QVERIFY(qAbs(s.AnglesCorrTilter[2][3][3]) < 1e-4);
}

void TstAccuracyStats::zeroVectorsGiveZero()
{
    // Codes never filled, the coil controller on: both vectors are 0.
    TAccuracyStore s;
    s.ProgSetPoint = 1;
    s.ResetResults(true);
    for (int i = 0; i < TAccuracyStore::kQuantities; ++i)
        s.VistrelData[i][1][0][0] = 0;
    s.AnglesDone[1][0][0] = true;
    s.PositionCounter << 1;
    TPrmData prm = identityPrm();
    TAccuracyStore::TRecalcInput in;
    in.Prm = &prm;
    in.CoilController = true;
    const TAccuracyStore::TRecalcOutput out = s.RecalculateResults(in);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.AnglesCorrTilter[i][1][0], 0.0f);
        QCOMPARE(s.AnglesCorrTilter_WoIncl[i][1][0], 0.0f);
    }
    for (const QVector<QPointF> *series : {out.Chart1, out.Chart2, out.Chart4, out.Chart5, out.Chart6})
        for (const QPointF &p : series[0])
            QVERIFY(std::isfinite(p.y()));
    // Point 1 is 30 degrees: computed 0 is an error of -30.
    QCOMPARE(out.MinMax, QStringLiteral(" -30.000..-30.000 (+/-0.000)"));
    QCOMPARE(out.RMS, QStringLiteral(" 30.00"));
}

void TstAccuracyStats::figures_data()
{
    QTest::addColumn<bool>("thermo");
    QTest::addColumn<int>("doneBy"); // the device with results at the points; -1 none
    QTest::addColumn<QString>("minMax");
    QTest::addColumn<QString>("rms");

    // Device 0, temperature point 0: errors 0.5 (point 0) and -0.3 (point 1, 30 degrees);
    // temperature point 1: -2 at point 0.
    QTest::newRow("thermo off: first temperature point") << false << 0 << " -0.300..0.500 (+/-0.400)" << " 0.41";
    QTest::newRow("thermo on: all four, worst RMS") << true << 0 << " -2.000..0.500 (+/-1.250)" << " 2.00";
    QTest::newRow("nothing done") << true << -1 << " -0.000..+0.000 (+/-0.000)" << " 0.00";
    // Another device has results at the points, device 0 none of its own (it sent nothing):
    // its reference angles there are no error of 0.
    QTest::newRow("another device's points") << true << 1 << " -0.000..+0.000 (+/-0.000)" << " 0.00";
}

void TstAccuracyStats::figures()
{
    QFETCH(bool, thermo);
    QFETCH(int, doneBy);
    QFETCH(QString, minMax);
    QFETCH(QString, rms);
    TAccuracyStore s;
    s.ProgSetPoint = 1;
    s.ResetResults(true);
    s.VistrelData[0][0][0][0] = 0.5f;
    s.VistrelData[0][1][0][0] = 29.7f;
    s.VistrelData[0][0][1][0] = 358.0f;
    if (doneBy >= 0) {
        s.AnglesDone[0][0][doneBy] = s.AnglesDone[1][0][doneBy] = s.AnglesDone[0][1][doneBy] = true;
        s.PositionCounter << 0 << 1 << 0;
    }
    TPrmData prm = identityPrm();
    TAccuracyStore::TRecalcInput in;
    in.Prm = &prm;
    in.ThermoAccuracy = thermo;
    const TAccuracyStore::TRecalcOutput out = s.RecalculateResults(in);
    QCOMPARE(out.MinMax, minMax);
    QCOMPARE(out.RMS, rms);
}

void TstAccuracyStats::tilterTable_data()
{
    QTest::addColumn<int>("tilter");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QVector<float>>("angles");

    QTest::newRow("1/2") << 1 << 2 << 4 << true << QVector<float>{0.082f, -0.01f, 0.01f};
    QTest::newRow("6/7") << 6 << 7 << 9 << true << QVector<float>{-0.115f, -0.003f, 0.008f};
    QTest::newRow("9/3") << 9 << 3 << 4 << true << QVector<float>{180, 0, 0};
    QTest::newRow("10/2") << 10 << 2 << 12 << true << QVector<float>{-0.045f, 0.029f, -0.241f};
    QTest::newRow("13") << 13 << 1 << 1 << false << QVector<float>{0, 0, 0};
    QTest::newRow("16") << 16 << 1 << 1 << false << QVector<float>{-0.0277f, -0.0091f, 0.0671f};
    QTest::newRow("2: no entries, limit kept") << 2 << 1 << 0 << false << QVector<float>{0, 0, 0};
    // A position set on a longer tilter is limited to this tilter's last.
    QTest::newRow("1/9: limited to 4") << 1 << 9 << 4 << true << QVector<float>{0.038f, 0.009f, 0.018f};
    QTest::newRow("16/5: limited to 1") << 16 << 5 << 1 << false << QVector<float>{-0.0277f, -0.0091f, 0.0671f};
    QTest::newRow("17/15: past the table's end") << 17 << 15 << 12 << true << QVector<float>{0, 0, 0};
    QTest::newRow("18: no tilter") << 18 << 1 << 0 << false << QVector<float>{0, 0, 0};
}

void TstAccuracyStats::tilterTable()
{
    QFETCH(int, tilter);
    QFETCH(int, position);
    QFETCH(int, limit);
    QFETCH(bool, enabled);
    QFETCH(QVector<float>, angles);
    QCOMPARE(TTilterTable::PositionLimit(tilter), limit);
    QCOMPARE(TTilterTable::PositionEnabled(tilter), enabled);
    const TTilterTable::TAngles a = TTilterTable::Entry(tilter, position);
    QCOMPARE(a.psi, angles[0]);
    QCOMPARE(a.theta, angles[1]);
    QCOMPARE(a.gamma, angles[2]);
}

void TstAccuracyStats::recordLine()
{
    TAccuracyResultsFile::TRecord r;
    r.Name = QStringLiteral("AB");
    r.Point = 2;
    r.ValueCanter = 10101;
    r.Angles[0] = r.Angles[1] = r.Angles[2] = 60;
    const float values[18] = {60.25f, -1.5f, 0.125f, 60.25f, -1.5f, 0.125f, 12.5f, -3.25f, 1000, -200, 300.5f,
                              -0.001f, 1500, 1501, 1502, 1503, 1503, 1503};
    std::memcpy(r.Values, values, sizeof values);
    const QString line = TAccuracyResultsFile::FormatRecord(r);
    const QString expected = QStringLiteral("        AB") + QStringLiteral("  2  0  0  10101")
                             + QStringLiteral("     60.00     60.00     60.00")
                             + QStringLiteral("    60.250    -1.500     0.125    60.250    -1.500     0.125")
                             + QStringLiteral("      12.500      -3.250    1000.000    -200.000     300.500      -0.001")
                             + QStringLiteral("   1500   1501   1502   1503   1503   1503");
    QCOMPARE(line, expected);
    QCOMPARE(line.size(), 230);

    // Blanks would split the name into two fields; a long name is written whole.
    r.Name = QStringLiteral("Dev one");
    QVERIFY(TAccuracyResultsFile::FormatRecord(r).startsWith(QStringLiteral("   Dev_one  2")));
    r.Name = QStringLiteral("VeryLongDeviceName");
    QVERIFY(TAccuracyResultsFile::FormatRecord(r).startsWith(QStringLiteral("VeryLongDeviceName  2")));
}

void TstAccuracyStats::recordRoundTrip()
{
    TAccuracyStore s;
    s.ProgSetPoint = 2;
    s.ValueCanter[4] = 20503;
    s.AccuracyCheckingRefAngles[0][7] = 11.5f;
    s.AccuracyCheckingRefAngles[1][7] = 210;
    s.AccuracyCheckingRefAngles[2][7] = -3;
    for (int i = 0; i < TAccuracyStore::kQuantities; ++i)
        s.VistrelData[i][7][3][4] = float(i * 10 + 1);
    const QString line = TAccuracyResultsFile::FormatRecord(TAccuracyResultsFile::FromStore(s, QStringLiteral("X1"), 7, 3, 4));
    TAccuracyResultsFile::TRecord r;
    QString error;
    QVERIFY2(TAccuracyResultsFile::ParseRecord(line, 1, r, error), qPrintable(error));
    QCOMPARE(r.Name, QStringLiteral("X1"));
    TAccuracyStore back;
    TAccuracyResultsFile::ToStore(r, back);
    QCOMPARE(back.ValueCanter[4], 20503);
    // The angles are its results' references; the point keeps its own.
    QCOMPARE(back.RefAngle(0, 7, 3, 4), 11.5f);
    QCOMPARE(back.RefAngle(2, 7, 3, 4), -3.0f);
    QCOMPARE(back.AccuracyCheckingRefAngles[0][7], 210.0f);
    for (int q : TAccuracyResultsFile::kQuantityOfValue)
        QCOMPARE(back.VistrelData[q][7][3][4], float(q * 10 + 1));
    // Not in the file: gyro means and slots 0 to 2 stay as they were.
    QCOMPARE(back.VistrelData[6][7][3][4], 0.0f);
    QVERIFY(back.AnglesDone[7][3][4]);
    QVERIFY(!back.AnglesDone[7][3][3]);
    QCOMPARE(back.PositionCounter, QVector<quint16>{7});
}

void TstAccuracyStats::reloadLeavesNominalAngles_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("inUse");        // the point is in use before the reload
    QTest::addColumn<QList<float>>("read"); // the heading angle of its record at +25, -40, ...
    QTest::addColumn<float>("nominal");     // the point's own heading angle after the reload
    // The point 150 read 151.25 and 152.00 by the theodolite at two temperature points.
    QTest::newRow("a point in use") << 5 << true << QList<float>{151.25f, 152.0f} << 150.0f;
    QTest::newRow("a point in use read at four") << 5 << true << QList<float>{151.25f, 152.0f, 149.5f, 150.75f}
                                                 << 150.0f;
    // A point the angles dialog holds none for has no nominal: its first record gives it one.
    QTest::newRow("a point not in use") << 14 << false << QList<float>{355.5f, 356.0f} << 355.5f;
}

// A reloaded record's angles are its own results' references; the point's own angle, which a
// later run without a reading takes, stays as the angles dialog set it.
void TstAccuracyStats::reloadLeavesNominalAngles()
{
    QFETCH(int, point);
    QFETCH(bool, inUse);
    QFETCH(QList<float>, read);
    QFETCH(float, nominal);
    TAccuracyStore s;
    QCOMPARE(s.PointInUse(point), inUse);
    for (int t = 0; t < read.size(); ++t) {
        TAccuracyResultsFile::TRecord r;
        r.Point = point;
        r.Temper = t;
        r.Angles[0] = read[t];
        r.Angles[1] = r.Angles[2] = 30.0f;
        TAccuracyResultsFile::ToStore(r, s);
    }
    QVERIFY(s.PointInUse(point));
    QCOMPARE(s.AccuracyCheckingRefAngles[0][point], nominal);
    QCOMPARE(s.PointAngle(point), double(nominal));
    for (int t = 0; t < TAccuracyStore::kTemps; ++t) {
        const float expected = t < read.size() ? read[t] : nominal;
        QCOMPARE(s.RefAngle(0, point, t, 0), expected);
        QCOMPARE(s.PointCaption(point, t, 0), QString::number(double(expected), 'f', 2));
    }
    // A run there without a reading stands against the nominal.
    const int last = int(read.size()) - 1;
    QVERIFY(s.ReduceRun(matrix({15000}, {0}, {0}), 1, point, last, 0));
    QCOMPARE(s.RefAngle(0, point, last, 0), nominal);
    QCOMPARE(s.RefAngle(0, point, 0, 0), read[0]);
}

void TstAccuracyStats::fullFieldsReadBack_data()
{
    QTest::addColumn<int>("field"); // the field's number in the line, from 1
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text"); // as written, the blank before it included
    QTest::addColumn<bool>("rounded"); // what is written is the value rounded to the field's decimals
    // Each value fills its field exactly, or is wider: the field before it would run into it.
    QTest::newRow("tilter setting, 7 digits") << 5 << 1234567.0 << " 1234567" << false;
    QTest::newRow("heading angle, 10 characters") << 6 << 1234567.0 << " 1234567.00" << false;
    QTest::newRow("roll angle, wider than 10") << 8 << -7654321.0 << " -7654321.00" << false;
    QTest::newRow("mean heading, 10 characters") << 9 << 123456.5 << " 123456.500" << false;
    QTest::newRow("accelerometer code, 12 characters") << 15 << -1234567.25 << " -1234567.250" << false;
    QTest::newRow("temperature code, 7 characters") << 21 << -123456.0 << " -123456" << false;
    QTest::newRow("last field, 7 characters") << 26 << 1234567.0 << " 1234567" << false;
    // Values below zero that round to nothing keep their sign in print, and read back with it.
    QTest::newRow("pitch angle just below zero") << 7 << -0.004 << "     -0.00" << true;
    QTest::newRow("mean heading just below zero") << 9 << -0.0004 << "    -0.000" << true;
    QTest::newRow("accelerometer code just below zero") << 15 << -0.0004 << "      -0.000" << true;
    QTest::newRow("temperature code just below zero") << 21 << -0.25 << "     -0" << true;
}

void TstAccuracyStats::fullFieldsReadBack()
{
    QFETCH(int, field);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, rounded);
    TAccuracyResultsFile::TRecord r;
    r.Name = QStringLiteral("Device0042"); // fills its own ten columns
    r.Point = 3;
    for (int i = 0; i < 18; ++i)
        r.Values[i] = float(i);
    if (field == 5)
        r.ValueCanter = qint32(value);
    else if (field <= 8)
        r.Angles[field - 6] = float(value);
    else
        r.Values[field - 9] = float(value);
    const QString line = TAccuracyResultsFile::FormatRecord(r);
    QVERIFY2(line.contains(text), qPrintable(line));
    TAccuracyResultsFile::TRecord back;
    QString error;
    QVERIFY2(TAccuracyResultsFile::ParseRecord(line, 1, back, error), qPrintable(error));
    QCOMPARE(back.Name, r.Name);
    QCOMPARE(back.Point, 3);
    QCOMPARE(back.ValueCanter, r.ValueCanter);
    if (!rounded) {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(back.Angles[i], r.Angles[i]);
        for (int i = 0; i < 18; ++i)
            QCOMPARE(back.Values[i], r.Values[i]);
    }
    // Read back and written again, the line keeps its bytes.
    QCOMPARE(TAccuracyResultsFile::FormatRecord(back), line);
}

void TstAccuracyStats::badRecords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    const QString tail = QStringLiteral(" 10101 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18");
    QTest::newRow("point 16") << QStringLiteral("AB 16 0 0") + tail
                              << "Line 4: point 16, temperature point 0 or device 0 lies outside 0-15, 0-3, 0-15.";
    QTest::newRow("temperature point 4") << QStringLiteral("AB 1 4 0") + tail
                                         << "Line 4: point 1, temperature point 4 or device 0 lies outside 0-15, 0-3, 0-15.";
    QTest::newRow("device -1") << QStringLiteral("AB 1 0 -1") + tail
                               << "Line 4: point 1, temperature point 0 or device -1 lies outside 0-15, 0-3, 0-15.";
    QTest::newRow("letters") << QStringLiteral("AB 1 0 0 10101 0 0 x") << "Line 4: field 8 (\"x\") is not a number.";
    // A name with a blank shifts every field: "one" stands where the point should.
    QTest::newRow("name with a blank") << QStringLiteral("Dev one 1 0 0") + tail
                                       << "Line 4: field 2 (\"one\") is not a number.";
    QTest::newRow("cut short") << QStringLiteral("AB 1 0 0 10101 0 0 0 1 2")
                               << "Line 4: field 11 (\"\") is not a number.";
}

void TstAccuracyStats::badRecords()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    TAccuracyResultsFile::TRecord r;
    QString message;
    QVERIFY(!TAccuracyResultsFile::ParseRecord(line, 4, r, message));
    QCOMPARE(message, error);
}

void TstAccuracyStats::appendKeepsWholeLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/Accuracy_202612142110.txt"));
    QString error;
    QVERIFY(TAccuracyResultsFile::AppendLines(path, {QStringLiteral("one")}, error));
    QVERIFY(TAccuracyResultsFile::AppendLines(path, {QStringLiteral("two"), QStringLiteral("three")}, error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\r\ntwo\r\nthree\r\n"));
    QStringList lines;
    QVERIFY(TAccuracyResultsFile::ReadLines(path, lines, error));
    QCOMPARE(lines, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // A folder where the file should be: told, not ignored.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("blocked.txt"))));
    QVERIFY(!TAccuracyResultsFile::AppendLines(dir.filePath(QStringLiteral("blocked.txt")), {QStringLiteral("x")}, error));
    QVERIFY(error.startsWith(QStringLiteral("Cannot write")));
}

void TstAccuracyStats::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "KRY-0042" << "KRY-0042";
    QTest::newRow("separators") << "a/b\\c" << "a_b_c";
    QTest::newRow("parent folder") << "../../etc" << "_/_/etc";
    QTest::newRow("reserved") << "a<b>c:d\"e|f?g*h" << "a_b_c_d_e_f_g_h";
    QTest::newRow("control") << QString::fromLatin1("a\tb\x01") << "a_b_";
    QTest::newRow("empty") << "" << "NoName";
}

void TstAccuracyStats::safeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QString expected = safe;
    expected.replace(QLatin1Char('/'), QLatin1Char('_'));
    QCOMPARE(AccuracyFileNames::SafePart(name), expected);
    QVERIFY(!AccuracyFileNames::SafePart(name).contains(QLatin1String("..")));
    QCOMPARE(AccuracyFileNames::RunFileName(QStringLiteral("/d/"), QStringLiteral("../x"), QStringLiteral("-P"),
                                            QStringLiteral("30.00"), QStringLiteral("+25"), QTime(9, 5, 7)),
             QStringLiteral("/d/__x-P(30.00)_T(+25)_090507.bin"));
}

void TstAccuracyStats::snapshotNames()
{
    QTemporaryDir dir;
    const QString base = AccuracyFileNames::SnapshotBase(dir.path() + QLatin1Char('/'), QStringLiteral("Dev"),
                                                         QDateTime(QDate(2026, 12, 14), QTime(21, 10)));
    QCOMPARE(QFileInfo(base).fileName(), QStringLiteral("Dev-2026-12-14-21-10"));
    const QString first = AccuracyFileNames::SnapshotFileName(base, QStringLiteral("P"));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Dev-2026-12-14-21-10-P.jpg"));
    QFile(first).open(QIODevice::WriteOnly);
    QCOMPARE(QFileInfo(AccuracyFileNames::SnapshotFileName(base, QStringLiteral("P"))).fileName(),
             QStringLiteral("Dev-2026-12-14-21-10-P-2.jpg"));
}

void TstAccuracyStats::runFileNames_data()
{
    // Files there before, and the names handed to the run's other devices already.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    const QString first = QStringLiteral("Dev-H(0.00)_T(+25)_120000");
    QTest::newRow("free") << QStringList() << QStringList() << first + ".bin";
    QTest::newRow("another device of the name in the run") << QStringList() << QStringList{first + ".bin"}
                                                            << first + "-2.bin";
    QTest::newRow("a recording of the same second") << QStringList{first + ".bin"} << QStringList() << first + "-2.bin";
    QTest::newRow("its parameter file alone") << QStringList{first + ".prm"} << QStringList() << first + "-2.bin";
    QTest::newRow("the second name taken too")
        << QStringList{first + ".bin", first + "-2.prm"} << QStringList{first + "-3.bin"} << first + "-4.bin";
}

void TstAccuracyStats::runFileNames()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/');
    for (const QString &file : present)
        QVERIFY(QFile(path + file).open(QIODevice::WriteOnly));
    for (QString &t : taken)
        t.prepend(path);
    QCOMPARE(AccuracyFileNames::RunFileName(path, QStringLiteral("Dev"), QStringLiteral("-H"), QStringLiteral("0.00"),
                                            QStringLiteral("+25"), QTime(12, 0), taken),
             path + name);
}

QTEST_MAIN(TstAccuracyStats)
#include "tst_accuracystats.moc"
