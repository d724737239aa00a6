// The marine and barometric panel: dispatch by format, the value boxes the formats share,
// the navigation rows and the user-defined-data row.

#include "panels/marinepanellayout.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "panels/panelcanvas.h"
#include "params/programtypes.h"

#include <QtCore/QCoreApplication>

namespace {

constexpr int kTitleFont = 14;
constexpr int kValueFont = 16;
constexpr int kMarkFont = 10;
// One less than the height, just as valueBox() ends a box of a given width at x + width - 1.
constexpr int kBoxBottom = MarinePanelLayout::kHintHeight - 1;
// Baselines of the three lines that rows() draws. Code that adds text to one of these lines by
// itself, such as the solution status at y 83, repeats the number and must change with it.
constexpr double kRowY[3] = {43, 63, 83};

// Looks the text up at run time in the context RunTelvData. QT_TRANSLATE_NOOP only marks a literal
// for extraction and leaves it unchanged, so the marks have to name this same context for the
// lookup to find their entries.
QString tr(const char *text)
{
    return QCoreApplication::translate("RunTelvData", text);
}

// A number as "%1" filled by arg(value, width, 'f', decimals), blanks before it.
QString num(double v, int width, int decimals)
{
    // The width is a minimum: 1.5 with width 6 and 2 decimals becomes "1.50" with two blanks
    // before it, while a longer number is not cut. Width 0 adds no blanks. The result is never a
    // null string, so rows() and valueBox() draw it.
    return QStringLiteral("%1").arg(v, width, 'f', decimals, QLatin1Char(' '));
}

bool oneOf(int format, std::initializer_list<int> formats)
{
    for (int f : formats)
        if (f == format)
            return true;
    return false;
}

using Row = MarinePanelLayout::Row;

// Keeps the fixed order north, east, up, which rows() then puts on its three baselines. Callers
// pass the unit's width and decimals, for example 9 and 2 for offsets in metres.
QVector<Row> northEastUp(double north, double east, double up, int width, int decimals)
{
    return {{tr(QT_TRANSLATE_NOOP("RunTelvData", "North")), num(north, width, decimals)},
            {tr(QT_TRANSLATE_NOOP("RunTelvData", "East")), num(east, width, decimals)},
            {tr(QT_TRANSLATE_NOOP("RunTelvData", "Up")), num(up, width, decimals)}};
}

// Formats that share navigationRow(). drawFormat() searches this list before its switch and
// returns on a match, so a case for one of them in the switch would not be reached.
const int kNavigationFormats[] = {odfTelvSensorsOutput,     odfTelvFullOutput,        odfTelvOPVTOutput,
                                  odfTelvQPVTOutput,        odfTelvOPVT2AOutput,      odfTelvOPVT2AHROutput,
                                  odfTelvOPVT2AWOutput,     odfTelvOPVTHSSOutput,     odfTelvOPVTADOutput,
                                  odfTelvOPVTHSSHROutput,   odfTelvOPVTShortOutput,   odfTelvOPVTRawIMUOutput,
                                  odfTelvOPVTGNSSextOutput, odfTelvOPVTGNSSext2Output};

} // namespace

MarinePanelLayout::MarinePanelLayout(PanelCanvas &canvas, const MarinePanelInputs &inputs, const P_Data &record)
    : m_canvas(canvas), m_in(inputs), m_d(record)
{
}

void MarinePanelLayout::draw(PanelCanvas &canvas, const MarinePanelInputs &inputs, const PDataView &view)
{
    // Comes before the format check, so the canvas is begun with the background even when the
    // format has no layout and nothing more is drawn.
    canvas.begin(kWidth, kHeight, inputs.background);
    if (!hasLayout(inputs.format))
        return;
    canvas.setColour(PanelColour::Yellow);
    // The object takes just the record. The whole view goes along to drawFormat() because the
    // user-defined-data row also needs the content flags.
    MarinePanelLayout(canvas, inputs, view.output).drawFormat(view);
}

bool MarinePanelLayout::hasLayout(int format)
{
    // A format accepted here also needs a case in drawFormat() or a place in kNavigationFormats;
    // without either, the panel shows the background alone.
    return odfHasMarineLayout(format);
}

// Modes 0 and 1 name an altitude, 2 and above name a heave, so a byte of 255 gives "Heave" as
// well. The short form is for narrow label columns and changes only the altitude text.
QString MarinePanelLayout::verticalPositionLabel(quint8 kind, bool shortForm)
{
    if (kind >= 2)
        return tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave"));
    return shortForm ? tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt.")) : tr(QT_TRANSLATE_NOOP("RunTelvData", "Altitude"));
}

// Gives the same text as verticalPositionLabel(). Its callers use it where the kind comes from the
// record's sentenceB instead of the parameters.
QString MarinePanelLayout::verticalPositionTitle(quint8 kind, bool shortForm)
{
    return verticalPositionLabel(kind, shortForm);
}

// Picks the boxes in two steps: the navigation formats first, then a switch for the others. One
// Cursor passes through the value boxes of a repaint: they read its title height, first line and
// line step, and write back the label, value and last line positions. The x of each box is a fixed
// number given here, not derived from the cursor, so moving or widening one box does not shift its
// neighbours.
void MarinePanelLayout::drawFormat(const PDataView &view)
{
    Cursor c;
    const int f = m_in.format;
    for (int nav : kNavigationFormats) {
        if (nav != f)
            continue;
        // The raw IMU format leaves out the fifth box, and the branches below give it no box at
        // 777 either, so its row ends with the GNSS data box.
        navigationRow(f != odfTelvOPVTRawIMUOutput);
        if (f == odfTelvOPVTHSSOutput || f == odfTelvOPVTHSSHROutput)
            drawSurgeSwayBox(777, c);
        else if (f != odfTelvOPVTRawIMUOutput)
            drawBaroBox(c);
        return;
    }
    switch (f) {
    case odfTelvMinOutput:
        shortNavigationRow();
        break;
    case odfNAV_440:
        nav440Row();
        break;
    case odfTelvNmea:
    case odfINSSensorsNmea:
    case odfCobhamUAV_200_Satcom:
        positionPair();
        break;
    case odfPelmar_Data:
        pelmarRow();
        // The two boxes meet the right end of the row: 596 + 169 - 1 = 764 for the first and 768 +
        // 209 - 1 = 976 for the second.
        drawVerticalMotionBox(596, c);
        drawWaveParametersBox(768, c);
        break;
    case odfUDD:
        userDefinedDataRow(view);
        break;
    case odfTessary_MinOutput:
    case odfTessary_Nmea: {
        // The minimal format takes the height mode from the parameters, the NMEA one from the low
        // byte of sentenceB: 0x0102 gives 2, which is labelled as heave.
        const quint8 kind = f == odfTessary_MinOutput ? m_in.hBarMode : quint8(m_d.sentenceB & 0xFF);
        const QString text =
            f == odfTessary_MinOutput ? verticalPositionLabel(kind, false) : verticalPositionTitle(kind, false);
        frame(792, 976);
        singleValueBox(text + QStringLiteral(" (m)"), 842, num(m_d.heightOrHeave, 0, m_in.hBarModeDecimals), 867);
        break;
    }
    case odfTSS1:
    case odfTSS1_HEHDT:
        tss1Boxes();
        break;
    case odfSeatexCombined:
    case odfSeatex014:
    case odfSeatex010:
        frame(792, 976);
        singleValueBox(tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave (m)")), 842, num(m_d.heave, 0, 5), 860);
        break;
    case odfSimrad_EM3000_Data:
        frame(792, 976);
        // Nothing converts the unit here: the record's heave is printed as it is, rounded to a
        // whole number, under a title in centimetres.
        singleValueBox(tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave (cm)")), 842, num(m_d.heave, 0, 0), 880);
        break;
    case odf_MRU_Normal_Data:
        mruNormalBox();
        break;
    case odfTessary_FullOutput:
    case odfTessary_CalibrOutput:
    case odfTessary_QuaternionOutput:
    case odfTessary_CalibrHROutput:
    case odfSolvane_MRU_CalibrHRData:
        // Ends at 427 + 190 - 1 = 616. The velocity box then covers 620 to 773 and the baro box
        // 777 to 976, which leaves three free units between neighbours.
        drawSurgeSwayBox(427, c);
        drawSurgeSwayVelocityBox(620, c);
        drawBaroBox(c);
        break;
    case odfIMURawData:
    case odfIMUClbData:
    case odfIMUNmeaData:
        drawBaroBox(c);
        break;
    case odfPSMCC:
        drawSurgeSwayBox(630, c);
        drawSurgeSwayVelocityBox(823, c);
        break;
    case odfWS_Data:
        drawVerticalMotionBox(596, c);
        drawWaveParametersBox(768, c);
        break;
    case odf_MRU_Normal_10_Data:
    case odf_MRU_Normal_0E_Data:
        // These two formats share the velocity box at 789 with the 37 format below, which shows it
        // without the position box.
        drawPosMonBox(596, c);
        drawVelMonBox(789, c);
        break;
    case odf_MRU_Normal_37_Data:
        drawVelMonBox(789, c);
        break;
    case odfABB_SmartWinchDriveOutput:
        // Five boxes share the row, at 41, 234, 427, 620 and 777. Each starts four units after the
        // right edge of the one before: the first ends at 41 + 190 - 1 = 230, the second starts at
        // 234.
        drawMonitoringPointBox(41, c);
        drawExceptionCodeBox(234, c);
        drawLinearMotionBox(427, c);
        drawVelocityBox(620, c);
        drawBaroBox(c);
        break;
    default:
        break;
    }
}

// ---- drawing steps ------------------------------------------------------------------------

void MarinePanelLayout::frame(int x1, int x2)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(x1, 0, x2, kBoxBottom);
}

// Leaves yellow and the title font set on the canvas; tss1Boxes() depends on this when it draws
// its labels directly afterwards.
void MarinePanelLayout::title(const QString &text, double x, double y)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.setFont(kTitleFont);
    m_canvas.text(x, y, text);
}

// Labels in yellow on the three baselines, then the values in white; the constellation marks
// of a GNSS box go between its values, on the second line.
void MarinePanelLayout::rows(double labelX, double valueX, const QVector<Row> &rows, bool withMarks)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.setFont(kTitleFont);
    // Rows after the third are dropped, since there are three baselines. A null label is skipped,
    // so a default Row works as a blank line that keeps the rows after it in place.
    for (int i = 0; i < rows.size() && i < 3; ++i)
        if (!rows[i].label.isNull())
            m_canvas.text(labelX, kRowY[i], rows[i].label);
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    // Runs to 3 and not to rows.size(), because the marks belong on the second line even when the
    // list has one row, as in a GNSS box without the extended status. The size is therefore
    // checked before a value is read.
    for (int i = 0; i < 3; ++i) {
        if (withMarks && i == 1) {
            marks(labelX, kRowY[1]);
            // marks() leaves its smaller font set; without this the values from the second line on
            // would be drawn with it.
            m_canvas.setFont(kValueFont);
        }
        if (i < rows.size() && !rows[i].value.isNull())
            m_canvas.text(valueX, kRowY[i], rows[i].value);
    }
}

void MarinePanelLayout::marks(double x, double y)
{
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kMarkFont);
    const quint8 gpsGlo = m_d.gnssGpsGlo;
    const quint8 galBei = m_d.gnssGalBei;
    // A name shows when at least one bit of its mask is set: gpsGlo 0x11 shows both GPS and GLO,
    // 0x08 shows neither. The offsets from x are fixed, so an absent name leaves a gap and the
    // others stay where they are.
    if (gpsGlo & 0x07)
        m_canvas.text(x, y, QStringLiteral("GPS"));
    if (gpsGlo & 0x30)
        m_canvas.text(x + 33, y, QStringLiteral("GLO"));
    if (galBei & 0x01)
        m_canvas.text(x + 63, y, QStringLiteral("Gal"));
    if (galBei & 0x30)
        m_canvas.text(x + 90, y, QStringLiteral("Bei"));
}

// Draws the title and the value but no frame, which the caller has to draw with its own edges. The
// baselines 40 and 63 differ from those of rows(), as there is just one value.
void MarinePanelLayout::singleValueBox(const QString &text, double titleX, const QString &value, double valueX)
{
    title(text, titleX, 40);
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    m_canvas.text(valueX, 63, value);
}

// The common steps of a value box: frame, title, labels from origin + 5, values from there
// plus the box's value offset; the cursors are left where the box's rows put them.
void MarinePanelLayout::valueBox(int x, int width, int titleOffset, int valueOffset, const QString &text,
                                 const QVector<Row> &boxRows, Cursor &c)
{
    frame(x, x + width - 1);
    title(text, x + titleOffset, c.titleY);
    // With the box at 427 and a value offset of 70, labels start at 432 and values at 502: the
    // offset counts from the labels, not from the frame.
    c.labelX = qint16(x + 5);
    c.valueX = qint16(c.labelX + valueOffset);
    // Baseline of the last row. qMax keeps it on the first line for an empty list, where size - 1
    // would put it one step above.
    c.lineY = qint16(c.firstLineY + c.lineStep * qMax(0, int(boxRows.size()) - 1));
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.setFont(kTitleFont);
    // Line positions come from the cursor here, not from kRowY, and there is no limit of three
    // rows, so the caller's list has to fit the height of the box.
    for (int i = 0; i < boxRows.size(); ++i)
        if (!boxRows[i].label.isNull())
            m_canvas.text(c.labelX, c.firstLineY + i * c.lineStep, boxRows[i].label);
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    for (int i = 0; i < boxRows.size(); ++i)
        if (!boxRows[i].value.isNull())
            m_canvas.text(c.valueX, c.firstLineY + i * c.lineStep, boxRows[i].value);
}

// ---- the value boxes ----------------------------------------------------------------------

void MarinePanelLayout::drawLinearMotionBox(int x, Cursor &c)
{
    valueBox(x, 190, 19, 85, tr(QT_TRANSLATE_NOOP("RunTelvData", "Linear motion (m)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave")), num(m_d.heave, 0, 4)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "R. Heave")), num(m_d.remoteHeave, 0, 4)}},
             c);
}

void MarinePanelLayout::drawVelocityBox(int x, Cursor &c)
{
    valueBox(x, 154, 17, 70, tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave")), num(m_d.heaveVelocity, 6, 2)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "R.Heave")), num(m_d.remoteHeaveVelocity, 6, 2)}},
             c);
}

void MarinePanelLayout::drawMonitoringPointBox(int x, Cursor &c)
{
    // The three components are read by index from rotationPoint, in the order X, Y, Z.
    valueBox(x, 190, 13, 70, tr(QT_TRANSLATE_NOOP("RunTelvData", "Monitoring point (m)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "X")), num(m_d.rotationPoint[0], 6, 2)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Y")), num(m_d.rotationPoint[1], 6, 2)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Z")), num(m_d.rotationPoint[2], 6, 2)}},
             c);
}

void MarinePanelLayout::drawExceptionCodeBox(int x, Cursor &c)
{
    // The codes are converted to uint so that they print as plain decimal numbers, without
    // padding.
    valueBox(x, 190, 25, 140, tr(QT_TRANSLATE_NOOP("RunTelvData", "Exception code")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "TCP Target 1")), QStringLiteral("%1").arg(uint(m_d.tcpTarget1), 0, 10)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "TCP Target 2")), QStringLiteral("%1").arg(uint(m_d.tcpTarget2), 0, 10)}},
             c);
}

void MarinePanelLayout::drawVerticalMotionBox(int x, Cursor &c)
{
    // Only the heave follows the decimals derived by the decoder; the two wave heights keep two.
    valueBox(x, 169, 7, 80, tr(QT_TRANSLATE_NOOP("RunTelvData", "Vertical motion (m)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave")), num(m_d.heave, 6, m_in.hssResDecimals)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "H_wave")), num(m_d.hWave, 6, 2)},
              // The wave formats carry the significant wave height in the pressure field.
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Hs")), num(m_d.baroPressure, 6, 2)}},
             c);
}

void MarinePanelLayout::drawWaveParametersBox(int x, Cursor &c)
{
    // The empty first row moves direction and period to the second and third lines, level with
    // H_wave and Hs in the vertical motion box that drawFormat() puts to the left.
    valueBox(x, 209, 25, 130, tr(QT_TRANSLATE_NOOP("RunTelvData", "Wave parameters")),
             {{QString(), QString()},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Direction (deg)")), num(m_d.waveDirection, 6, 2)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Period (s)")), num(m_d.tWave, 6, 2)}},
             c);
}

void MarinePanelLayout::drawPosMonBox(int x, Cursor &c)
{
    // Surge, sway and heave appear here as forward, starboard and down. The signs are not changed,
    // so the down value is the record's heave as it stands.
    valueBox(x, 190, 45, 93, tr(QT_TRANSLATE_NOOP("RunTelvData", "PosMon (m)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Forward")), num(m_d.surge, 0, 3)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Starboard")), num(m_d.sway, 0, 3)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Down")), num(m_d.heave, 0, 3)}},
             c);
}

void MarinePanelLayout::drawVelMonBox(int x, Cursor &c)
{
    // Uses the same axis names and order as drawPosMonBox(). At 789 the box ends at 789 + 188 - 1
    // = 976, the right end of the row.
    valueBox(x, 188, 37, 100, tr(QT_TRANSLATE_NOOP("RunTelvData", "VelMon (m/s)")),
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Forward")), num(m_d.surgeVelocity, 6, 3)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Starboard")), num(m_d.swayVelocity, 6, 3)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Down")), num(m_d.heaveVelocity, 6, 3)}},
             c);
}

namespace {
// Surge and sway rows are only for the program types that show motion at the ship's point.
bool showsSurgeSway(quint8 programType)
{
    return programType != ptINS && programType != ptBrevant && programType != ptTessary;
}
} // namespace

void MarinePanelLayout::drawSurgeSwayBox(int x, Cursor &c)
{
    const int f = m_in.format;
    // Kind 2 makes the first label "Heave" for these three formats whatever the height mode; the
    // others are labelled by the mode in the parameters.
    const quint8 kind = oneOf(f, {odfTelvOPVTHSSOutput, odfTelvOPVTHSSHROutput, odfPSMCC}) ? 2 : m_in.hBarMode;
    // Formats whose record supplies these values; another format would show zeros instead of
    // fields it may not have filled. Those that drawFormat() sends here are all in the list, so a
    // new one must be added in both places.
    const bool carried = oneOf(f, {odfTessary_FullOutput, odfTessary_CalibrOutput, odfTessary_QuaternionOutput,
                                   odfTelvOPVTHSSOutput, odfTelvOPVTHSSHROutput, odfTessary_CalibrHROutput, odfPSMCC,
                                   odfSolvane_MRU_CalibrHRData});
    // Decimals of the first row come from one of three sources: a fixed 2, the heave resolution
    // for the HSS pair, or the height mode for the rest. With a resolution of 3, an HSS heave of
    // 1.2345 keeps three decimals while PSMCC keeps two.
    const int d1 = f == odfPSMCC                                                   ? 2
                   : oneOf(f, {odfTelvOPVTHSSOutput, odfTelvOPVTHSSHROutput}) ? m_in.hssResDecimals
                                                                              : m_in.hBarModeDecimals;
    // Surge and sway have a resolution of their own, so they can show a different number of
    // decimals from the row above them.
    const int d23 = f == odfPSMCC ? 2 : m_in.hssResDecimals3;
    QVector<Row> r{{verticalPositionLabel(kind, false), num(carried ? m_d.heave : 0.0, 0, d1)}};
    // For the other program types the box keeps its full width and has the first row alone.
    if (showsSurgeSway(m_in.programType))
        r << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Surge")), num(carried ? m_d.surge : 0.0, 0, d23)}
          << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Sway")), num(carried ? m_d.sway : 0.0, 0, d23)};
    valueBox(x, 190, 19, 70, tr(QT_TRANSLATE_NOOP("RunTelvData", "Linear motion (m)")), r, c);
}

// Built like drawSurgeSwayBox(), with the velocity fields and a fixed width of 6 and two decimals.
// The HSS pair is absent from its format tests because drawFormat() gives those formats only the
// motion box.
void MarinePanelLayout::drawSurgeSwayVelocityBox(int x, Cursor &c)
{
    const int f = m_in.format;
    const quint8 kind = f == odfPSMCC ? 2 : m_in.hBarMode;
    const bool carried = oneOf(f, {odfTessary_FullOutput, odfTessary_CalibrOutput, odfTessary_QuaternionOutput,
                                   odfTessary_CalibrHROutput, odfPSMCC, odfSolvane_MRU_CalibrHRData});
    QVector<Row> r{{verticalPositionLabel(kind, false), num(carried ? m_d.heaveVelocity : 0.0, 6, 2)}};
    if (showsSurgeSway(m_in.programType))
        r << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Surge")), num(carried ? m_d.surgeVelocity : 0.0, 6, 2)}
          << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Sway")), num(carried ? m_d.swayVelocity : 0.0, 6, 2)};
    valueBox(x, 154, 17, 70, tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), r, c);
}

void MarinePanelLayout::drawBaroBox(Cursor &c)
{
    const int f = m_in.format;
    frame(777, 976);
    // For these two formats the frame is drawn but stays empty, and the cursor is left unchanged.
    if (f == odfSolvane_MRU_CalibrHRData || f == odfTelvOPVTShortOutput)
        return;
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Baro data")), 827, c.titleY);
    // 782 is the frame's left edge plus 5, the margin valueBox() uses, and the values start at 782
    // + 121 = 903. userDefinedDataRow() repeats both numbers for its baro box.
    c.labelX = 782;
    c.valueX = qint16(c.labelX + 121);
    const QString press = tr(QT_TRANSLATE_NOOP("RunTelvData", "Press. (Pa)"));
    const QString temp = tr(QT_TRANSLATE_NOOP("RunTelvData", "Temp. (degC)"));
    QVector<Row> r;
    // These formats show no altitude; the empty first row keeps the pressure on the second line,
    // where the other branch has it. With six significant digits 101325.4 prints as "101325", but
    // 1013254 turns into "1.01325e+06".
    if (oneOf(f, {odfIMURawData, odfIMUClbData, odfIMUNmeaData, odfTelvOPVTGNSSextOutput, odfTelvOPVTGNSSext2Output})) {
        // Six significant digits, as the panel has always shown the pressure of these formats.
        r << Row{} << Row{press, QStringLiteral("%1").arg(m_d.baroPressure, 0, 'g', 6)};
        if (f == odfIMURawData)
            r << Row{temp, num(m_d.baroTemperature, 0, 1)};
    } else {
        r << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt. (m)")), num(m_d.baroHeight, 0, 1)};
        // For a wave format the pressure field holds a wave height, so the line stays blank
        // instead of showing it as pascals. The empty row still counts, which keeps a temperature
        // on the third line.
        r << (m_in.waveFormat ? Row{} : Row{press, num(m_d.baroPressure, 0, 0)});
        if (oneOf(f, {odfTelvSensorsOutput, odfTelvFullOutput, odfTessary_FullOutput}))
            r << Row{temp, num(m_d.baroTemperature, 0, 1)};
    }
    // Both branches add at least two rows, so this needs no guard against an empty list. rows()
    // draws on kRowY and ignores the cursor, so lineY matches the text only while the cursor's
    // first line and step agree with those baselines.
    c.lineY = qint16(c.firstLineY + c.lineStep * (r.size() - 1));
    rows(c.labelX, c.valueX, r);
}

// ---- the rows this panel draws itself -----------------------------------------------------

void MarinePanelLayout::navigationRow(bool fifthBox)
{
    const int f = m_in.format;
    const P_Data &d = m_d;
    // The sensors format fills the position, offset and velocity boxes from the GNSS fields of the
    // record; the other formats use the general ones.
    const bool gnssPosition = f == odfTelvSensorsOutput;
    quint8 kind = m_in.hBarMode;
    int heightDecimals = m_in.hBarModeDecimals;
    // Kind 0 forces the "Alt." label whatever the height mode. The HSS pair shows its heave
    // separately, in the motion box at 777.
    if (f == odfTelvSensorsOutput || f == odfTelvOPVTHSSOutput || f == odfTelvOPVTHSSHROutput)
        kind = 0;
    // Formats named in none of these branches, the short one among them, keep the height mode's
    // decimals set above. A height of 12.3456 shows as 12.35 in the first group and as 12.346 in
    // the second.
    if (f == odfTelvSensorsOutput || f == odfTelvFullOutput || f == odfTelvOPVTHSSOutput || f == odfTelvOPVTHSSHROutput)
        heightDecimals = 2;
    else if (oneOf(f, {odfTelvOPVT2AHROutput, odfTelvOPVTADOutput, odfTelvOPVTRawIMUOutput}))
        heightDecimals = 3;
    else if (f == odfTelvOPVTGNSSextOutput || f == odfTelvOPVTGNSSext2Output)
        heightDecimals = m_in.heightDecimals;

    frame(1, 190);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position abs. (deg,m)")), 7, 20);
    rows(5, 60,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(gnssPosition ? d.gnssLat : d.latitude, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(gnssPosition ? d.gnssLon : d.longitude, 0, 7)},
          {verticalPositionLabel(kind, true), num(gnssPosition ? d.gnssHeight : d.height, 0, heightDecimals)}});

    frame(194, 348);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position rel. (m)")), 206, 20);
    if (gnssPosition)
        rows(199, 249, northEastUp(d.gnssNorthOffset, d.gnssEastOffset, d.gnssUpOffset, 9, 2));
    else
        rows(199, 249, northEastUp(d.northOffset, d.eastOffset, d.upOffset, 9, 2));

    frame(352, 475);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), 358, 20);
    if (gnssPosition)
        rows(357, 407, northEastUp(d.gnssVelNorth, d.gnssVelEast, d.gnssVelUp, 6, 2));
    else if (f == odfTelvOPVTShortOutput)
        // The short format carries no velocities: the box shows zeros, not a stale record.
        rows(357, 407, northEastUp(0.0, 0.0, 0.0, 6, 2));
    else
        rows(357, 407, northEastUp(d.velNorth, d.velEast, d.velUp, 6, 2));

    // The sensors format shows the extended solution status regardless of the switch, the short
    // format not at all, and the others only while extInfo is off.
    const bool extSol = f == odfTelvSensorsOutput || (f != odfTelvOPVTShortOutput && !m_in.extInfo);
    gnssBox(488, 607, 499, 493, 553, 563, true, extSol);

    if (!fifthBox)
        return;
    frame(611, 765);
    // The last box has the same frame and columns in both cases; only this format fills it with
    // GNSS velocities instead of position offsets.
    if (f == odfTelvOPVTGNSSext2Output) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "GNSS vel. (m/s)")), 623, 20);
        rows(615, 670, northEastUp(d.gnssVelNorth, d.gnssVelEast, d.gnssVelUp, 9, 2));
    } else {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "GNSS pos. (m)")), 623, 20);
        rows(615, 670, northEastUp(d.gnssNorthOffset, d.gnssEastOffset, d.gnssUpOffset, 9, 2));
    }
}

// The GNSS data box: frame, title, "#Sat" with tracked/used satellites, the constellation marks
// on the second line and, where shown, the extended solution status.
void MarinePanelLayout::gnssBox(int x1, int x2, double titleX, double labelX, double countX, double extSolX,
                                bool withMarks, bool withExtSol)
{
    // Passing an x2 that is not above x1 leaves the frame out.
    if (x2 > x1)
        frame(x1, x2);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "GNSS data")), titleX, 20);
    // 12 tracked and 9 used satellites give "12/9".
    QVector<Row> r{{tr(QT_TRANSLATE_NOOP("RunTelvData", "#Sat")),
                    QStringLiteral("%1/%2").arg(uint(m_d.gnssSVs)).arg(uint(m_d.gnssSolnSVs))}};
    // The blank row leaves the second line free for the constellation marks and puts the status
    // label on the third. Its value stays null because the number is drawn below at a column of
    // its own, such as 563 beside a count column of 553.
    if (withExtSol)
        r << Row{} << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Ext.sol.")), QString()};
    rows(labelX, countX, r, withMarks);
    // Depends on rows() leaving white and the value font set, so it has to come after it; 83 is
    // the third baseline.
    if (withExtSol)
        m_canvas.text(extSolX, 83, QStringLiteral("%1").arg(uint(m_d.gnssExtSol)));
}

void MarinePanelLayout::shortNavigationRow()
{
    const P_Data &d = m_d;
    // The four frames are those at the start of navigationRow() moved right by 369: 1 to 190
    // becomes 370 to 559, and the GNSS frame 488 to 607 becomes 857 to 976.
    frame(370, 559);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position abs. (deg,m)")), 377, 20);
    rows(374, 429,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(d.latitude, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(d.longitude, 0, 7)},
          {verticalPositionLabel(m_in.hBarMode, true), num(d.height, 0, 2)}});
    frame(563, 717);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position rel. (m)")), 575, 20);
    rows(568, 618, northEastUp(d.northOffset, d.eastOffset, d.upOffset, 9, 2));
    frame(721, 844);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), 727, 20);
    rows(726, 776, northEastUp(d.velNorth, d.velEast, d.velUp, 6, 2));
    // The 0 is the status column, which is not used because the extended status is off; with the
    // marks off too, the box has just the satellite count.
    gnssBox(857, 976, 868, 862, 922, 0, false, false);
}

void MarinePanelLayout::nav440Row()
{
    // Position and offsets come from the GNSS fields, but the velocities from the general ones.
    // The frames are the first three of navigationRow() moved right by 501, so that the last ends
    // at 475 + 501 = 976.
    const P_Data &d = m_d;
    frame(502, 691);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position abs. (deg,m)")), 509, 20);
    rows(506, 561,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(d.gnssLat, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(d.gnssLon, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt.")), num(d.gnssHeight, 0, 2)}});
    frame(695, 849);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position rel. (m)")), 707, 20);
    rows(700, 750, northEastUp(d.gnssNorthOffset, d.gnssEastOffset, d.gnssUpOffset, 9, 2));
    frame(853, 976);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), 859, 20);
    rows(858, 908, northEastUp(d.velNorth, d.velEast, d.velUp, 6, 2));
}

void MarinePanelLayout::positionPair()
{
    const P_Data &d = m_d;
    // The Cobham format has a fixed height label; the two NMEA formats choose theirs by the low
    // byte of sentenceB, with 2 and above meaning heave.
    const QString third = m_in.format == odfCobhamUAV_200_Satcom ? QStringLiteral("Alt.")
                                            : verticalPositionTitle(quint8(d.sentenceB & 0xFF), true);
    frame(596, 814);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position abs. (deg,m)")), 617, 20);
    rows(604, 659,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(d.latitude, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(d.longitude, 0, 7)},
          {third, num(d.height, 0, m_in.hBarModeDecimals)}});
    frame(822, 976);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position rel. (m)")), 834, 20);
    rows(827, 877, northEastUp(d.northOffset, d.eastOffset, d.upOffset, 9, 2));
}

void MarinePanelLayout::pelmarRow()
{
    // Fills the left part of the row, up to 441; drawFormat() adds the motion and wave boxes from
    // 596 on.
    const P_Data &d = m_d;
    frame(1, 190);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position (deg,m)")), 25, 20);
    rows(5, 60,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(d.latitude, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(d.longitude, 0, 7)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt.")), num(d.height, 0, 3)}});
    frame(194, 317);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), 200, 20);
    rows(199, 249, northEastUp(d.velNorth, d.velEast, d.velUp, 6, 2));
    // All six positions are those of the GNSS box in navigationRow() less 166, for example 488 -
    // 166 = 322 and 563 - 166 = 397.
    gnssBox(322, 441, 333, 327, 387, 397, true, !m_in.extInfo);
}

void MarinePanelLayout::tss1Boxes()
{
    frame(596, 817);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Linear acceleration (m/s²)")), 599, 20);
    // The labels use the colour and font that title() has just set. The two lines sit at 48 and
    // 68, so the values below repeat these baselines instead of going through rows().
    m_canvas.text(650, 48, tr(QT_TRANSLATE_NOOP("RunTelvData", "H_Acc")));
    m_canvas.text(650, 68, tr(QT_TRANSLATE_NOOP("RunTelvData", "V_Acc")));
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    m_canvas.text(720, 48, num(m_d.horizontalAcc, 6, 2));
    m_canvas.text(720, 68, num(m_d.verticalAcc, 6, 2));
    frame(821, 975);
    // As with the Simrad format, the stored heave is printed without conversion under a title in
    // centimetres.
    singleValueBox(tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave (cm)")), 852, num(m_d.heave, 0, 0), 887);
}

void MarinePanelLayout::mruNormalBox()
{
    frame(692, 976);
    title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Vertical motion")), 762, 20);
    // All three lines describe the heave: the value itself, its velocity and its acceleration,
    // each with three decimals.
    rows(700, 890,
         {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Position (m)")), num(m_d.heave, 0, 3)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), num(m_d.heaveVelocity, 0, 3)},
          {tr(QT_TRANSLATE_NOOP("RunTelvData", "Acceleration (m/s²)")), num(m_d.heaveAcceleration, 0, 3)}});
}

// The user-defined-data row follows the packet's content flags: the frames always, the
// contents of each box only for the groups the packet carries.
void MarinePanelLayout::userDefinedDataRow(const PDataView &view)
{
    const UddContentFlags &fl = view.uddContentFlags;
    const P_Data &d = m_d;
    // One of these flags is enough to bring up the six frames; with none set, nothing is drawn.
    // Each number is tested again below, so a flag that gains contents there must be listed here
    // too, or a packet carrying it alone would show no row.
    static const int kPanelFlags[] = {8, 11, 12, 13, 15, 19, 22, 23, 24};
    bool any = false;
    for (int flag : kPanelFlags)
        any = any || fl.flag(flag);
    if (!any)
        return;
    const bool motion = fl.flag(13) || fl.flag(15);
    // Motion and baro data share the last box and motion wins: a packet with flags 8 and 13 shows
    // the heave and no pressure.
    const bool baro = fl.flag(8) && !motion;
    frame(1, 190);
    frame(194, 348);
    frame(352, 475);
    frame(488, 607);
    frame(611, 765);
    // The right edge is 976 only for baro data, as in drawBaroBox(); it is 966 for motion and also
    // when the box stays empty.
    frame(777, baro ? 976 : 966);

    // One flag fills two boxes, the absolute and the relative position.
    if (fl.flag(11)) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position abs. (deg,m)")), 7, 20);
        rows(5, 60,
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Lat")), num(d.latitude, 0, 7)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Long")), num(d.longitude, 0, 7)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt.")), num(d.height, 0, 4)}});
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Position rel. (m)")), 206, 20);
        rows(199, 249, northEastUp(d.northOffset, d.eastOffset, d.upOffset, 9, 2));
    }
    if (fl.flag(12)) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Velocity (m/s)")), 358, 20);
        rows(357, 407, northEastUp(d.velNorth, d.velEast, d.velUp, 6, 2));
    }
    // Flag 22 alone gives the title and the marks, flag 24 adds the satellite count, and flag 23
    // adds both the count and the extended status.
    if (fl.flag(22) || fl.flag(23) || fl.flag(24)) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "GNSS data")), 499, 20);
        QVector<Row> r;
        if (fl.flag(23) || fl.flag(24))
            r << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "#Sat")),
                     QStringLiteral("%1/%2").arg(uint(d.gnssSVs)).arg(uint(d.gnssSolnSVs))};
        else
            r << Row{};
        // The placeholder rows keep the list at three entries whichever flags are set, so the
        // status label stays on the third line.
        if (fl.flag(23))
            r << Row{} << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Ext.sol.")), QString()};
        else
            r << Row{};
        rows(493, 553, r, true);
        // Drawn after rows() for the same reason as in gnssBox(): white and the value font are
        // still set.
        if (fl.flag(23))
            m_canvas.text(563, 83, QStringLiteral("%1").arg(uint(d.gnssExtSol)));
    }
    if (fl.flag(19)) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "GNSS pos. (m)")), 623, 20);
        rows(615, 670, northEastUp(d.gnssNorthOffset, d.gnssEastOffset, d.gnssUpOffset, 9, 2));
    }
    if (motion) {
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Linear motion (m)")), 796, 20);
        // Without flag 13 an empty row takes the heave's place, so surge and sway stay on the
        // second and third lines. With flag 13 alone, the heave is the only row.
        QVector<Row> r{fl.flag(13) ? Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Heave")), num(d.heave, 0, 4)} : Row{}};
        if (fl.flag(15))
            r << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Surge")), num(d.surge, 0, 3)}
              << Row{tr(QT_TRANSLATE_NOOP("RunTelvData", "Sway")), num(d.sway, 0, 3)};
        rows(782, 852, r);
    } else if (baro) {
        // The title and column positions equal those of drawBaroBox(), but there is no temperature
        // row here.
        title(tr(QT_TRANSLATE_NOOP("RunTelvData", "Baro data")), 827, 20);
        rows(782, 903,
             {{tr(QT_TRANSLATE_NOOP("RunTelvData", "Alt. (m)")), num(d.baroHeight, 0, 1)},
              {tr(QT_TRANSLATE_NOOP("RunTelvData", "Press. (Pa)")), num(d.baroPressure, 0, 0)}});
    }
}
