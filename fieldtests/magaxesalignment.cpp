// Magnetometer axes alignment: the collection of positions, the solver and the report.
#include "fieldtests/magaxesalignment.h"

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "params/reportfile.h"
#include "support/numeric.h"
#include "support/pmatrix.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>

#include <cmath>

namespace {

constexpr quint8 kAlignmentFormat = 51; // odfTelvMagAlignmentOutput
constexpr int kAlAngles = 570;
constexpr int kExternalAlAngles = 994;

constexpr double kRad = M_PI / 180.0;
// An alignment is good when the acceleration directions fit within this RMS (g).
constexpr double kSuccessRms = 0.01;

void apply(const double m[3][3], const double v[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// A zero vector has no direction: false, and out is left alone, rather than a zero or a
// not-a-number vector that the search would take for one.
bool unit(const double v[3], double out[3])
{
    // hypot: readings too large to square still have a length.
    const double n = std::hypot(v[0], v[1], v[2]);
    if (!(n > 0) || !std::isfinite(n))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] / n;
    return true;
}

bool allFinite(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool allZero(const double v[3])
{
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

struct Direction {
    double x[3]; // internal, unit length
    double y[3]; // external, unit length
};

double cost(const double m[3][3], const QVector<Direction> &dirs)
{
    double sum = 0;
    for (const Direction &d : dirs) {
        double r[3];
        apply(m, d.y, r);
        for (int i = 0; i < 3; ++i)
            sum += (r[i] - d.x[i]) * (r[i] - d.x[i]);
    }
    return sum;
}

} // namespace

MagAxesAlignment::MagAxesAlignment(PKernel *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel), m_run(kernel)
{
    connect(&m_run, &FieldTestRun::ended, this, &MagAxesAlignment::runEnded);
}

MagAxesAlignment::~MagAxesAlignment()
{
    // As a successful stop: the link closes, the operator's settings come back. Closing the
    // link processes events, so it happens only when this object still holds it: the owner may
    // be half destroyed by now.
    if (m_holdsDevice)
        finishStop();
    else
        m_run.giveBackSettings();
}

bool MagAxesAlignment::setAccumulationTime(int seconds)
{
    m_accumulationTime = quint16(seconds);
    return true;
}

void MagAxesAlignment::reset()
{
    m_current.clear();
    m_positions.clear();
    m_state = 0;
    for (int i = 0; i < 3; ++i)
        m_result[i] = m_rotation[i] = 0;
    m_pitchRms = m_rollRms = m_accRms = 0;
    m_calculationFailure.clear();
}

void MagAxesAlignment::dropKernelConnections()
{
    disconnect(m_kernel, nullptr, this, nullptr);
}

void MagAxesAlignment::overrideRunSettings()
{
    PParam *s = m_kernel->settings();
    s->setOutputDataFormat(kAlignmentFormat);
    s->setRequestMode(0);
    s->setRunDuration(m_accumulationTime);
}

void MagAxesAlignment::start()
{
    if (m_state == 0) {
        reset();
        m_state = 1;
    }
    m_kernel->data()->resetData();
    dropKernelConnections();
    connect(m_kernel, qOverload<bool>(&PKernel::completeRunVistrel), this,
            qOverload<bool>(&MagAxesAlignment::completeRunVistrel));
    m_run.keepSettings(true);
    overrideRunSettings();
    m_kernel->setWriteData(false);
    m_startFailure.clear();
    m_failure.beginRunStart(m_kernel, this);
    m_holdsDevice = true;
    m_run.startBegun();
    const FieldTestRun::Open open = m_run.openLink();
    if (open == FieldTestRun::Open::Go)
        m_kernel->runVistrel();
    if (open != FieldTestRun::Open::Refused)
        return;
    // The link is another exchange's: nothing was sent on it, and it stays that exchange's.
    m_run.startEnded();
    m_startFailure = m_run.refusal();
    dropKernelConnections();
    m_failure.endRunStart();
    m_holdsDevice = false;
    m_run.giveBackSettings();
    emit started(false);
}

void MagAxesAlignment::completeRunVistrel(bool ok)
{
    disconnect(m_kernel, qOverload<bool>(&PKernel::completeRunVistrel), this,
               qOverload<bool>(&MagAxesAlignment::completeRunVistrel));
    m_failure.endRunStart();
    const quint16 rate = m_kernel->dataParams()->u16(ParamOffset::f_out);
    // Without an output rate no sample has a time and no position an end.
    const bool noOutputRate = ok && rate == 0;
    if (noOutputRate) {
        // The stop takes the device's last frames with the event loop turning: a close then
        // has ended the start already, or this object is gone.
        const QPointer<MagAxesAlignment> alive(this);
        m_kernel->runStop();
        if (!alive || !m_run.isStarting())
            return;
        ok = false;
    }
    if (ok) {
        m_current.clear();
        m_sampleCount = 0;
        m_expectedSamples = int(m_accumulationTime) * rate;
        connect(m_kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), this,
                qOverload<const P_Data &>(&MagAxesAlignment::completeRunVistrel));
        m_run.begin();
    } else {
        // A device that did not confirm its output may stream all the same: the link goes.
        m_run.startEnded();
        m_startFailure = m_run.failureAfterOpen(m_failure.runStartFailure(*m_kernel, noOutputRate));
        dropKernelConnections();
        m_kernel->closeDevice();
        m_holdsDevice = false;
        m_run.giveBackSettings();
    }
    emit started(ok);
}

void MagAxesAlignment::completeRunVistrel(const P_Data &record)
{
    if (record.isComplete()) {
        if (m_sampleCount <= m_expectedSamples) {
            AxesAlignmentSample s;
            for (int i = 0; i < 3; ++i) {
                s.internal[i] = record.magAlignment[i];
                s.external[i] = record.magAlignment[3 + i];
            }
            s.usw = record.usw;
            m_current.append(s);
            const quint16 rate = m_kernel->dataParams()->u16(ParamOffset::f_out);
            const double time = rate ? double(record.packetCount) / rate : 0.0;
            emit calibratedAccelsDataReceived(time, orientationAngles(s.internal[0], s.internal[1], s.internal[2]),
                                              orientationAngles(s.external[0], s.external[1], s.external[2]));
        }
        ++m_sampleCount;
    }
    if (m_sampleCount >= m_expectedSamples)
        m_run.stop();
}

void MagAxesAlignment::stop()
{
    if (m_run.isOn()) {
        m_run.stop();
        return;
    }
    if (!m_run.holdsSettings()) {
        m_kernel->runStop();
        return;
    }
    // The start is under way (Exit, or the window closed meanwhile): its chain goes, the device
    // is told to stop whatever it began, and the settings come back. A link still opening has
    // had nothing sent on it: the start closes it as the open returns.
    m_run.giveUpStart();
    dropKernelConnections();
    m_failure.endRunStart();
    if (!m_run.isOpening())
        m_kernel->runStop();
    finishStop();
    emit stopped(true);
}

void MagAxesAlignment::finishStop()
{
    dropKernelConnections();
    // Not inside the link's own open: that closes it as it returns.
    if (!m_run.isOpening())
        m_kernel->closeDevice();
    m_holdsDevice = false;
    m_run.giveBackSettings();
    if (m_state == 1 && !m_current.isEmpty()) {
        m_positions.append(m_current);
        m_current.clear();
        emit axesAlignmentCalculatingAllowed(m_positions.size() > 2);
    }
}

void MagAxesAlignment::runEnded(bool ok)
{
    finishStop();
    emit stopped(ok);
}

bool MagAxesAlignment::exit()
{
    const bool wasOpen = m_state != 0;
    if (wasOpen) {
        stop();
        reset();
    }
    emit exited(wasOpen);
    return wasOpen;
}

bool MagAxesAlignment::clearClbData()
{
    if (m_state != 0) {
        // The device is left alone while a collection is open; the operator is told what ends it.
        m_exchangeFailure = tr("An alignment is being collected: finish it with Calculate or leave it with "
                               "Exit first.");
        emit clbDataIsCleared(false);
        return false;
    }
    dropKernelConnections();
    connect(m_kernel, &PKernel::completeClearMagAxesAlignmentClb, this,
            &MagAxesAlignment::completeClearMagAxesAlignmentClb);
    const FieldTestRun::Open open = beginExchange();
    if (open == FieldTestRun::Open::Go)
        m_kernel->clearMagAxesAlignmentClb();
    else if (open == FieldTestRun::Open::Refused)
        emit clbDataIsCleared(false);
    return true;
}

FieldTestRun::Open MagAxesAlignment::beginExchange()
{
    m_exchangeFailure.clear();
    m_holdsDevice = true;
    m_exchanging = true;
    const FieldTestRun::Open open = m_run.openLink(FieldTestRun::For::Exchange);
    if (open == FieldTestRun::Open::Refused) {
        // The link is another exchange's, and stays so: nothing is asked of the device.
        m_exchangeFailure = m_run.refusal();
        dropKernelConnections();
        m_holdsDevice = false;
        m_exchanging = false;
    }
    return open;
}

void MagAxesAlignment::noteExchangeEnd(bool ok)
{
    // What became of the exchange on the link (no answer, closed by the device, another word
    // acknowledged) and, where the block went out unconfirmed, that the device may hold it; or
    // why its port did not open.
    m_exchangeFailure = ok ? QString() : m_run.failureAfterOpen(m_kernel->withWriteFailure(QString()));
}

void MagAxesAlignment::completeClearMagAxesAlignmentClb(bool ok)
{
    noteExchangeEnd(ok);
    dropKernelConnections();
    m_kernel->closeDevice();
    m_holdsDevice = false;
    m_exchanging = false;
    emit clbDataIsCleared(ok);
}

OrientationAngles MagAxesAlignment::orientationAngles(double x, double y, double z) const
{
    PParam *params = m_kernel->dataParams();
    if (!m_angles || m_angleParams != params) {
        m_angles = std::make_unique<PData>(params, m_kernel);
        m_angleParams = params;
    }
    PData &data = *m_angles;
    data.currentData.acc[0] = x;
    data.currentData.acc[1] = y;
    data.currentData.acc[2] = z;
    data.calcMagAccAngles();
    OrientationAngles a;
    a.pitch = data.currentData.magAccPitch;
    a.roll = data.currentData.magAccRoll;
    return a;
}

void MagAxesAlignment::rotation(double h, double p, double r, double m[3][3])
{
    const double ch = std::cos(h), sh = std::sin(h);
    const double cp = std::cos(p), sp = std::sin(p);
    const double cr = std::cos(r), sr = std::sin(r);
    m[0][0] = ch * cr + sh * sp * sr;
    m[0][1] = ch * sp * sr - sh * cr;
    m[0][2] = -cp * sr;
    m[1][0] = sh * cp;
    m[1][1] = ch * cp;
    m[1][2] = sp;
    m[2][0] = ch * sr - sh * sp * cr;
    m[2][1] = -sh * sr - ch * sp * cr;
    m[2][2] = cp * cr;
}

void MagAxesAlignment::matrixAngles(const double m[3][3], double &h, double &p, double &r)
{
    h = std::atan2(m[1][0], m[1][1]);
    p = std::asin(qBound(-1.0, m[1][2], 1.0));
    r = std::atan2(-m[0][2], m[2][2]);
}

AxesAlignmentSample MagAxesAlignment::positionMean(const QVector<AxesAlignmentSample> &position) const
{
    AxesAlignmentSample mean;
    for (const AxesAlignmentSample &s : position) {
        for (int i = 0; i < 3; ++i) {
            mean.internal[i] += s.internal[i];
            mean.external[i] += s.external[i];
        }
        mean.usw |= s.usw;
    }
    if (!position.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            mean.internal[i] /= position.size();
            mean.external[i] /= position.size();
        }
    }
    return mean;
}

QString MagAxesAlignment::unusablePositions(const QVector<AxesAlignmentSample> &means) const
{
    // Each kind of fault names every position it is found in; the first kind found is told.
    struct Check {
        bool (*fails)(const AxesAlignmentSample &);
        const char *text;
    };
    static const Check checks[] = {
        {[](const AxesAlignmentSample &m) { return !allFinite(m.internal) || !allFinite(m.external); },
         QT_TR_NOOP("The readings are not all numbers in position %1.")},
        {[](const AxesAlignmentSample &m) { return allZero(m.external); },
         QT_TR_NOOP("The external unit's readings are all zero in position %1.")},
        {[](const AxesAlignmentSample &m) { return allZero(m.internal); },
         QT_TR_NOOP("The device's readings are all zero in position %1.")},
    };
    for (const Check &c : checks) {
        QStringList found;
        for (int i = 0; i < means.size(); ++i)
            if (c.fails(means.at(i)))
                found << QString::number(i + 1);
        if (!found.isEmpty())
            return tr(c.text).arg(found.join(QStringLiteral(", ")));
    }
    return QString();
}

bool MagAxesAlignment::failCalculation(const QString &why)
{
    // No angle or figure of accuracy is left standing that could be taken for this result.
    for (int i = 0; i < 3; ++i)
        m_result[i] = m_rotation[i] = 0;
    m_pitchRms = m_rollRms = m_accRms = 0;
    m_calculationFailure = why;
    return false;
}

QString MagAxesAlignment::noFiniteSolution()
{
    return tr("No finite solution: no rotation searched gives a finite misfit.");
}

bool MagAxesAlignment::calculate()
{
    const int n = m_positions.size();
    if (n <= 2) {
        m_calculationFailure = tr("At most two positions are filed: the alignment needs three.");
        return false;
    }

    QVector<AxesAlignmentSample> means(n);
    for (int i = 0; i < n; ++i)
        means[i] = positionMean(m_positions.at(i));
    const QString unusable = unusablePositions(means);
    if (!unusable.isEmpty())
        return failCalculation(unusable);
    // The result folds the device's alignment angles in: angles of its block that are no
    // numbers would give angles the device cannot use.
    const PParam *params = m_kernel->dataParams();
    const double alAngles[3] = {params->f32(kAlAngles), params->f32(kAlAngles + 4), params->f32(kAlAngles + 8)};
    if (!allFinite(alAngles))
        return failCalculation(tr("The device's alignment angles are not all numbers."));

    QVector<Direction> dirs(n);
    PMatrix X(n, 3), Y(n, 3);
    for (int i = 0; i < n; ++i) {
        // Finite and not zero, as checked above, so each has a direction.
        if (!unit(means.at(i).internal, dirs[i].x) || !unit(means.at(i).external, dirs[i].y))
            return failCalculation(noFiniteSolution());
        for (int k = 0; k < 3; ++k) {
            X(i, k) = dirs[i].x[k];
            Y(i, k) = dirs[i].y[k];
        }
    }

    // Least squares x_i = A y_i, made a proper rotation by its QR decomposition.
    const PMatrix Yt = Y.transposed();
    const PMatrix P = (Yt * Y).inverted() * Yt;
    const PMatrix A = (P * X).transposed();
    PMatrix Q, R;
    A.qrDecomposition(Q, R);
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = Q(i, j) * (R(j, j) < 0 ? -1.0 : 1.0);
    double centre[3];
    matrixAngles(c, centre[0], centre[1], centre[2]);

    // Two grid stages of 21 candidates an angle, +-1 and then +-0.1 degree; on equal cost the
    // candidate visited first stays. A cost that is not a number is no minimum: a stage without
    // one finite cost has no solution.
    for (double w : {1.0, 0.1}) {
        double cand[3][21];
        const double step = w * 2.0 / 20.0;
        for (int a = 0; a < 3; ++a) {
            const double deg = centre[a] / kRad;
            for (int k = 0; k < 20; ++k)
                cand[a][k] = (deg - w + k * step) * kRad;
            cand[a][20] = (deg + w) * kRad;
        }
        double best = 0;
        double bestAngles[3] = {cand[0][0], cand[1][0], cand[2][0]};
        bool found = false;
        for (int ih = 0; ih < 21; ++ih) {
            for (int ip = 0; ip < 21; ++ip) {
                for (int ir = 0; ir < 21; ++ir) {
                    double m[3][3];
                    rotation(cand[0][ih], cand[1][ip], cand[2][ir], m);
                    const double e = cost(m, dirs);
                    if (std::isfinite(e) && (!found || e < best)) {
                        found = true;
                        best = e;
                        bestAngles[0] = cand[0][ih];
                        bestAngles[1] = cand[1][ip];
                        bestAngles[2] = cand[2][ir];
                    }
                }
            }
        }
        if (!found)
            return failCalculation(noFiniteSolution());
        for (int a = 0; a < 3; ++a)
            centre[a] = bestAngles[a];
    }
    for (int a = 0; a < 3; ++a)
        m_rotation[a] = centre[a] / kRad;

    double F[3][3];
    rotation(centre[0], centre[1], centre[2], F);
    m_accRms = std::sqrt(cost(F, dirs) / n);

    double al[3][3];
    rotation(alAngles[0] * kRad, alAngles[1] * kRad, alAngles[2] * kRad, al);
    double G[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            G[i][j] = al[i][0] * F[0][j] + al[i][1] * F[1][j] + al[i][2] * F[2][j];
    double h, p, r;
    matrixAngles(G, h, p, r);
    m_result[0] = h / kRad;
    m_result[1] = p / kRad;
    m_result[2] = r / kRad;

    double pitchSum = 0, rollSum = 0;
    for (const Direction &d : qAsConst(dirs)) {
        double fy[3];
        apply(F, d.y, fy);
        const OrientationAngles in = orientationAngles(d.x[0], d.x[1], d.x[2]);
        const OrientationAngles ex = orientationAngles(fy[0], fy[1], fy[2]);
        const double dp = ex.pitch - in.pitch;
        double dr = ex.roll - in.roll;
        if (dr > 300)
            dr -= 360;
        else if (dr < -300)
            dr += 360;
        pitchSum += dp * dp;
        rollSum += dr * dr;
    }
    m_pitchRms = std::sqrt(pitchSum / n);
    m_rollRms = std::sqrt(rollSum / n);
    if (!(m_accRms < kSuccessRms)) {
        m_calculationFailure = tr("The acceleration RMS of %1 g is not below %2 g.")
                                   .arg(m_accRms, 0, 'f', 7)
                                   .arg(kSuccessRms, 0, 'f', 2);
        return false;
    }
    m_calculationFailure.clear();
    return true;
}

bool MagAxesAlignment::processLogAnswer(int answer)
{
    if (answer == 0) {
        acceptAlignment();
    } else if (answer == 1) {
        if (m_kernel->dataParams()->u8(ParamOffset::allowDataSaving))
            writeReport();
    }
    return true;
}

void MagAxesAlignment::acceptAlignment()
{
    PParam *params = m_kernel->dataParams();
    if (params->u8(ParamOffset::allowDataSaving))
        writeReport();
    for (int i = 0; i < 3; ++i)
        params->setF32(kExternalAlAngles + 4 * i, float(m_result[i]));
    dropKernelConnections();
    connect(m_kernel, &PKernel::completeParamLoad, this, &MagAxesAlignment::completeParamLoad);
    const FieldTestRun::Open open = beginExchange();
    if (open == FieldTestRun::Open::Go)
        m_kernel->paramLoad(params->deviceBlock());
    else if (open == FieldTestRun::Open::Refused)
        emit parametersLoaded(false);
}

void MagAxesAlignment::completeParamLoad(bool ok)
{
    noteExchangeEnd(ok);
    dropKernelConnections();
    m_kernel->closeDevice();
    m_holdsDevice = false;
    m_exchanging = false;
    emit parametersLoaded(ok);
}

QStringList MagAxesAlignment::reportLines() const
{
    auto f = [](double v, int width, int decimals) { return QStringLiteral("%1").arg(v, width, 'f', decimals); };
    // A failed calculation leaves a log of what was read and why it gave no alignment: its
    // angles and figures of accuracy are left out, so that none is taken for a result.
    const bool failed = !m_calculationFailure.isEmpty();
    QString t;
    t += QStringLiteral("    CALCULATION OF MISALIGNMENT ANGLES FOR EXTERNAL SENSOR\n\n");
    if (failed) {
        t += QStringLiteral("Alignment failed:\n");
        t += QStringLiteral("    %1\n\n").arg(m_calculationFailure);
    } else {
        t += QStringLiteral("Misalignment angles:\n");
        t += QStringLiteral("    %1 %2 %3\n\n").arg(f(m_result[0], 10, 4), f(m_result[1], 10, 4), f(m_result[2], 10, 4));
    }
    t += QStringLiteral("Positions:\n");
    for (int i = 0; i < m_positions.size(); ++i) {
        const AxesAlignmentSample m = positionMean(m_positions.at(i));
        QString line = QStringLiteral("    #%1: %2 points, Acc_int = %3 %4 %5, Acc_ext = %6 %7 %8, USW = %9 \n");
        line = line.arg(i + 1).arg(m_positions.at(i).size());
        line = line.arg(f(m.internal[0], 15, 10), f(m.internal[1], 15, 10), f(m.internal[2], 15, 10),
                        f(m.external[0], 15, 10), f(m.external[1], 15, 10), f(m.external[2], 15, 10));
        t += line.arg(m.usw, 16, 2, QLatin1Char('0'));
    }
    t += QStringLiteral("\n");
    if (!failed) {
        t += QStringLiteral("Alignment angles:\n");
        const PParam *params = m_kernel->dataParams();
        t += QStringLiteral("    %1 %2 %3\n\n")
                 .arg(f(params->f32(kAlAngles), 0, 2), f(params->f32(kAlAngles + 4), 0, 2), f(params->f32(kAlAngles + 8), 0, 2));
        t += QStringLiteral("Misalignment accuracy:\n");
        t += QStringLiteral("       Pitch            %1 deg RMS\n").arg(f(m_pitchRms, -9, 4));
        t += QStringLiteral("       Roll             %1 deg RMS\n").arg(f(m_rollRms, -9, 4));
        t += QStringLiteral("       Acceleration     %1 g   RMS\n").arg(f(m_accRms, -9, 7));
        t += QStringLiteral("\n");
    }
    t += QStringLiteral("Sensors output:\n");
    for (const auto &position : m_positions)
        for (const AxesAlignmentSample &s : position)
            t += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(f(s.internal[0], 15, 10), f(s.internal[1], 15, 10), f(s.internal[2], 15, 10),
                          f(s.external[0], 15, 10), f(s.external[1], 15, 10), f(s.external[2], 15, 10));
    QStringList lines = t.split(QLatin1Char('\n'));
    lines.removeLast(); // the text ends with a line end
    return lines;
}

bool MagAxesAlignment::writeReport()
{
    const QString folder = m_kernel->data()->getDataFolder();
    QDir().mkpath(folder);
    // The device name comes from the device: it must not lead the file out of the data folder.
    m_reportFileName = QStringLiteral("%1%2_MagAxesAlignment_%3.amd")
                           .arg(folder, fileNameSafeText(m_kernel->dataParams()->deviceName()),
                                QTime::currentTime().toString(QStringLiteral("hhmmss")));
    m_reportError.clear();
    if (writeReportFile(m_reportFileName, reportLines(), &m_reportError))
        return true;
    emit reportFailed(m_reportError);
    return false;
}
