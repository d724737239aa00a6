/*
 * Turns calibration codes into translated texts and back, and derives from the program type which
 * start calibrations are offered and which widgets are shown. Two text arrays indexed by code
 * serve both directions, so a text coming back must be in the language in effect at that moment.
 * No state is kept between calls.
 */
#include "options/magclbrules.h"

#include "params/programtypes.h"

#include <QCoreApplication>

#define TR(s) QT_TRANSLATE_NOOP("OptionsMagClb", s)

namespace MagClbRules {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OptionsMagClb", text);
}

const char *const kInitClbTypes[] = {TR("Last TELV Clb"), TR("Factory Clb"), TR("2D/2T, 3D, VG3D, 2D Clb"),
                                     TR("Zone Clb"), TR("Previous Auto Clb")};
constexpr int kInitClbTypeCount = int(sizeof kInitClbTypes / sizeof kInitClbTypes[0]);

const char *const kAutoClb[] = {TR("Disabled"), TR("2D"), TR("3D")};
constexpr int kAutoClbCount = int(sizeof kAutoClb / sizeof kAutoClb[0]);

// Compares after translation and in code order, so if two texts translate alike the lower code
// wins.
template <int N> quint8 codeOf(const char *const (&texts)[N], const QString &text)
{
    for (int code = 0; code < N; ++code)
        if (tr(texts[code]) == text)
            return quint8(code);
    return 0;
}

bool keepsAutoClb(quint8 type)
{
    return type == ptINS || type == ptBrevant || type == ptOndrel;
}

} // namespace

QString initClbTypeText(int code)
{
    return tr(kInitClbTypes[code >= 0 && code < kInitClbTypeCount ? code : 0]);
}

quint8 initClbTypeCode(const QString &text)
{
    return codeOf(kInitClbTypes, text);
}

// Positions in this list are not codes: for ptINS it holds codes 0, 1, 2 and 4, so position 3
// means code 4. A choice must be turned back by its text, through initClbTypeCode.
QStringList initClbTypeList(quint8 programType)
{
    // The zone calibration runs only on TELV; the automatic one's result on the editions that
    // calibrate automatically.
    QList<int> codes{0, 1, 2};
    if (programType == ptTELV)
        codes << 3 << 4;
    else if (keepsAutoClb(programType))
        codes << 4;
    QStringList list;
    for (int code : codes)
        list << initClbTypeText(code);
    return list;
}

QString autoClbText(int code)
{
    return tr(kAutoClb[code >= 0 && code < kAutoClbCount ? code : 0]);
}

quint8 autoClbCode(const QString &text)
{
    return codeOf(kAutoClb, text);
}

QStringList autoClbList()
{
    return {autoClbText(0), autoClbText(1), autoClbText(2)};
}

Availability availability(quint8 programType)
{
    Availability a;
    const bool telv = programType == ptTELV;
    // keepsAutoClb leaves TELV out, since the list above gives it a branch of its own, so it is
    // added here.
    const bool autoClb = telv || keepsAutoClb(programType);
    for (const char *name : {"magAutoClb_GB", "autoClb_GB"})
        a.shown << WidgetShown{name, autoClb};
    for (const char *name : {"measurementErrors_GB", "initialErrors_GB", "stability_GB", "lblZoneAzimuthMin",
                             "Az_Zone_min", "lblZonePitchMin", "P_Zone_min", "lblZoneCentreThreshold", "Zone_ctr_lim"})
        a.shown << WidgetShown{name, telv};
    a.collapseAutoClbSpacer = telv;
    return a;
}

} // namespace MagClbRules
