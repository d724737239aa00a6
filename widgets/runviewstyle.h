#ifndef RUNVIEWSTYLE_H
#define RUNVIEWSTYLE_H

#include <QColor>
#include <QFont>

class FontScaler;
class PParam;

// The interface colour of the settings record (red, green, blue bytes of the program area): the
// background every hand-painted view of the run tab blends into.
QColor interfaceColour(const PParam &settings);

// "Arial" at the screen-fitted size of a nominal size (the nominal size itself without a scaler).
QFont scaledArial(const FontScaler *scaler, int nominal, bool bold = false, bool italic = false);

#endif // RUNVIEWSTYLE_H
