#ifndef TESTOPTIONSHOOKS_H
#define TESTOPTIONSHOOKS_H

#include "options/optionhook.h"

#include <QString>

// The hooks of the test options dialog: the link page the record names and the rows that store
// only while their page is the current one, the serial port's name, the run duration as a time
// of day and the output mode. The context's state keeps "loadedTcpPort", the port box as loaded.
const OptionHookTable &testOptionsHooks();

class OptionForm;
class PParam;

namespace TestOptionsHooks {

// The serial port's name to store: the list's current one, or the stored one when the list has
// none selected or the name does not fit the record.
QString portNameToStore(const OptionForm &form, const PParam &record);

// The titles of the link pages of "TELV_CommunicationTabs".
QString serialTitle();
QString ethernetTitle();

} // namespace TestOptionsHooks

#endif
