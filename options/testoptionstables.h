#ifndef TESTOPTIONSTABLES_H
#define TESTOPTIONSTABLES_H

#include "options/optionbinding.h"

#include <QList>
#include <QTime>
#include <QtGlobal>

class PParam;

// The rules of the test options that need no widgets: the output data format buttons with
// their codes and places, what each program type is offered of them, the run duration as a
// time of day, and the two conditions that warn before the settings are stored.
namespace TestOptionsTables {

// Where a format button sits: one of the five pages of the format tabs, in their order, or
// the group below them.
enum FormatPlace { TelvPage = 0, AhrsPage, TessaryPage, ImuPage, WsPage, BelowTabs };

struct FormatButton
{
    const char *objectName;
    quint8 code;
    FormatPlace place;
};

// The 64 buttons in the order of the form.
const QList<FormatButton> &formatButtons();
// The button of a format code, or null: several codes have no button.
const FormatButton *formatButton(int code);
// A button shows exactly when the program type may choose its format, but for two formats
// that the IMU and Solvane editions allow elsewhere and do not run from here.
bool isFormatOffered(int code, const PParam &settings);
// The pages of the format tabs a program type keeps, in page order; a type outside the
// editions keeps them all.
QList<FormatPlace> keptFormatPages(int programType);
bool showsFlashWritingTimeout(int programType);
// The line between the two columns below the tabs, whose buttons only some editions see.
bool showsBelowTabsSeparator(int programType);

// The dialog's binding, in load order: the link (which the dialog stores by the page that is
// current), the five switches, run duration, averaging, operating mode and one row a format
// button. Every field the dialog owns is stored on OK, as loaded or not; a format button stores
// its code only when the operator checked it, so a hidden or absent one keeps the stored code.
const OptionBindingTable &bindings();
// The baud texts of the record's edition; a code whose text the list lacks shows "115200".
extern const OptionCodeTable portBaudCodes;

// The run duration shows as the time of day that many seconds after midnight; a day or more
// wraps round, since the time edit cannot show it.
QTime runDurationTime(qint32 seconds);
qint32 runDurationSeconds(const QTime &time);
// The device's output data rate f_out is more than its COM1 baud rate carries in the stored
// output data format.
bool isDataRateTooHigh(const PParam &settings);
// TSS1 carries heave only: asked on request with a vertical position mode that does not give
// heave, every TSS1 value would be zero.
bool isTss1WithoutHeave(const PParam &settings, bool onRequest);

} // namespace TestOptionsTables

#endif
