#ifndef CORRECTIONRULES_H
#define CORRECTIONRULES_H

#include "options/widgetrules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules of the "Correction options" dialog that need no widgets: the heading correction
// source by code and text, the correction-type and estimator radio groups, the maximum INS time
// kept in two fields, and what each program type keeps of the tabs, pages and widgets.
// Program types are the raw type byte; any byte outside the ten editions is "other".
namespace CorrectionRules {

// KF_H_meas: 0 "Magnetometers" .. 5 "Inertial", translated in the dialog's context.
QString headingSourceText(int code);
// Any text outside the six stores 0 ("Magnetometers").
quint8 headingSourceCode(const QString &text);
QStringList headingSourceList(quint8 programType);

// The radio button (0 proportional .. 4 OFK) checked for a correction type; code 5 (CE) is shown
// as constant with the estimator on; -1: none is checked.
int correctionTypeButton(int code);
// The code stored for the checked button; none checked stores 0.
quint16 correctionTypeCode(int button);
// The estimator's radio state: 1 on, 0 off, -1 neither (an unknown byte with no CE channel).
int estimatorState(int corA, int corH, int estimator);

// The maximum INS time shows the 16-bit field, or the old byte when the new one is 0.
int insMaxTimeShown(int newField, int oldField);
// The old byte holds the same time, limited to 255.
quint8 insMaxTimeOldField(int seconds);

// Settings page stored and shown (0 main, 1 Tessary, 2 Solvane_WS_MRU) for a program type.
int settingsPage(quint8 programType);
// The indexes handed to removeTab in turn (each counted after the earlier removals).
QList<int> removedTabs(quint8 programType);
// The one settings page an edition keeps of the three; -1: all three stay, main current.
int keptSettingsPage(quint8 programType);
// The widgets of the settings page main and of the heave tab shown or hidden for a program type
// (TELV keeps every widget, so its list is empty).
QList<WidgetShown> widgetVisibility(quint8 programType);

} // namespace CorrectionRules

#endif
