#ifndef OPTIONHOOK_H
#define OPTIONHOOK_H

#include "options/optionbinding.h"

class OptionForm;
class PParam;
struct OptionHook;

// A binding row whose load or store is a rule of its own is completed by a hook: a named rule
// in a table beside the binding table, run by the widget walker at the row's place in the order.
// The rule reads and changes the form by object name and reads or writes the record; the dialog
// only hands its form and its reactions.
struct OptionHookCall
{
    OptionForm &form;
    const OptionBinding &row;
    const OptionHook &hook;
    BindingContext &context; // the state the code tables read ("receiverType", "packetCode", ...)
};

using OptionLoadRule = void (*)(const OptionHookCall &call, const PParam &record);
using OptionStoreRule = void (*)(const OptionHookCall &call, PParam &record);

struct OptionHook
{
    const char *widget;     // the binding row it completes
    const char *rule;       // the rule in a few words
    OptionLoadRule load;    // in place of the row's own load; null keeps the walker's
    OptionLoadRule after;   // right after the row is loaded; null: nothing
    OptionStoreRule store;  // in place of the row's own store; null keeps the walker's
    const char *reaction = nullptr; // the dialog's reaction a step runs; null: the row's widget
};

struct OptionHookTable
{
    const OptionHook *rows = nullptr;
    int size = 0;
    const OptionHook *begin() const { return rows; }
    const OptionHook *end() const { return rows + size; }
};

namespace OptionHooks {

// Steps every table shares: the row shows nothing of the record (or is shown by a reaction
// alone), stores nothing, or runs the dialog's reaction of the hook.
void showNothing(const OptionHookCall &call, const PParam &record);
void storeNothing(const OptionHookCall &call, PParam &record);
void react(const OptionHookCall &call, const PParam &record);

// The name of the reaction a hook's react step runs.
const char *reactionOf(const OptionHook &hook);

} // namespace OptionHooks

#endif
