/*
 * Decides from a recording and its parameter file which exports the recording can feed. The
 * readers load the parameters, pass the alignment record and collect the content flags of
 * user-defined data; the predicates then test those flags for the items an export needs. The
 * checks by file name join both steps, so an unreadable file and a missing item both give false.
 * The DMR dialog goes through readDmrRecordingPresets() first, then hands the format and flags to
 * dmrPresetButtons().
 */
#include "convert/exportchecks.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "export/recordfilepaths.h"
#include "udd/uddpacketlayout.h"
#include "udd/uddselection.h"
#include "support/plainfile.h"

#include <QtCore/QFile>

namespace {

constexpr quint8 kAllItems = 117;

// Flags of the content groups.
enum Flag {
    TimeRound = 0,
    InsTime = 1,
    ImuTime = 2,
    Gyro = 5,
    Accel = 6,
    GnssInfoShort = 22,
    FullSatellitesInfo = 23,
    Temperature = 27,
    UnitStatusWord = 28,
    Odometer = 29,
    AirSpeed = 30,
    NewAidingData = 34,
};

bool hasTime(const UddContentFlags &f)
{
    return f.flag(TimeRound) || f.flag(InsTime) || f.flag(ImuTime);
}

QString prmOf(const QString &fileName)
{
    return paramFilePath(fileName);
}

} // namespace

bool readUddFileFlags(const QString &fileName, quint8 programType, UddContentFlags &flags, PParam *param)
{
    PParam local;
    // A caller's record stays loaded even if a later step fails; without one, the parameters last
    // for this call only.
    PParam &p = param ? *param : local;
    if (!p.load(prmOf(fileName)))
        return false;
    QFile file(fileName);
    if (!isPlainFile(fileName) || !file.open(QIODevice::ReadOnly))
        return false;
    PData data(&p, nullptr);
    // This read moves the file position, so readHeader() has to follow it on the same open file.
    if (!data.begset() || !data.begset()->read(&file))
        return false;
    UddPacketLayout layout(programType);
    if (!layout.readHeader(file))
        return false;
    // Reached only when every step before it succeeded, so a failed call leaves flags as the
    // caller passed it.
    flags.setFromSelection(UddSelection(layout));
    return true;
}

bool isUddFileReadyForDmr(const QString &fileName, quint8 programType)
{
    UddContentFlags flags;
    return readUddFileFlags(fileName, programType, flags)
           && hasTime(flags) && (flags.flag(Odometer) || flags.flag(AirSpeed));
}

bool isDmrCompatibleFile(const QString &fileName, quint8 programType)
{
    PParam param;
    if (!param.load(prmOf(fileName)))
        return false;
    const int format = param.outputDataFormat();
    if (format == odfTelvOPVTADOutput)
        return true;
    // Loads the parameter file again, into a record of its own.
    if (format == odfUDD)
        return isUddFileReadyForDmr(fileName, programType);
    return false;
}

bool readDmrRecordingPresets(const QString &fileName, PParam &param, UddContentFlags &flags)
{
    if (!param.load(prmOf(fileName)))
        return false;
    const int format = param.outputDataFormat();
    if (format == odfTelvOPVTADOutput) {
        // The record file must still open and hold its alignment record.
        QFile file(fileName);
        if (!isPlainFile(fileName) || !file.open(QIODevice::ReadOnly))
            return false;
        PData data(&param, nullptr);
        return data.begset() && data.begset()->read(&file);
    }
    if (format == odfUDD) {
        return readUddFileFlags(fileName, kAllItems, flags, &param);
    }
    return false;
}

DmrPresetButtons dmrPresetButtons(int format, const UddContentFlags &flags)
{
    DmrPresetButtons b;
    if (format == odfTelvOPVTADOutput) {
        b.distanceChecked = true;
        b.lowChecked = true;
    } else if (format == odfUDD) {
        const bool odometer = flags.flag(Odometer);
        const bool airSpeed = flags.flag(AirSpeed);
        // The odometer takes precedence: with both items distance is checked and both buttons stay
        // enabled, while the odometer alone disables speed. With neither item every field stays
        // false.
        if (odometer) {
            b.distanceChecked = true;
            b.speedDisabled = !airSpeed;
        } else if (airSpeed) {
            b.speedChecked = true;
            b.distanceDisabled = true;
        }
    }
    return b;
}

bool isUddReadyForSpanImu(const UddContentFlags &f)
{
    // Either GNSS item and any one time item will do; the other four are required.
    return (f.flag(GnssInfoShort) || f.flag(FullSatellitesInfo)) && hasTime(f) && f.flag(UnitStatusWord)
           && f.flag(Temperature) && f.flag(Gyro) && f.flag(Accel);
}

bool isUddReadyForWheelData(const UddContentFlags &f)
{
    return f.flag(NewAidingData) && f.flag(Odometer) && f.flag(AirSpeed) && hasTime(f);
}

bool isUddFileReadyForSpan(const QString &fileName, quint8 programType)
{
    UddContentFlags flags;
    return readUddFileFlags(fileName, programType, flags) && isUddReadyForSpanImu(flags);
}

bool isUddFileWheelDataReady(const QString &fileName, quint8 programType)
{
    UddContentFlags flags;
    return readUddFileFlags(fileName, programType, flags) && isUddReadyForWheelData(flags);
}
