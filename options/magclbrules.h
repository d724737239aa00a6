#ifndef MAGCLBRULES_H
#define MAGCLBRULES_H

#include "options/widgetrules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules of the "Magnetometers calibration options" dialog that need no widgets: the start
// calibration and automatic calibration codes and lists, and what each program type shows.
// Texts are translated in the dialog's context.
namespace MagClbRules {

// InitClbType: 0 "Last TELV Clb" .. 4 "Previous Auto Clb"; other codes read as 0, other texts
// store 0.
QString initClbTypeText(int code);
quint8 initClbTypeCode(const QString &text);
QStringList initClbTypeList(quint8 programType);

// Mag_auto_clb: 0 "Disabled", 1 "2D", 2 "3D"; other codes read "Disabled", other texts store 0.
QString autoClbText(int code);
quint8 autoClbCode(const QString &text);
QStringList autoClbList();

struct Availability
{
    QList<WidgetShown> shown;
    bool collapseAutoClbSpacer = false;
};
Availability availability(quint8 programType);

} // namespace MagClbRules

#endif
