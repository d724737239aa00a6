#ifndef TACCURACYSTORE_H
#define TACCURACYSTORE_H

#include "plugins/common/vistrelconststypes.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

// The accuracy test's model and arithmetic, without a window: the checking points, the devices'
// tilter settings, what is kept of every finished run, and the angles, errors, chart series and
// figures the window shows for one device.
//
// Indexes count from 0: checking point p (0-15), temperature point t (0-3), device d (0-15),
// accuracy type 0 heading, 1 pitch, 2 roll (ProgSetPoint 1, 2, 3).
class TAccuracyStore
{
public:
    static constexpr int kQuantities = 24;
    static constexpr int kPoints = 16;
    static constexpr int kTemps = 4;
    static constexpr int kDevices = 16;
    static constexpr int kTypes = 3;
    static constexpr float kUnused = 999.0f;

    TAccuracyStore();

    // --- test set-up --------------------------------------------------------------------
    quint16 ProgSetPoint = 1;                      // 1 heading, 2 pitch, 3 roll
    // The points' own (nominal) angles, as the angles dialog set them: what a run is started
    // for, and its reference unless its theodolite read another. A reload leaves them; it sets
    // only a point that was not in use.
    float AccuracyCheckingRefAngles[kTypes][kPoints];
    qint32 AccuracyCheckingRefAnglesState[kTypes][kPoints];
    qint32 ValueCanter[kDevices];                  // mode x 10000 + tilter x 100 + position
    float CanterAnglesText[3][kDevices];           // manual tilter angles, degrees

    // --- result store -------------------------------------------------------------------
    float VistrelData[kQuantities][kPoints][kTemps][kDevices];
    float STDAccur[kPoints][kTemps][kDevices];
    float AnglesCorrTilter[3][kPoints][kDevices];
    float AnglesCorrTilter_WoIncl[3][kPoints][kDevices];
    // Device d has results at (point, temperature point): its run was reduced there or a record
    // of it reloaded. Only such a point counts in its figures and charts; whatever clears the
    // quantities clears these with them.
    bool AnglesDone[kPoints][kTemps][kDevices];
    // The reference angles, by type, that the results at (point, temperature point, device)
    // were measured against: the point's own angles when its run was reduced, the tested one
    // replaced by the run's theodolite reading; a reloaded record's own. They go with the
    // results: a later run elsewhere, at another temperature point or whose theodolite read
    // otherwise, leaves them. NaN where the results have no reference of their own (none yet,
    // or cleared with them): the point's angle stands for it. Read through RefAngle.
    float RunRefAngles[kTypes][kPoints][kTemps][kDevices];
    // The checking point of every reduced device run and reloaded record, in order; it grows.
    QVector<quint16> PositionCounter;
    // Where device d's run at (point, temperature point) was cut short (its reader failed before
    // all its samples came): the samples its results stand for, of those planned. 0 of 0 for a
    // whole run and for a reloaded record, whose file keeps no such note. A reduction there
    // clears it, and so does whatever clears the results.
    struct TSamples {
        int Got = 0;
        int Planned = 0;
    };
    TSamples CutShort[kPoints][kTemps][kDevices];

    int TypeIndex() const { return qBound(1, int(ProgSetPoint), 3) - 1; }
    // Some device has results at (p, t).
    bool PointDone(int p, int t) const;
    void LoadDefaultCheckingPoints();
    bool PointInUse(int p) const { return AccuracyCheckingRefAnglesState[TypeIndex()][p] != 0; }
    // The point's own caption for the present type: fixed notation, 2 decimals; empty when
    // unused.
    QString PointCaption(int p) const;
    // The point's own angle as its caption reads (rounded to 2 decimals).
    double PointAngle(int p) const;
    // The reference angle of `type` for the results at (p, t, d); where they have none of their
    // own, the point's own angle.
    float RefAngle(int type, int p, int t, int d) const;
    // The point's caption at temperature point t: the reference of the present type its results
    // there were measured against (device d's, or those of the first device with results
    // there), else the point's own caption.
    QString PointCaption(int p, int t, int d) const;
    // Points in use from the first on, up to the first one not in use.
    int CountCheckingPoints() const;

    static int Mode(qint32 valueCanter) { return valueCanter / 10000; }
    static int Tilter(qint32 valueCanter) { return (valueCanter - Mode(valueCanter) * 10000) / 100; }
    static int Position(qint32 valueCanter)
    {
        return valueCanter - Mode(valueCanter) * 10000 - Tilter(valueCanter) * 100;
    }

    // Reference angles of a checking point angle; `ok` false where the angle lies outside the
    // ranges the rules cover (below 0 or above 360).
    static double PitchReference(double a, bool *ok = nullptr);
    static double RollReference(double a, bool *ok = nullptr);

    // --- operations ---------------------------------------------------------------------
    // Reduces the first `delivered` samples of a device's run into (p, t, d): the means, the
    // slow-data temperature codes and the noise STD of the tested angle, and marks (p, t, d)
    // done and whole (not CutShort). Its reference angles are the point's own, the tested one
    // `reference` where the run's theodolite gave one. A device that delivered nothing changes
    // nothing and answers false.
    bool ReduceRun(const TSmallintMatrix &data, int delivered, int p, int t, int d,
                   std::optional<float> reference = std::nullopt);
    // Clears every quantity, noise STD, done flag and run's reference and puts the reference
    // angles of the points in use in; with resetPosCounter the position list is emptied too.
    void ResetResults(bool resetPosCounter);

    struct TRecalcInput {
        int Device = 0;
        const TPrmData *Prm = nullptr;   // the device's record (calibration, nominal temperatures)
        bool ExtMC = false;              // Ext_MC of the block read last
        bool CoilController = false;     // the Helmholtz-coil controller is used
        bool ThermoAccuracy = false;     // four temperature points instead of one
        int NumOfTD = 7;                 // temperature sensor: its list item + 1 (1-9)
    };
    struct TRecalcOutput {
        QVector<QPointF> Chart1[kTemps]; // error of the tested angle
        QVector<QPointF> Chart2[kTemps]; // temperature of the chosen sensor
        QVector<QPointF> Chart4[kTemps]; // computed pitch (roll in a pitch test)
        QVector<QPointF> Chart5[kTemps]; // computed roll (heading test)
        QVector<QPointF> Chart6[kTemps]; // heading error with the first point's inclination
        QString MinMax = QStringLiteral(" -0.000..+0.000 (+/-0.000)");
        QString RMS = QStringLiteral(" 0.00");
        // The points shown that were cut short, in the order of the temperature points, then
        // of the points.
        struct TCut {
            int Point = 0, Temper = 0;
            TSamples Samples;
        };
        QVector<TCut> Cut;
        qint16 Termonominal[10] = {};    // entries 3 to 8 set
    };
    TRecalcOutput RecalculateResults(const TRecalcInput &in);
    // " " + the noise STD of (p, t, d), 2 decimals.
    QString NoiseStdText(int p, int t, int d) const;

private:
    void ClearRunRefAngles();
    void ComputeAngles(const TRecalcInput &in, int t, double nominal[10]);

    // The first point's roll and pitch, for the heading without inclination; one call's.
    float m_phi0 = 0;
    float m_theta0 = 0;
};

// The calibration a device's block holds for the accuracy arithmetic, by byte offset.
struct TAccuracyCalibration {
    float K_cp[3][3], M_cp[3][3], Tm_c[3][3];
    float Ua00[3], Um00[3], K_cm0[3], M_cm0[3], Hm0[3];
    float aa1[2][3], aa2[2][3], ma1[2][3], ma2[2][3];
    float apoly1[6], apoly2[6], mpoly1[6], mpoly2[6];
    float SFG, SFA, SFM, BiasA, BiasM;
    quint8 ThermoCompType, Ext_MC;
    qint16 T_Nominal_1_8[8];

    static TAccuracyCalibration From(const TKRYParamPayload &block);
};

#endif
