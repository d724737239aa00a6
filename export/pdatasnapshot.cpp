// The snapshot test data file: one line per snapshot of a run, compared with the operator's
// target angles.

#include "decoding/pdata.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QTextStream>

#include <cmath>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Zero-padded to eight digits so that a bit keeps its place in the column: 5 prints as 00000101.
QString binary8(quint8 value)
{
    return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0'));
}

} // namespace

// Writes 25 titles, counting the snapshot number's. Their order has to stay that of the values
// list in recordTestFullData, since nothing but position ties a value to its title.
void PData::writeTestFullDataHeader(QTextStream &stream) const
{
    stream << QStringLiteral("Snapshot_P%1,").arg(outputDataFormat());
    // The last title ends in a newline instead of a comma, so the loop needs no special case for
    // it.
    static const char *const kTitles[] = {
        "hrs:min:sec,", "Measured_H,", "Measured_P,", "Measured_R,", "Mag_H,", "Target_H,",
        "Target_P,", "Target_R,", "Mag_Dec,", "Vdd,", "USW(L),", "USW(H),", "Lat,", "Long,",
        "Alt,", "Lat_GNSS,", "Long_GNSS,", "Height_GNSS,", "ms_gps,", "GNSS_info_1,",
        "GNSS_info_2,", "soln_SVs,", "anglesPosType,", "Heading_GNSS\n"};
    for (const char *title : kTitles)
        stream << QLatin1String(title);
}

// Fills testSnapshot from the mean data on every call and appends a line to the file only during a
// run with data saving allowed. The result tells whether a run is on, not whether the line was
// written.
bool PData::recordTestFullData()
{
    P_FireRecord &t = testSnapshot;
    const P_Data &m = historyMeanData;
    const QDateTime now = QDateTime::currentDateTime();

    // Every snapshot is numbered, written or not.
    ++t.number;
    t.time = now.toMSecsSinceEpoch();
    t.measuredHeading = float(m.heading);
    t.measuredPitch = float(m.pitch);
    t.measuredRoll = float(m.roll);
    const double target = double(t.targetHeading);
    // A NaN target heading gives an error of 0, so that NaN does not reach the record. The error
    // stays in testSnapshot; the file has no column for it.
    t.headingError = std::isnan(target) ? 0.0f : float(unwrapDeg(m.heading, target) - target);
    t.magneticHeading = float(m.magAccHeading);
    t.magDeclination = m_param ? m_param->f32(ParamOffset::Mdec) : 0.0f;
    t.supplyVoltage = float(m.vdd);
    t.uswLow = m.uswLow;
    t.uswHigh = m.uswHigh;
    t.latitude = m.latitude;
    t.longitude = m.longitude;
    t.altitude = m.height;
    t.gnssLatitude = m.gnssLat;
    t.gnssLongitude = m.gnssLon;
    t.gnssHeight = m.gnssHeight;
    t.gnssTime = quint32(m.gnssTimeMs);
    t.gnssInfo1 = m.gnssTimeStatus;
    t.gnssInfo2 = m.gnssInfoFlags2;
    t.solnSVs = m.gnssSolnSVs;
    // Only the low byte is kept: 0x132 becomes 0x32 and prints as 50.
    t.anglesPosType = quint8(m.gnssAnglesPosType & 0xffu);
    t.gnssHeading = m.gnssHeading;

    const bool running = currentData.runFlag != 0;
    if (!running || !m_param || m_param->u8(ParamOffset::allowDataSaving) == 0)
        return running;

    // The name is made at the first line to be written and kept while it is not empty, so later
    // snapshots append to the same file. The folder is joined without a separator and has to end
    // with its own.
    if (testFullDataFileName.isEmpty()) {
        QDir().mkpath(m_dataFolder);  // a folder that cannot be made shows when the file does not open
        testFullDataFileName = QStringLiteral("%1TestFullData-%2.csv")
                                   .arg(m_dataFolder, now.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    }

    const QStringList values = {
        QString::number(t.number),
        QDateTime::fromMSecsSinceEpoch(t.time).toString(QStringLiteral("hh:mm:ss")),
        fixedText(t.measuredHeading, 2),
        fixedText(t.measuredPitch, 2),
        fixedText(t.measuredRoll, 2),
        fixedText(t.magneticHeading, 2),
        fixedText(t.targetHeading, 2),
        fixedText(t.targetPitch, 2),
        fixedText(t.targetRoll, 2),
        fixedText(t.magDeclination, 2),
        fixedText(t.supplyVoltage, 3),
        binary8(t.uswLow),
        binary8(t.uswHigh),
        fixedText(t.latitude, 9),
        fixedText(t.longitude, 9),
        fixedText(t.altitude, 7),
        fixedText(t.gnssLatitude, 9),
        fixedText(t.gnssLongitude, 9),
        fixedText(t.gnssHeight, 7),
        QString::number(t.gnssTime),
        binary8(t.gnssInfo1),
        binary8(t.gnssInfo2),
        QString::number(t.solnSVs),
        QString::number(t.anglesPosType),
        fixedText(t.gnssHeading, 2),
    };

    // Text mode gives the platform's line ends. Unbuffered, the line goes to the file in one
    // write whose count is what the disk took; a part of it is taken back.
    QFile file(testFullDataFileName);
    QString failure;
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered)) {
        // This size serves twice: 0 asks for the header, and a failed write cuts the file back to
        // it.
        const qint64 before = file.size();
        // Header and line are put together in memory and go out together. If the first write
        // fails, both are taken back, and the next snapshot again finds an empty file and writes
        // the header.
        QString text;
        QTextStream stream(&text);
        if (before == 0)
            writeTestFullDataHeader(stream);
        stream << values.join(QLatin1Char(',')) << '\n';
        stream.flush();
        const QByteArray bytes = text.toUtf8();
        const qint64 written = file.write(bytes);
        if (written != bytes.size() || !file.flush()) {
            // A short write can leave no error set, hence the text of its own. The reason is read
            // before the resize, which may reset the file's error.
            failure = file.error() != QFileDevice::NoError ? file.errorString()
                                                            : tr("only part of the line could be written");
            file.resize(before);
        } else {
#ifdef Q_OS_WIN
            // Asks the system to put its cached data on the disk; the handle is valid only until
            // the close below.
            _commit(file.handle());
#else
            ::fsync(file.handle());
#endif
        }
        file.close();
    } else {
        failure = file.errorString();
    }
    if (!failure.isEmpty()) {
        // Path and reason are filled in by one call, so a percent sign with a digit in the path is
        // not taken for a placeholder.
        const QString message = tr("Snapshot %1 was not written to %2: %3")
                                    .arg(t.number)
                                    .arg(QDir::toNativeSeparators(testFullDataFileName), failure);
        emit debugLogLine(message);
        emit recordingFailed(message);
    }
    return running;
}
