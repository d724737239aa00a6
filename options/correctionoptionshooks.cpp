// The correction options dialog's hooks: every record byte the dialog writes beyond the plain rows
// is written here.

#include "options/correctionoptionshooks.h"

#include "options/correctionrules.h"
#include "options/optionform.h"
#include "params/pparam.h"
#include "params/programtypes.h"

#include <QByteArray>

namespace {

using Call = OptionHookCall;
using OptionHooks::showNothing;
using OptionHooks::storeNothing;

// The name must be a field of the parameter block, as the lookup's result is dereferenced at once.
int stored(const PParam &p, const char *name)
{
    return int(p.fieldValue(*PParam::blockField(name)));
}

// A group of buttons that shows one field; the first button's row carries it.
struct ButtonGroup
{
    const char *field;
    // A group with fewer than five buttons leaves the remaining slots null, so loops must stop at
    // size.
    const char *buttons[5];
    int size;
    int (*shown)(const PParam &record); // the button the record shows, -1: none
};

int correctionTypeH(const PParam &p)
{
    return CorrectionRules::correctionTypeButton(stored(p, "cor_H"));
}

int correctionTypeA(const PParam &p)
{
    return CorrectionRules::correctionTypeButton(stored(p, "cor_A"));
}

// A code other than 0 or 1, say 2, gives -1 and no button is checked. If the group is then stored
// with still none checked, storeGroup() writes 0.
int cutOffReference(const PParam &p)
{
    const int code = stored(p, "A_abs");
    return code == 0 || code == 1 ? code : -1;
}

// The state depends on both correction types as well as on the field's own value, so the button
// shown need not match the stored Estimator byte.
int estimator(const PParam &p)
{
    return CorrectionRules::estimatorState(stored(p, "cor_A"), stored(p, "cor_H"), stored(p, "Estimator"));
}

// Button order carries meaning: the index is what the shown function returns and what storeGroup()
// turns into a code. The first button must also be the row in kBeforeHooks that has loadGroup and
// storeGroup, since groupOf() searches by it.
const ButtonGroup kGroups[] = {
    {"cor_H", {"cor_GProportional", "cor_GConstant", "cor_GMixed", "cor_GPI", "cor_GOFK"}, 5, correctionTypeH},
    {"cor_A", {"cor_AProportional", "cor_AConstant", "cor_AMixed", "cor_API", "cor_AOFK"}, 5, correctionTypeA},
    {"A_abs", {"A_absHorizon", "A_absAbsolute"}, 2, cutOffReference},
    {"Estimator", {"EstimatorOff", "EstimatorOn"}, 2, estimator},
};

const ButtonGroup &groupOf(const Call &c)
{
    for (const ButtonGroup &g : kGroups)
        if (qstrcmp(g.buttons[0], c.row.widget) == 0)
            return g;
    // Only rows named after a group's first button call this, so the loop finds a match. A row
    // given loadGroup without an entry in kGroups would end here, which is undefined behaviour in
    // a release build.
    Q_UNREACHABLE();
    return kGroups[0];
}

void loadGroup(const Call &c, const PParam &p)
{
    const ButtonGroup &g = groupOf(c);
    const int shown = g.shown(p);
    // All are cleared first, so a record with no matching button leaves the group blank instead of
    // showing the previous choice.
    for (int i = 0; i < g.size; ++i)
        c.form.setChecked(g.buttons[i], false);
    if (shown >= 0 && shown < g.size)
        c.form.setChecked(g.buttons[shown], true);
}

// Left alone, a group the operator cannot see keeps its bytes; one he sees stores what it shows,
// so the estimator's correction type 5 goes back as constant.
void storeGroup(const Call &c, PParam &p)
{
    const ButtonGroup &g = groupOf(c);
    const OptionForm &f = c.form;
    bool changed = false;
    int button = -1;
    // One pass gathers both facts: whether any button was changed, and the index of the first
    // checked one, which stays -1 when none is.
    for (int i = 0; i < g.size; ++i) {
        changed |= f.changed(g.buttons[i]);
        if (button < 0 && f.checked(g.buttons[i]))
            button = i;
    }
    // The first button's exclusion stands for the whole group. A changed group is stored even when
    // excluded.
    if (!changed && f.excluded(g.buttons[0]))
        return;
    const ParamField &field = *PParam::blockField(g.field);
    // The two-button groups store the index itself: EstimatorOn is index 1 and stores 1, while
    // EstimatorOff, or no button at all, stores 0. The five-button groups need the index
    // translated into a correction type code.
    if (qstrcmp(g.field, "Estimator") == 0 || qstrcmp(g.field, "A_abs") == 0)
        p.setFieldValue(field, 0, button == 1 ? 1 : 0);
    else
        p.setFieldValue(field, 0, CorrectionRules::correctionTypeCode(button));
}

// One box stands for two fields: the number shown is worked out from both the new and the old one.
void loadInsMaxTime(const Call &c, const PParam &p)
{
    c.form.setValue("T_Ins_Max_SB", CorrectionRules::insMaxTimeShown(stored(p, "t_INS_max_new"), stored(p, "t_INS_max")));
}

void storeInsMaxTime(const Call &c, PParam &p)
{
    // An untouched box leaves both fields as they were, even where they do not agree with each
    // other.
    if (!c.form.changed("T_Ins_Max_SB"))
        return;
    const int seconds = c.form.value("T_Ins_Max_SB");
    // Both fields are written from the same number, so they stay in step: the new one takes the
    // seconds as entered, the old one the value CorrectionRules derives from them.
    p.setFieldValue(*PParam::blockField("t_INS_max_new"), 0, seconds);
    p.setFieldValue(*PParam::blockField("t_INS_max"), 0, CorrectionRules::insMaxTimeOldField(seconds));
}

// Filling the list must not run the reaction: only the loaded source decides it.
void loadHeadingSource(const Call &c, const PParam &)
{
    // The list is filled first, so that the reaction, run once afterwards, works from the loaded
    // source. For ptTessary the reaction is not run at all.
    c.form.loadQuietly(c.row);
    if (c.context.rawProgramType != ptTessary)
        c.form.react(OptionHooks::reactionOf(c.hook));
}

// Each group hangs on its first button's row, which loads and stores for all its buttons. The
// other rows do nothing, so a group's field is written once. A new button needs its row here and
// its place in kGroups.
const OptionHook kBeforeHooks[] = {
    {"cor_GProportional", "heading correction type, one of five", loadGroup, nullptr, storeGroup},
    {"cor_GConstant", "with its group", showNothing, nullptr, storeNothing},
    {"cor_GMixed", "with its group", showNothing, nullptr, storeNothing},
    {"cor_GPI", "with its group", showNothing, nullptr, storeNothing},
    {"cor_GOFK", "with its group", showNothing, nullptr, storeNothing},
    {"cor_AProportional", "attitude correction type, one of five", loadGroup, nullptr, storeGroup},
    {"cor_AConstant", "with its group", showNothing, nullptr, storeNothing},
    {"cor_AMixed", "with its group", showNothing, nullptr, storeNothing},
    {"cor_API", "with its group", showNothing, nullptr, storeNothing},
    {"cor_AOFK", "with its group", showNothing, nullptr, storeNothing},
    {"A_absHorizon", "cut-off reference 0 or 1", loadGroup, nullptr, storeGroup},
    {"A_absAbsolute", "with its group", showNothing, nullptr, storeNothing},
    {"EstimatorOff", "the estimator by the correction types", loadGroup, nullptr, storeGroup},
    {"EstimatorOn", "with its group", showNothing, nullptr, storeNothing},
};

const OptionHook kPageHooks[] = {
    {"T_Ins_Max_SB", "INS time limit in the new and old fields", loadInsMaxTime, nullptr, storeInsMaxTime},
    {"headingCorrectionType_CB", "heading source quietly, then its reaction", loadHeadingSource, nullptr, nullptr,
     "headingSource"},
};

} // namespace

const OptionHookTable &correctionBeforeOptionsHooks()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The count is taken from the array, so an added row is included without further
    // change.
    static const OptionHookTable table{kBeforeHooks, int(sizeof(kBeforeHooks) / sizeof(kBeforeHooks[0]))};
    return table;
}

const OptionHookTable &correctionPageOptionsHooks()
{
    static const OptionHookTable table{kPageHooks, int(sizeof(kPageHooks) / sizeof(kPageHooks[0]))};
    return table;
}
