// The VR sensor options dialog's hooks. W_type is also the shot detection's weapon type: "On" is
// 1, "Off" any other byte. Left as loaded, the mode keeps the byte, so a weapon type survives;
// "Off" stores 0 only over a 1.

#include "options/vrsensoroptionshooks.h"

#include "options/optionform.h"
#include "params/pparam.h"

namespace {

using Call = OptionHookCall;
using OptionHooks::storeNothing;

void loadMode(const Call &c, const PParam &p)
{
    c.form.setChecked("VROff", p.u8(ParamOffset::W_type) != 1);
}

void storeMode(const Call &c, PParam &p)
{
    if (c.form.changed("VROff") || c.form.changed("VROn"))
        p.setU8(ParamOffset::W_type, c.form.checked("VROn") ? 1 : 0);
}

const OptionHook kHooks[] = {
    {"VROff", "the mode from W_type; stored only when changed", loadMode, nullptr, storeMode},
    {"VROn", "stored with VROff", nullptr, nullptr, storeNothing},
};

} // namespace

const OptionHookTable &vrSensorOptionsHooks()
{
    static const OptionHookTable table{kHooks, int(sizeof(kHooks) / sizeof(kHooks[0]))};
    return table;
}
