#ifndef WIDGETRULES_H
#define WIDGETRULES_H

// What an options dialog's program-type rules do to its widgets, told by object name, so that
// the rules stay in core and a dialog applies them by walking the list once.
struct WidgetShown
{
    const char *name;
    bool visible;
};

#endif
