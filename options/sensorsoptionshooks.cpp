// The sensors options dialog's hooks: every record byte the dialog writes beyond the plain rows
// is written here.

#include "options/sensorsoptionshooks.h"

#include "options/optionform.h"
#include "options/sensorsrules.h"
#include "params/pparam.h"
#include "support/pmatrix.h"

namespace {

using Call = OptionHookCall;
using OptionHooks::showNothing;
using OptionHooks::storeNothing;

const ParamField &field(const char *name)
{
    return *PParam::blockField(name);
}

// A chooser's bytes stay where the operator cannot see it and left it alone.
bool keepsBytes(const OptionForm &f, const char *widget, const char *partner = nullptr)
{
    const bool changed = f.changed(widget) || (partner && f.changed(partner));
    return !changed && f.excluded(widget);
}

// One byte, two boxes: the gyro range code in the high four bits, the accelerometer's low.
void loadSensorsSet(const Call &c, const PParam &p)
{
    OptionForm &f = c.form;
    const quint8 code = quint8(p.fieldValue(field("sensorsSet")));
    const int gyro = SensorsRules::gyroRangeIndex(code);
    const int accel = SensorsRules::accelRangeIndex(code);
    // A code without an item leaves its box with no selection.
    f.setIndex("gyroSensorSet", gyro < f.count("gyroSensorSet") ? gyro : -1);
    f.setIndex("accSensorSet", accel < f.count("accSensorSet") ? accel : -1);
}

void storeSensorsSet(const Call &c, PParam &p)
{
    const OptionForm &f = c.form;
    if (!keepsBytes(f, "gyroSensorSet", "accSensorSet"))
        p.setFieldValue(field("sensorsSet"), 0,
                        SensorsRules::sensorsSetCode(f.index("gyroSensorSet"), f.index("accSensorSet")));
}

void loadBandwidth(const Call &c, const PParam &p)
{
    OptionForm &f = c.form;
    f.setIndex("gyroBandWidth_CB",
               SensorsRules::gyroBandwidthIndex(quint8(p.fieldValue(field("Gyro_Bandwidth"))),
                                                f.items("gyroBandWidth_CB"), f.index("gyroBandWidth_CB")));
}

void storeBandwidth(const Call &c, PParam &p)
{
    const OptionForm &f = c.form;
    if (!keepsBytes(f, "gyroBandWidth_CB"))
        p.setFieldValue(field("Gyro_Bandwidth"), 0,
                        SensorsRules::gyroBandwidthCode(f.text("gyroBandWidth_CB"), f.index("gyroBandWidth_CB")));
}

// The block's calibration values follow a matrix of the program area the operator changed
// (the gyros' also a changed B_c, which their g-drift uses). A matrix left alone leaves them as
// read: the program area's matrix was derived from them, or is the zeros of a block that gives
// none, and deriving it back could only blur or lose what the device holds. The dialog refuses
// beforehand what its setter would; a refusal that still comes is left in the context, for the
// dialog to say, and never passes for a derivation.
void deriveFromMatrices(const Call &c, PParam &p)
{
    for (const SensorsRules::ScaleMatrixWidgets &w : SensorsRules::scaleMatrixWidgets()) {
        if (!SensorsDerivation::rederived(c.form, w))
            continue;
        bool taken = false;
        PMatrix m;
        switch (w.kind) {
        case PParam::ScaleMatrix::Gyro:
            m = p.floatMatrix(ParamOffset::N_c, 3, 3);
            taken = p.setGyroMatrix(m);
            break;
        case PParam::ScaleMatrix::Accel:
            m = p.floatMatrix(ParamOffset::Q_c, 3, 3);
            taken = p.setAccelMatrix(m);
            break;
        case PParam::ScaleMatrix::Mag:
            m = p.floatMatrix(ParamOffset::H_c, 3, 3);
            taken = p.setMagMatrix(m);
            break;
        }
        if (!taken)
            c.context.state.insert(SensorsDerivation::refusedKey(w), int(p.scaleMatrixFault(w.kind, m)));
    }
}

const OptionHook kHooks[] = {
    {"gyroSensorSet", "both range boxes from the sensors-set byte", loadSensorsSet, nullptr, storeSensorsSet},
    {"accSensorSet", "loaded and stored with the gyro range", showNothing, nullptr, storeNothing},
    {"gyroBandWidth_CB", "the bandwidth code by its list's texts", loadBandwidth, nullptr, storeBandwidth},
    {"matrixSetters", "calibration values from the three matrices", nullptr, nullptr, deriveFromMatrices},
};

} // namespace

const OptionHookTable &sensorsOptionsHooks()
{
    static const OptionHookTable table{kHooks, int(sizeof(kHooks) / sizeof(kHooks[0]))};
    return table;
}

namespace SensorsDerivation {

bool matrixChanged(const OptionForm &form, const char *stem)
{
    for (int i = 0; i < 9; ++i)
        if (form.changed(SensorsRules::matrixCell(stem, i).constData()))
            return true;
    return false;
}

bool rederived(const OptionForm &form, const SensorsRules::ScaleMatrixWidgets &w)
{
    return matrixChanged(form, w.stem) || (w.alsoFrom && matrixChanged(form, w.alsoFrom));
}

QString refusedKey(const SensorsRules::ScaleMatrixWidgets &w)
{
    return QLatin1String(w.stem) + QLatin1String(" refused");
}

} // namespace SensorsDerivation
