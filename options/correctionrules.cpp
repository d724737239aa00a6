/*
 * Answers what the correction options dialog has to know before it touches a widget: which text,
 * radio button or page a stored code maps to, and what a program type keeps. Heading sources go
 * both ways through one array, and input that matches nothing falls back to code 0. The program
 * type rules must agree with each other: widgetVisibility lists main page widgets only where
 * settingsPage gives 0, and heave widgets only where removedTabs leaves tab 5. No function keeps
 * state between calls.
 */
#include "options/correctionrules.h"

#include "params/programtypes.h"

#include <QCoreApplication>

#define TR(s) QT_TRANSLATE_NOOP("OptionsCorrection", s)

namespace CorrectionRules {

namespace {

// The index is the stored code, so the order is fixed by existing records. TR only marks the texts
// for extraction; translated() does the lookup at run time.
const char *const kHeadingSources[] = {
    TR("Magnetometers"), TR("AHRS"),
    TR("GNSS track"),    TR("Dual GNSS"),
    TR("Combined"),      TR("Inertial")};
constexpr int kHeadingSourceCount = int(sizeof kHeadingSources / sizeof kHeadingSources[0]);

QString translated(int code)
{
    // "AHRS" alone has two meanings in the dialog's translations.
    return QCoreApplication::translate("OptionsCorrection", kHeadingSources[code],
                                       code == 1 ? "This is for the KF_H_meas" : nullptr);
}

bool isKnown(quint8 type)
{
    return findProgramType(type) != nullptr;
}

} // namespace

QString headingSourceText(int code)
{
    return translated(code >= 0 && code < kHeadingSourceCount ? code : 0);
}

// Compares against the texts in the current language, so a text taken under another language may
// match nothing and store 0.
quint8 headingSourceCode(const QString &text)
{
    for (int code = 0; code < kHeadingSourceCount; ++code)
        if (translated(code) == text)
            return quint8(code);
    return 0;
}

// A position in this list is not the code: Tessary's third entry is code 3. Turn a selection back
// into a code through headingSourceCode.
QStringList headingSourceList(quint8 programType)
{
    QList<int> codes;
    if (programType == ptBrevant)
        codes = {0, 1, 2, 4, 5};
    else if (programType == ptTessary)
        codes = {0, 2, 3};
    else
        codes = {0, 1, 2, 3, 4, 5};
    QStringList list;
    for (int code : codes)
        list << headingSourceText(code);
    return list;
}

int correctionTypeButton(int code)
{
    if (code == 5)
        return 1;
    return code >= 0 && code <= 4 ? code : -1;
}

quint16 correctionTypeCode(int button)
{
    return button >= 1 && button <= 4 ? quint16(button) : 0;
}

int estimatorState(int corA, int corH, int estimator)
{
    if (corA == 5 || corH == 5)
        return 1;
    if (estimator == 0 || estimator == 1)
        return estimator;
    return -1;
}

int insMaxTimeShown(int newField, int oldField)
{
    return newField != 0 ? newField : oldField;
}

// 300 seconds gives 255 here, so the full time survives only in the 16-bit field, which
// insMaxTimeShown prefers.
quint8 insMaxTimeOldField(int seconds)
{
    return quint8(qBound(0, seconds, 255));
}

int settingsPage(quint8 programType)
{
    switch (programType) {
    case ptWS:
    case ptSolvane:
    case ptMRU: return 2;
    case ptTessary: return 1;
    default: return 0;
    }
}

int keptSettingsPage(quint8 programType)
{
    const int page = settingsPage(programType);
    return page == 0 ? -1 : page;
}

// The indexes run from high to low, so no removal shifts a later one. INS gets 6, 5, 4, 2, 1, 0
// and is left with tab 3 of 0 to 6; WS gets 6, 4, 2, 1, 0 and keeps 3 and 5; IMU gets 5 down to 0
// and keeps 6.
QList<int> removedTabs(quint8 programType)
{
    const quint8 t = programType;
    if (t == ptTELV)
        return {};
    QList<int> tabs;
    if (t != ptIMU)
        tabs << 6;
    if (t == ptINS || t == ptBrevant || t == ptIMU || t == ptTessary) {
        tabs << 5 << 4;
        if (t == ptIMU)
            tabs << 3;
    } else {
        if (t == ptSolvane)
            tabs << 5;
        tabs << 4;
    }
    tabs << 2 << 1 << 0;
    return tabs;
}

QList<WidgetShown> widgetVisibility(quint8 programType)
{
    const quint8 t = programType;
    if (t == ptTELV || t == ptIMU)
        return {};
    QList<WidgetShown> shown;

    // Settings page main, kept by INS, Brevant, Pelmar, Ondrel and any unknown byte.
    const bool onMain = settingsPage(t) == 0;
    if (onMain) {
        // Decides between two opposite sets: an unknown byte gets the time stamp and position
        // correction widgets in place of the INS time, heading and time stamp option groups.
        const bool known = isKnown(t);
        const bool navigation = t == ptINS || t == ptBrevant;
        for (const char *name : {"MultiTypeTitle", "FadcTitle", "BIffTitle", "gyroMultiLPFilter_GB",
                                 "ExtrapolationTimeTitle", "OSTREL1_data_GB", "receiverNoiseEst_ChB",
                                 "stopOnFailure_ChB", "timeConstEstGyroDrift_GB"})
            shown << WidgetShown{name, false};
        for (const char *name : {"T_Ins_Max_Label", "T_Ins_Max_SB", "headingCorrection_GB", "timeStampOptions_GB"})
            shown << WidgetShown{name, known};
        for (const char *name : {"timeStampCorr_LB", "timeStampCorr_DSB", "msPosCorr_ChB"})
            shown << WidgetShown{name, !known};
        for (const char *name : {"ZuptOptions_GB", "velocityConstraints_ChB", "KF_RestartDelay_LB",
                                 "KF_RestartDelay_DSB", "catapultStart_ChB", "A_catapult_cut_LB",
                                 "A_catapult_cut_DSB"})
            shown << WidgetShown{name, navigation};
        shown << WidgetShown{"freezeOrientation_ChB", t == ptINS};
    }

    // Heave calculation tab, kept by WS, MRU, Pelmar, Ondrel and any unknown byte.
    const bool keepsHeave = !(t == ptINS || t == ptBrevant || t == ptTessary || t == ptSolvane);
    if (keepsHeave) {
        const bool waveSensor = t == ptWS || t == ptPelmar;
        shown << WidgetShown{"waveSensorMode_ChB", false};
        shown << WidgetShown{"WS_reset_period_LB", waveSensor} << WidgetShown{"WS_reset_period_SB", waveSensor};
        shown << WidgetShown{"calcHsWave_ChB", !waveSensor};
        for (const char *name : {"calcHsWave_GB", "heaveHighResolution_ChB", "groupBox_11", "heaveVariant_GB",
                                 "altitudeLPF_GB"})
            shown << WidgetShown{name, true};
    }
    return shown;
}

} // namespace CorrectionRules
