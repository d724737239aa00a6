// The widget-free rules of the correction, sensors and magnetometer calibration options: code
// tables both ways with their fallbacks, the lists by program type and what each edition keeps.

#include "options/correctionrules.h"
#include "options/magclbrules.h"
#include "options/sensorsrules.h"
#include "params/programtypes.h"

#include <QtTest>

// Checks the rules behind three option pages: correction, sensors and magnetometer calibration.
// Code tests load a stored value as a text or list index and then store that result again, so
// fallbacks and values that change on a round trip are both visible. Edition tests take the tab
// removals and widget visibilities that the rules return and play them on plain lists through two
// small helpers, which replaces the real dialogs. Program types without rules of their own are
// covered by a byte that stands for any other edition.
class TstSensorOptionRules : public QObject
{
    Q_OBJECT

private slots:
    void headingSource_data();
    void headingSource();
    void headingSourceLists_data();
    void headingSourceLists();
    void correctionRadios_data();
    void correctionRadios();
    void insMaxTime_data();
    void insMaxTime();
    void correctionTabs_data();
    void correctionTabs();
    void correctionWidgets_data();
    void correctionWidgets();

    void sensorRanges_data();
    void sensorRanges();
    void magVariant_data();
    void magVariant();
    void lowPass_data();
    void lowPass();
    void gyroBandwidth_data();
    void gyroBandwidth();
    void sensorsAvailability_data();
    void sensorsAvailability();

    void initClbType_data();
    void initClbType();
    void autoClb();
    void magClbAvailability_data();
    void magClbAvailability();
};

namespace {

// Used for the rows called "other byte". It must not become the code of a real program type, or
// those rows would stop testing the default branch.
constexpr quint8 kUnknownType = 0xFF;

// Plays the removals on a list as QTabWidget::removeTab does.
QStringList afterRemovals(QStringList tabs, const QList<int> &removals)
{
    // Indexes shift after each removal, so the order of the list matters: from seven tabs, 3 then
    // 0 drops the fourth and the first, while 0 then 3 drops the first and the fifth. An index out
    // of range is ignored.
    for (int index : removals)
        if (index >= 0 && index < tabs.size())
            tabs.removeAt(index);
    return tabs;
}

// The visibility the rules give a widget: 1 shown, 0 hidden, -1 left as it is.
template <typename List> int visibilityOf(const List &rules, const QString &widget)
{
    // A name that matches no rule stays at -1, so a row has to spell the widget exactly as the
    // rules do.
    int state = -1;
    for (const WidgetShown &w : rules)
        if (widget == QLatin1String(w.name))
            state = w.visible ? 1 : 0; // a later rule wins, as it would on the widget
    return state;
}

// Positions matter here because the removal indexes count from them: "Settings" is 3 in this list
// and 5 in the sensors list. Keep the order as the dialog creates its tabs.
const QStringList kCorrectionTabs{"Horizon correction", "Azimuth correction", "Kalman filter", "Settings",
                                  "Estimator",          "Heave calculation",  "IMU tilt algorithm"};
const QStringList kSensorsTabs{"Gyros", "Accelerometers", "Magnetometers", "Thermo compensation", "Thermo sensors",
                               "Settings"};
// Except for "No", which stores 255, an item's position is its code: "50 Hz" is at position 3 and
// stores 3.
const QStringList kBandwidthItems{"No", "10 Hz", "25 Hz", "50 Hz", "75 Hz", "100 Hz", "200 Hz"};

} // namespace

// --- correction options ----------------------------------------------------------------------

void TstSensorOptionRules::headingSource_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // the code the text stores
    QTest::newRow("magnetometers") << 0 << "Magnetometers" << 0;
    QTest::newRow("ahrs") << 1 << "AHRS" << 1;
    QTest::newRow("gnss track") << 2 << "GNSS track" << 2;
    QTest::newRow("dual gnss") << 3 << "Dual GNSS" << 3;
    QTest::newRow("combined") << 4 << "Combined" << 4;
    QTest::newRow("inertial") << 5 << "Inertial" << 5;
    // Codes past 5 show the first source, and the text then stores 0. Opening and saving therefore
    // replaces a 6 or a 255.
    QTest::newRow("unknown code reads magnetometers") << 6 << "Magnetometers" << 0;
    QTest::newRow("top byte") << 255 << "Magnetometers" << 0;
}

void TstSensorOptionRules::headingSource()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, stored);
    QCOMPARE(CorrectionRules::headingSourceText(code), text);
    QCOMPARE(int(CorrectionRules::headingSourceCode(text)), stored);
    // An unknown text stores 0 whatever the row, which is the same choice an unknown code loads
    // as.
    QCOMPARE(int(CorrectionRules::headingSourceCode(QStringLiteral("Compass"))), 0);
}

void TstSensorOptionRules::headingSourceLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("list");
    const QStringList all{"Magnetometers", "AHRS", "GNSS track", "Dual GNSS", "Combined", "Inertial"};
    // Leaving out a source shifts the ones after it: "Combined" is at position 3 here but keeps
    // code 4. For Tessary "Dual GNSS" is at position 2 with code 3. The text, not the position,
    // must be converted.
    QTest::newRow("Brevant") << int(ptBrevant)
                             << QStringList{"Magnetometers", "AHRS", "GNSS track", "Combined", "Inertial"};
    QTest::newRow("Tessary") << int(ptTessary) << QStringList{"Magnetometers", "GNSS track", "Dual GNSS"};
    QTest::newRow("TELV") << int(ptTELV) << all;
    QTest::newRow("INS") << int(ptINS) << all;
    QTest::newRow("other byte") << int(kUnknownType) << all;
}

void TstSensorOptionRules::headingSourceLists()
{
    QFETCH(int, type);
    QFETCH(QStringList, list);
    QCOMPARE(CorrectionRules::headingSourceList(quint8(type)), list);
}

void TstSensorOptionRules::correctionRadios_data()
{
    QTest::addColumn<int>("corA");
    QTest::addColumn<int>("corH");
    QTest::addColumn<int>("estimator");
    QTest::addColumn<int>("buttonA");
    QTest::addColumn<int>("buttonH");
    QTest::addColumn<int>("estimatorState");
    QTest::addColumn<int>("storedA");
    QTest::addColumn<int>("storedH");
    QTest::newRow("proportional, estimator off") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("OFK and PI, estimator on") << 4 << 3 << 1 << 4 << 3 << 1 << 4 << 3;
    // Code 5 is the constant type and the estimator in one. It checks button 1, turns the
    // estimator on even though its own flag is 0, and is stored back as 1.
    QTest::newRow("CE horizon: constant with the estimator") << 2 << 5 << 0 << 2 << 1 << 1 << 2 << 1;
    QTest::newRow("CE azimuth: constant with the estimator") << 5 << 1 << 0 << 1 << 1 << 1 << 1 << 1;
    // The codes are passed as int, so 600 arrives unchanged. Each value without a meaning gives
    // -1, no button and no known estimator state, and a missing button stores 0.
    QTest::newRow("unknown codes check nothing, store 0") << 9 << 600 << 7 << -1 << -1 << -1 << 0 << 0;
}

void TstSensorOptionRules::correctionRadios()
{
    QFETCH(int, corA);
    QFETCH(int, corH);
    QFETCH(int, estimator);
    QFETCH(int, buttonA);
    QFETCH(int, buttonH);
    QFETCH(int, estimatorState);
    QFETCH(int, storedA);
    QFETCH(int, storedH);
    QCOMPARE(CorrectionRules::correctionTypeButton(corA), buttonA);
    QCOMPARE(CorrectionRules::correctionTypeButton(corH), buttonH);
    QCOMPARE(CorrectionRules::estimatorState(corA, corH, estimator), estimatorState);
    // The stored code is computed from the button and not from the loaded code, which is how 5
    // turns into 1 after a load and a save.
    QCOMPARE(int(CorrectionRules::correctionTypeCode(buttonA)), storedA);
    QCOMPARE(int(CorrectionRules::correctionTypeCode(buttonH)), storedH);
}

void TstSensorOptionRules::insMaxTime_data()
{
    QTest::addColumn<int>("newField");
    QTest::addColumn<int>("oldField");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("oldStored");
    // A new field of 0 counts as not set, so the old byte of 120 is shown. On storing, 300 does
    // not fit the old byte and becomes 255.
    QTest::newRow("old byte when the new field is 0") << 0 << 120 << 120 << 300 << 255;
    QTest::newRow("new field first") << 900 << 120 << 900 << 255 << 255;
    // 254 passes unchanged, and together with the 255 of the row above it marks the edge of the
    // limit.
    QTest::newRow("below a byte") << 60 << 0 << 60 << 254 << 254;
    QTest::newRow("zero") << 0 << 0 << 0 << 0 << 0;
}

void TstSensorOptionRules::insMaxTime()
{
    QFETCH(int, newField);
    QFETCH(int, oldField);
    QFETCH(int, shown);
    QFETCH(int, entered);
    QFETCH(int, oldStored);
    QCOMPARE(CorrectionRules::insMaxTimeShown(newField, oldField), shown);
    // The old field is limited and not cast: a plain narrowing of 300 would leave 44 in the byte.
    QCOMPARE(int(CorrectionRules::insMaxTimeOldField(entered)), oldStored);
}

void TstSensorOptionRules::correctionTabs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("tabsLeft");
    QTest::addColumn<int>("page");     // settings page loaded and stored
    QTest::addColumn<int>("keptPage"); // -1: all three pages stay
    const QStringList settings{"Settings"};
    const QStringList settingsHeave{"Settings", "Heave calculation"};
    QTest::newRow("TELV") << int(ptTELV) << kCorrectionTabs << 0 << -1;
    // The IMU edition loses "Settings" as well and keeps only the last tab, so it is a case of its
    // own and not a variant of the other editions.
    QTest::newRow("IMU") << int(ptIMU) << QStringList{"IMU tilt algorithm"} << 0 << -1;
    QTest::newRow("INS") << int(ptINS) << settings << 0 << -1;
    QTest::newRow("Brevant") << int(ptBrevant) << settings << 0 << -1;
    QTest::newRow("Tessary") << int(ptTessary) << settings << 1 << 1;
    // When a single settings page stays, it is also the page that gets loaded: 2 here and 1 for
    // Tessary. Where all three stay, page 0 is loaded.
    QTest::newRow("Solvane") << int(ptSolvane) << settings << 2 << 2;
    QTest::newRow("WS") << int(ptWS) << settingsHeave << 2 << 2;
    QTest::newRow("MRU") << int(ptMRU) << settingsHeave << 2 << 2;
    QTest::newRow("Pelmar") << int(ptPelmar) << settingsHeave << 0 << -1;
    QTest::newRow("Ondrel") << int(ptOndrel) << settingsHeave << 0 << -1;
    QTest::newRow("other byte") << int(kUnknownType) << settingsHeave << 0 << -1;
    // Zero and 0xFF end in the same default: "Settings" and "Heave calculation" stay, with all
    // settings pages.
    QTest::newRow("zero") << 0 << settingsHeave << 0 << -1;
}

void TstSensorOptionRules::correctionTabs()
{
    QFETCH(int, type);
    QFETCH(QStringList, tabsLeft);
    QFETCH(int, page);
    QFETCH(int, keptPage);
    // The names that remain are compared, not the indexes. The rules may list their removals in
    // another order as long as the same tabs are left.
    QCOMPARE(afterRemovals(kCorrectionTabs, CorrectionRules::removedTabs(quint8(type))), tabsLeft);
    QCOMPARE(CorrectionRules::settingsPage(quint8(type)), page);
    QCOMPARE(CorrectionRules::keptSettingsPage(quint8(type)), keptPage);
}

void TstSensorOptionRules::correctionWidgets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("visible"); // -1: the rules leave it alone
    // TELV has no rule for this widget, which differs from a rule that shows it: the widget keeps
    // the state the form gave it.
    QTest::newRow("TELV keeps everything") << int(ptTELV) << "MultiTypeTitle" << -1;
    QTest::newRow("INS hides the multi type") << int(ptINS) << "MultiTypeTitle" << 0;
    QTest::newRow("INS: maximum INS time") << int(ptINS) << "T_Ins_Max_SB" << 1;
    QTest::newRow("INS: freeze orientation") << int(ptINS) << "freezeOrientation_ChB" << 1;
    // Brevant and INS keep the same tabs and pages but differ in this widget, so the two cannot
    // share one list of visibilities.
    QTest::newRow("Brevant: no freeze orientation") << int(ptBrevant) << "freezeOrientation_ChB" << 0;
    QTest::newRow("Brevant: ZUPT") << int(ptBrevant) << "ZuptOptions_GB" << 1;
    QTest::newRow("INS: no time stamp correction") << int(ptINS) << "timeStampCorr_DSB" << 0;
    QTest::newRow("Pelmar: no ZUPT") << int(ptPelmar) << "ZuptOptions_GB" << 0;
    QTest::newRow("Ondrel: heading correction") << int(ptOndrel) << "headingCorrection_GB" << 1;
    QTest::newRow("other: no heading correction") << int(kUnknownType) << "headingCorrection_GB" << 0;
    QTest::newRow("other: time stamp correction") << int(kUnknownType) << "timeStampCorr_DSB" << 1;
    QTest::newRow("other: no time stamp group") << int(kUnknownType) << "timeStampOptions_GB" << 0;
    // Tessary keeps settings page 1 only, so the rules leave the widgets of the main page alone
    // instead of hiding them.
    QTest::newRow("Tessary: page main untouched") << int(ptTessary) << "MultiTypeTitle" << -1;
    QTest::newRow("WS: reset period") << int(ptWS) << "WS_reset_period_SB" << 1;
    QTest::newRow("WS: no Hs check box") << int(ptWS) << "calcHsWave_ChB" << 0;
    QTest::newRow("MRU: no reset period") << int(ptMRU) << "WS_reset_period_LB" << 0;
    QTest::newRow("MRU: Hs check box") << int(ptMRU) << "calcHsWave_ChB" << 1;
    QTest::newRow("Pelmar: reset period") << int(ptPelmar) << "WS_reset_period_SB" << 1;
    QTest::newRow("Ondrel: wave sensor mode hidden") << int(ptOndrel) << "waveSensorMode_ChB" << 0;
    QTest::newRow("Ondrel: altitude filter") << int(ptOndrel) << "altitudeLPF_GB" << 1;
    // Solvane loses the whole heave tab, so there is no rule for the widgets on it.
    QTest::newRow("Solvane has no heave tab") << int(ptSolvane) << "waveSensorMode_ChB" << -1;
}

void TstSensorOptionRules::correctionWidgets()
{
    QFETCH(int, type);
    QFETCH(QString, widget);
    QFETCH(int, visible);
    // The row's -1 is compared as strictly as 0 and 1, so a rule added for a widget that was left
    // alone makes its row fail.
    QCOMPARE(visibilityOf(CorrectionRules::widgetVisibility(quint8(type)), widget), visible);
}

// --- sensors options -------------------------------------------------------------------------

void TstSensorOptionRules::sensorRanges_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("gyro");
    QTest::addColumn<int>("accel");
    QTest::addColumn<int>("storedBack");
    // Code 0 is the last item of each list: 9 and 6, so 0x96.
    QTest::newRow("zero: largest ranges") << 0x00 << 8 << 5 << 0x96;
    // The high half of the byte is the gyro code and the low half the accelerometer code, both
    // counted from 1. 0x11 gives index 0 in both lists, and the indexes 8 and 5 give 0x96.
    QTest::newRow("gyro 0062, accel 2G") << 0x11 << 0 << 0 << 0x11;
    QTest::newRow("largest by their codes") << 0x96 << 8 << 5 << 0x96;
    // Gyro code 10 becomes index 9, past the nine items, and is stored as 0. The accelerometer
    // half keeps its 3, so 0xA3 becomes 0x03: the halves fall back independently.
    QTest::newRow("gyro code 10 has no item") << 0xA3 << 9 << 2 << 0x03;
    QTest::newRow("accel code 7 has no item") << 0x27 << 1 << 6 << 0x20;
    // Both halves give index 14 and store 0x00, which the next load shows as the largest ranges.
    QTest::newRow("both past their lists") << 0xFF << 14 << 14 << 0x00;
}

void TstSensorOptionRules::sensorRanges()
{
    QFETCH(int, stored);
    QFETCH(int, gyro);
    QFETCH(int, accel);
    QFETCH(int, storedBack);
    QCOMPARE(SensorsRules::gyroRangeIndex(quint8(stored)), gyro);
    QCOMPARE(SensorsRules::accelRangeIndex(quint8(stored)), accel);
    QCOMPARE(int(SensorsRules::sensorsSetCode(gyro, accel)), storedBack);
    // An index of -1, a box with no selection, stores 0 in its half just as an index past the list
    // does.
    QCOMPARE(int(SensorsRules::sensorsSetCode(-1, -1)), 0);
}

void TstSensorOptionRules::magVariant_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedBack"); // of the item the box shows (item 0 for no text)
    QTest::newRow("IMU internal") << 0 << "IMU internal" << 0;
    QTest::newRow("Drelka") << 1 << "Drelka" << 1;
    QTest::newRow("Absent") << 2 << "Absent" << 2;
    // The codes skip 3, so position and code part here: the fourth text sits at position 3 and
    // stores 4.
    QTest::newRow("Brask10 at position 3") << 4 << "Brask10" << 4;
    QTest::newRow("3 has no text") << 3 << "" << 0;
    QTest::newRow("200 has no text") << 200 << "" << 0;
}

void TstSensorOptionRules::magVariant()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, storedBack);
    const QStringList list = SensorsRules::magVariantList();
    QCOMPARE(list, (QStringList{"IMU internal", "Drelka", "Absent", "Brask10"}));
    QCOMPARE(SensorsRules::magVariantText(code), text);
    // indexOf gives -1 for a code without a text, and qMax turns that into the first item. Codes 3
    // and 200 are thus stored back as 0.
    const int shown = qMax(0, list.indexOf(text));
    QCOMPARE(int(SensorsRules::magVariantCode(list.at(shown))), storedBack);
    // An unset text stores 2, the code of "Absent". This fallback differs from the box's own,
    // which is item 0 with code 0.
    QCOMPARE(int(SensorsRules::magVariantCode(QString())), 2);
}

void TstSensorOptionRules::lowPass_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("16 Hz") << 0 << "16 Hz" << 0;
    QTest::newRow("262 Hz") << 4 << "262 Hz" << 4;
    // Codes 0 to 4 are the filters and anything above is off. Off is stored as 255, so a loaded 5
    // or 200 changes on saving.
    QTest::newRow("5 is off") << 5 << "Disabled" << 255;
    QTest::newRow("200 is off") << 200 << "Disabled" << 255;
    QTest::newRow("255 is off") << 255 << "Disabled" << 255;
}

void TstSensorOptionRules::lowPass()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, storedBack);
    QCOMPARE(SensorsRules::lowPassText(code), text);
    QCOMPARE(int(SensorsRules::lowPassCode(text)), storedBack);
    // "Disabled" comes first, which puts each filter one place after its code: "16 Hz" has code 0
    // but position 1.
    QCOMPARE(SensorsRules::lowPassList(),
             (QStringList{"Disabled", "16 Hz", "33 Hz", "66 Hz", "131 Hz", "262 Hz"}));
    // Each step of the rate code admits one more filter: up to 33 Hz for 0, 66 Hz for 1 and 131 Hz
    // for 2. A code of 9 gets the whole list.
    QCOMPARE(SensorsRules::lowPassListForRate(0), (QStringList{"Disabled", "16 Hz", "33 Hz"}));
    QCOMPARE(SensorsRules::lowPassListForRate(1).last(), QStringLiteral("66 Hz"));
    QCOMPARE(SensorsRules::lowPassListForRate(2).last(), QStringLiteral("131 Hz"));
    QCOMPARE(SensorsRules::lowPassListForRate(9).last(), QStringLiteral("262 Hz"));
}

void TstSensorOptionRules::gyroBandwidth_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("storedBack");
    // A stored 0 reads as 50 Hz, at position 3, and is saved as 3. The "No" choice is 255, so 0
    // must not be taken for off.
    QTest::newRow("0 is 50 Hz") << 0 << kBandwidthItems << 3 << 3;
    QTest::newRow("255 is No") << 255 << kBandwidthItems << 0 << 255;
    QTest::newRow("an index") << 6 << kBandwidthItems << 6 << 6;
    QTest::newRow("9 past the list: No") << 9 << kBandwidthItems << 0 << 255;
    // Without a "50 Hz" item there is nothing for code 0 to select, and the index passed as the
    // current one, 1, is returned.
    QTest::newRow("no 50 Hz item keeps the current") << 0 << QStringList{"No", "10 Hz"} << 1 << 1;
}

void TstSensorOptionRules::gyroBandwidth()
{
    QFETCH(int, code);
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(int, storedBack);
    // The last argument plays the box's current index. Only the row without a "50 Hz" item expects
    // it back.
    const int shown = SensorsRules::gyroBandwidthIndex(quint8(code), items, 1);
    QCOMPARE(shown, index);
    // Both text and index are needed: "No" stores 255 whatever its place, and the other items
    // store their index. value() gives an empty text for an index outside the list, where at()
    // would assert.
    QCOMPARE(int(SensorsRules::gyroBandwidthCode(items.value(shown), shown)), storedBack);
}

void TstSensorOptionRules::sensorsAvailability_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QStringList>("tabsLeft");
    QTest::addColumn<bool>("rangesEditable");
    QTest::addColumn<int>("lowPass");   // LPF_GB: 1 shown, 0 hidden, -1 left alone
    QTest::addColumn<int>("bandwidth"); // bandWidthBox
    QTest::addColumn<int>("telvGroups"); // IMU_Type_GB and its like
    // The algorithm decides which filter group goes: algorithm 1 hides the low-pass group and
    // leaves the bandwidth box alone, while algorithm 5 in the next row does the reverse.
    QTest::newRow("TELV, INS algorithm") << int(ptTELV) << 1 << kSensorsTabs << true << 0 << -1 << 1;
    QTest::newRow("TELV, IMU algorithm") << int(ptTELV) << 5 << kSensorsTabs << true << -1 << 0 << 1;
    QTest::newRow("IMU, IMU algorithm") << int(ptIMU) << 5 << QStringList{"Settings"} << false << -1 << 0 << 0;
    // The algorithm has the same effect for the IMU edition as for TELV. Only the tabs, the ranges
    // and the TELV groups differ.
    QTest::newRow("IMU, other algorithm") << int(ptIMU) << 0 << QStringList{"Settings"} << false << 0 << -1 << 0;
    // MRU hides both filter groups even with algorithm 5, which would leave the low-pass group
    // alone for TELV and IMU.
    QTest::newRow("MRU") << int(ptMRU) << 5 << QStringList{"Settings"} << false << 0 << 0 << 0;
    QTest::newRow("other byte") << int(kUnknownType) << 1 << QStringList{"Settings"} << false << 0 << 0 << 0;
}

void TstSensorOptionRules::sensorsAvailability()
{
    QFETCH(int, type);
    QFETCH(int, algorithm);
    QFETCH(QStringList, tabsLeft);
    QFETCH(bool, rangesEditable);
    QFETCH(int, lowPass);
    QFETCH(int, bandwidth);
    QFETCH(int, telvGroups);
    const SensorsRules::Availability a = SensorsRules::availability(quint8(type), quint8(algorithm));
    QCOMPARE(afterRemovals(kSensorsTabs, a.removedTabs), tabsLeft);
    // The rules return the disabled widgets as a list of names. The gyro range box stands for the
    // editable ranges, and a name missing from the list means enabled.
    bool gyroDisabled = false;
    for (const char *name : a.disabled)
        gyroDisabled |= QLatin1String(name) == QLatin1String("gyroSensorSet");
    QCOMPARE(!gyroDisabled, rangesEditable);
    // The packed settings grid goes with locked ranges, so this one column checks both results.
    QCOMPARE(a.packSettingsGrid, !rangesEditable);
    QCOMPARE(visibilityOf(a.shown, "LPF_GB"), lowPass);
    QCOMPARE(visibilityOf(a.shown, "bandWidthBox"), bandwidth);
    // These five widgets share one expected state. The loop makes a rule that forgets one of them
    // fail for each program type in the rows.
    for (const char *name : {"IMU_Type_GB", "pcbType_GB", "sensorVariantBox", "rotatedSensors_GB", "VinpThresholds"})
        QCOMPARE(visibilityOf(a.shown, name), telvGroups);
}

// --- magnetometer calibration options ------------------------------------------------------

void TstSensorOptionRules::initClbType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    // The sizes show what each edition adds: three common choices, a fourth such as "Previous Auto
    // Clb" for INS, and five for TELV, which also offers "Zone Clb".
    QTest::addColumn<int>("listSize");
    QTest::addColumn<QString>("shown"); // the item the box selects
    QTest::addColumn<int>("storedBack");
    QTest::newRow("INS, previous auto") << int(ptINS) << 4 << 4 << "Previous Auto Clb" << 4;
    // Code 4 has a text, but this edition's list does not contain it. The box falls to its first
    // item and saving replaces the 4 with 0.
    QTest::newRow("Solvane, previous auto is not offered") << int(ptSolvane) << 4 << 3 << "Last TELV Clb" << 0;
    QTest::newRow("TELV, zone") << int(ptTELV) << 3 << 5 << "Zone Clb" << 3;
    QTest::newRow("Brevant, zone is TELV's") << int(ptBrevant) << 3 << 4 << "Last TELV Clb" << 0;
    QTest::newRow("Ondrel, factory") << int(ptOndrel) << 1 << 4 << "Factory Clb" << 1;
    QTest::newRow("IMU, 2D/2T") << int(ptIMU) << 2 << 3 << "2D/2T, 3D, VG3D, 2D Clb" << 2;
    QTest::newRow("unknown code") << int(ptTELV) << 77 << 5 << "Last TELV Clb" << 0;
}

void TstSensorOptionRules::initClbType()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, listSize);
    QFETCH(QString, shown);
    QFETCH(int, storedBack);
    const QStringList list = MagClbRules::initClbTypeList(quint8(type));
    QCOMPARE(list.size(), listSize);
    // The text is looked up in the edition's own list, so an unknown code and a known one that is
    // not offered take the same way: -1 from indexOf, then item 0.
    const int at = qMax(0, list.indexOf(MagClbRules::initClbTypeText(code)));
    QCOMPARE(list.at(at), shown);
    QCOMPARE(int(MagClbRules::initClbTypeCode(list.at(at))), storedBack);
}

void TstSensorOptionRules::autoClb()
{
    QCOMPARE(MagClbRules::autoClbList(), (QStringList{"Disabled", "2D", "3D"}));
    QCOMPARE(MagClbRules::autoClbText(2), QStringLiteral("3D"));
    // 3 is the first code past the list and reads as "Disabled". In the other direction the
    // unknown "4D" stores 0, the matching code.
    QCOMPARE(MagClbRules::autoClbText(3), QStringLiteral("Disabled"));
    QCOMPARE(int(MagClbRules::autoClbCode(QStringLiteral("2D"))), 1);
    QCOMPARE(int(MagClbRules::autoClbCode(QStringLiteral("4D"))), 0);
}

void TstSensorOptionRules::magClbAvailability_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("autoClb");
    // One flag for six widgets, true for TELV alone. The editions with automatic calibration still
    // have them hidden.
    QTest::addColumn<bool>("errorsAndZones");
    QTest::newRow("TELV") << int(ptTELV) << true << true;
    QTest::newRow("INS") << int(ptINS) << true << false;
    QTest::newRow("Brevant") << int(ptBrevant) << true << false;
    QTest::newRow("Ondrel") << int(ptOndrel) << true << false;
    QTest::newRow("IMU") << int(ptIMU) << false << false;
    QTest::newRow("other byte") << int(kUnknownType) << false << false;
}

void TstSensorOptionRules::magClbAvailability()
{
    QFETCH(int, type);
    QFETCH(bool, autoClb);
    QFETCH(bool, errorsAndZones);
    const MagClbRules::Availability a = MagClbRules::availability(quint8(type));
    // The flag is turned into 1 or 0 and never into -1, so the rules have to name the widget for
    // each type in the rows. Leaving it out would fail even where it is meant to be hidden.
    QCOMPARE(visibilityOf(a.shown, "magAutoClb_GB"), int(autoClb));
    QCOMPARE(visibilityOf(a.shown, "autoClb_GB"), int(autoClb));
    for (const char *name : {"measurementErrors_GB", "initialErrors_GB", "stability_GB", "Az_Zone_min", "lblZonePitchMin",
                             "Zone_ctr_lim"})
        QCOMPARE(visibilityOf(a.shown, name), int(errorsAndZones));
    // Only TELV collapses the spacer. It is compared with the type itself, because no column
    // follows this result.
    QCOMPARE(a.collapseAutoClbSpacer, type == ptTELV);
}

// The rules give names, indexes and flags and need no widgets, so a core application is enough to
// run them.
QTEST_GUILESS_MAIN(TstSensorOptionRules)
#include "tst_sensoroptionrules.moc"
