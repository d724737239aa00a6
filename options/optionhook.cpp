/*
 * Shared steps for hook tables: two that do nothing, and one that hands the hook's reaction name
 * to the form.
 */
#include "options/optionhook.h"

#include "options/optionform.h"

namespace OptionHooks {

void showNothing(const OptionHookCall &, const PParam &) {}

void storeNothing(const OptionHookCall &, PParam &) {}

const char *reactionOf(const OptionHook &hook)
{
    return hook.reaction ? hook.reaction : hook.widget;
}

void react(const OptionHookCall &call, const PParam &)
{
    call.form.react(reactionOf(call.hook));
}

} // namespace OptionHooks
