#ifndef SCREENFIT_H
#define SCREENFIT_H

#include <QRect>
#include <QSize>

class QLayout;
class QScrollArea;
class QWidget;

// Makes a window that may be larger than a small screen (a field laptop's 768 lines) finishable
// there: everything of its layout but its buttons moves into a scroll area, which asks for the
// content's whole size where the screen has room for it and for no more than the room where it
// has not. Where the content fits, the window looks and sizes as before; where it does not, the
// content scrolls and the buttons stay in view below it. Widgets keep their names, parents
// within the window and focus chain, so bindings and tab order stay as they are. The wheel
// over the page scrolls it: a field (spin box, combo box, slider, date or time edit) takes the
// wheel only while it has the focus, and does not take the focus from the wheel; a field added
// later is treated alike once it is shown. Call it once the window's layout is built; it
// returns the scroll area, or null (nothing changed) for a window without a layout or whose
// layout does not hold the buttons.
QScrollArea *fitToScreen(QWidget *window, QWidget *buttons);
QScrollArea *fitToScreen(QWidget *window, QLayout *buttons);

// Every dialog of the program opens with its frame, title bar included, inside its screen's
// available area, wherever it is placed (centred on its window, as Qt does, or where its code
// put it), whether it is fitted or not, the plug-ins' too. Installed once, by the program's
// start.
void keepDialogsOnScreen();

// The room a window has on its screen: the screen's available area less what a window manager's
// title bar and frame and a desktop's panel take (a window manager tells the frame only once the
// window is up, and not every desktop leaves its panel out of the available area).
QSize screenRoom(const QWidget *window);

// Where a window comes back from the place (its frame's top left corner) and the client size
// stored at an earlier exit. A damaged or hand-edited record may hold any numbers: the size is
// held to the room of the screen the window comes back on and to no less than the window's
// minimum, and a place on no screen (one since gone) moves to the primary screen's top left
// corner. Returned as the place and the client size.
QRect storedGeometryOnScreen(const QWidget *window, const QPoint &place, const QSize &size);

#endif
