// Dispatch by format, the walkers that draw any form of a box, the format box with the OFC
// state and the status lines, and the small texts and tests of the panel.

#include "panels/livepanellayout.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "panels/livepanelforms.h"
#include "panels/panelcanvas.h"

#include <QtCore/QCoreApplication>

#include <cmath>

using namespace livepanel;

namespace {

constexpr int kLabelFont = 14;
constexpr int kValueFont = 16;
constexpr int kAngleFont = 18;
constexpr int kStatusFont = 16;
constexpr int kSmallFont = 12;
// Captions start this far from their box's frame, and end at least as far before a value frame.
constexpr int kCaptionX = 5;
// Half the width of the value frame's pen.
constexpr double kValuePenHalf = 1;

// The context must equal the one in the QT_TRANSLATE_NOOP marks below; otherwise the lookup finds
// no entry and the untranslated source text is shown.
QString translated(const char *text)
{
    return QCoreApplication::translate("RunVistrelData", text);
}

} // namespace

LivePanelLayout::LivePanelLayout(PanelCanvas &canvas, const LivePanelInputs &inputs, const PDataView &view)
    : m_canvas(canvas), m_in(inputs), m_view(view)
{
}

// The canvas is begun before the layout is looked up, so a format id without a layout still gets
// its size and background, and no box is drawn on it.
void LivePanelLayout::draw(PanelCanvas &canvas, const LivePanelInputs &inputs, const PDataView &view)
{
    canvas.begin(kWidth, kHeight, inputs.background);
    const FormatLayout *layout = formatLayout(inputs.format);
    if (!layout)
        return;
    LivePanelLayout(canvas, inputs, view).drawFormat(*layout);
}

bool LivePanelLayout::hasLayout(int format)
{
    return formatLayout(format) != nullptr;
}

// An id without a layout gives a null string, not a placeholder text.
QString LivePanelLayout::title(int format)
{
    const FormatLayout *layout = formatLayout(format);
    return layout ? translated(layout->title) : QString();
}

// Number of packets for which formatBox shows the adjustment warning: tEst times fOut, with the
// fraction cut off. 30 and 100 give 3000; 0.5 and 25 give 12.5 and so 12.
quint32 LivePanelLayout::alignmentPacketLimit(float tEst, quint16 fOut)
{
    // The device counts in single precision; so does the limit.
    const float product = tEst * float(fOut);
    // Written as a negated comparison so that NaN also ends here, along with zero and negative
    // products.
    if (!(product > 0.0f))
        return 0;
    // The bound is 2 to the power of 32, which a float holds exactly. Converting a float that
    // large or larger to quint32 is undefined in C++, so such products, infinity included, are
    // clamped to the largest quint32.
    if (product >= 4294967296.0f)
        return 4294967295u;
    return quint32(product);
}

QString LivePanelLayout::positionTypeText(quint8 code)
{
    // Codes above 100 share the names of the codes 100 lower: 148 becomes 48 and reads l1_int. 100
    // itself is not reduced and falls to the default.
    const int c = code > 100 ? code - 100 : code;
    switch (c) {
    case 32:
        return translated(QT_TRANSLATE_NOOP("RunVistrelData", "l1_float"));
    case 33:
        return translated(QT_TRANSLATE_NOOP("RunVistrelData", "ionofree_float"));
    case 34:
        return translated(QT_TRANSLATE_NOOP("RunVistrelData", "narrow_float"));
    case 48:
        return translated(QT_TRANSLATE_NOOP("RunVistrelData", "l1_int"));
    case 50:
        return translated(QT_TRANSLATE_NOOP("RunVistrelData", "narrow_int"));
    default:
        return QStringLiteral("none");
    }
}

// One of the two ways formatBox comes to show the soft/hard iron line; both conditions must hold
// in the current record.
bool LivePanelLayout::checkOfcState(const P_Data &current)
{
    return current.uswState == 1 && current.clbStateFlag == 0;
}

// The form pointers of the layout are used here for the Fixed family alone, and a null one skips
// its box. The other two families go to their own methods. The format box follows for each family.
void LivePanelLayout::drawFormat(const FormatLayout &layout)
{
    switch (layout.family) {
    case Family::UserDefined:
        drawUserDefinedData();
        break;
    case Family::Selectable:
        drawSelectablePacket();
        break;
    case Family::Fixed:
        if (layout.orientation)
            orientationBox(*layout.orientation);
        if (layout.sensors)
            columnBox(*layout.sensors);
        if (layout.temperatures)
            columnBox(*layout.temperatures);
        if (layout.additional)
            rowBox(*layout.additional);
        break;
    }
    // For the Selectable family the soft iron parameter is ignored, so there the soft/hard iron
    // line depends on checkOfcState alone.
    formatBox(translated(layout.title), layout.family != Family::Selectable);
}

// Decides for columnBox and rowBox whether an item is drawn, from the content flags of the packet
// and the inputs of this repaint.
bool LivePanelLayout::holds(Cond cond) const
{
    const UddContentFlags &udd = m_view.uddContentFlags;
    const VapkContentFlags &vapk = m_view.vapkContentFlags;
    switch (cond) {
    case Cond::Always:
        return true;
    case Cond::MagDevice:
        return m_in.magDevice;
    case Cond::Wave:
        // The wave sensors' own formats carry the height elsewhere.
        return m_in.waveFormat && m_in.format != odfWS_Data && m_in.format != odfPelmar_Data;
    case Cond::UddRates:
        return udd.hasGyro() || udd.hasGyroFiltered();
    case Cond::UddAccel:
        return udd.hasAccel();
    case Cond::UddShowMag:
        return udd.hasMag() && m_in.magDevice;
    case Cond::UddSupply:
        return udd.hasSupplyVoltage();
    case Cond::UddStabilized:
        return udd.hasStabilizedVoltage();
    case Cond::UddTemperature:
        return udd.hasTemperature();
    case Cond::VapkTemperature:
        return vapk.hasTemperature();
    case Cond::VapkUswVinp:
        return vapk.hasUswVinp();
    }
    // The switch has no default, so a compiler that checks enum switches can report a new Cond
    // without a case. Such a value ends here and its item stays hidden.
    return false;
}

// Takes the source text and translates it here, so a string that is already translated must go to
// the canvas directly, as the title in formatBox does. A right above 0 is the x coordinate the
// text has to end at, not a width; otherwise the text is not limited.
void LivePanelLayout::label(const char *text, double x, double y, double right)
{
    if (right > 0)
        m_canvas.fittedText(x, y, translated(text), right);
    else
        m_canvas.text(x, y, translated(text));
}

void LivePanelLayout::value(double v, int decimals, double x, double y, double right)
{
    // Fixed notation keeps trailing zeros: 7.5 with 2 decimals gives 7.50. A plain %1 ignores the
    // locale, so the decimal separator is a point in each language.
    const QString text = QStringLiteral("%1").arg(v, 0, 'f', decimals);
    if (right > 0)
        m_canvas.fittedText(x, y, text, right);
    else
        m_canvas.text(x, y, text);
}

// "Heading" in the nominal-14 font is as wide as the room before a frame at 78: without a
// limit it runs up to the frame's pen.
double LivePanelLayout::captionEnd(int frameX1)
{
    // For a frame at 78 this is 78 - 1 - 5 = 72.
    return frameX1 - kValuePenHalf - kCaptionX;
}

// The values keep the inset on the right that they have on the left; a heading of 100 or more
// in the bold nominal-18 font is wider than the frame otherwise.
double LivePanelLayout::valueEnd(int frameX1, int frameX2, double valueX)
{
    // With a frame from 78 to 168 and values at 85, the left inset is 85 - 78 - 1 = 6, so values
    // end at 168 - 1 - 6 = 161.
    return frameX2 - kValuePenHalf - (valueX - frameX1 - kValuePenHalf);
}

void LivePanelLayout::orientationBox(const OrientationForm &f)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(0, 2, f.frameRight, 123);
    if (f.frameOnly)
        return;
    m_canvas.valueFrame(f.valueFrame.x1, f.valueFrame.y1, f.valueFrame.x2, f.valueFrame.y2);
    // Set again after the value frame, so the captions do not depend on the colour that call
    // leaves behind.
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.setFont(kLabelFont);
    label(f.title, f.titleX, 20);
    label("TELV", f.telvX, 40);
    if (f.magAccX)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Mag/Acc"), f.magAccX, 40);
    const double captionRight = captionEnd(f.valueFrame.x1);
    if (f.firstAngle == FirstAngle::Heading)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Heading"), kCaptionX, 60, captionRight);
    else if (f.firstAngle == FirstAngle::Yaw)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Yaw"), kCaptionX, 60, captionRight);
    label(QT_TRANSLATE_NOOP("RunVistrelData", "Pitch"), kCaptionX, 80, captionRight);
    label(QT_TRANSLATE_NOOP("RunVistrelData", "Roll"), kCaptionX, 100, captionRight);

    const P_Data &d = m_view.output;
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kAngleFont, true);
    // The radians flag picks both the fields and the precision, so the two must change together: a
    // right angle reads 90.00 or 1.57080.
    const int decimals = f.radians ? 5 : 2;
    const double valueRight = valueEnd(f.valueFrame.x1, f.valueFrame.x2, f.valueX);
    // Without a first angle the top row stays empty; pitch and roll keep their lines.
    if (f.firstAngle != FirstAngle::None)
        value(f.radians ? d.yawRad : d.heading, decimals, f.valueX, 61, valueRight);
    value(f.radians ? d.pitchRad : d.pitch, decimals, f.valueX, 81, valueRight);
    value(f.radians ? d.rollRad : d.roll, decimals, f.valueX, 101, valueRight);

    if (f.magAccX) {
        // One unit above the device's values of the same row.
        m_canvas.setFont(kValueFont);
        // Only the heading depends on the magnetometer; the pitch and roll below are drawn for
        // each device, and the top row is left empty without one.
        if (m_in.magDevice)
            value(d.magAccHeading, 2, f.magAccX, 60);
        value(f.negateMagAccPitch ? -d.magAccPitch : d.magAccPitch, 2, f.magAccX, 80);
        value(d.magAccRoll, 2, f.magAccX, 100);
    }
    if (f.gnss) {
        m_canvas.setColour(PanelColour::Yellow);
        m_canvas.setFont(kLabelFont);
        label("GNSS", 240, 40);
        m_canvas.setColour(PanelColour::White);
        m_canvas.setFont(kValueFont);
        value(d.gnssHeading, 2, 240, 60);
        m_canvas.setColour(PanelColour::Yellow);
        m_canvas.setFont(kLabelFont);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Angle pos. type"), 240, 100);
        m_canvas.setColour(PanelColour::White);
        // Only the low byte carries the code looked up here: 0x0130 is cut to 0x30, which is 48
        // and reads l1_int.
        m_canvas.text(240, 120, positionTypeText(quint8(d.gnssAnglesPosType & 0xFF)));
    }
    if (f.quaternion) {
        m_canvas.setColour(PanelColour::Yellow);
        m_canvas.frame(235, 2, 376, 123);
        m_canvas.setFont(kLabelFont);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Quaternion"), 260, 20);
        m_canvas.setFont(kValueFont);
        m_canvas.setColour(PanelColour::White);
        // The rows fall at 42, 62, 82 and 102.
        for (int i = 0; i < 4; ++i)
            value(d.quaternion[i], 4, 275, 42 + 20 * i);
    }
}

// Settles which columns are visible before any text is drawn, then draws all captions in yellow
// and after them the values in white, so colour and font change once between the two passes.
void LivePanelLayout::columnBox(const ColumnBox &b)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(b.frame.x1, b.frame.y1, b.frame.x2, b.frame.y2);
    bool shown[3] = {};
    bool any = false;
    for (int c = 0; c < 3; ++c) {
        // The field is tested first, so the condition of an unused column is not evaluated.
        shown[c] = b.columns[c].fields[0] && holds(b.columns[c].cond);
        any = any || shown[c];
    }
    if (!any)
        return;
    // Reached only when a column is visible: a total whose own condition holds is still not drawn
    // in an otherwise empty box.
    const bool total = b.totalLabel && holds(b.totalCond);

    m_canvas.setFont(kLabelFont);
    if (b.header)
        label(b.header, b.headerX, b.headerY);
    for (int c = 0; c < 3; ++c)
        if (shown[c] && b.columns[c].title)
            label(b.columns[c].title, b.columns[c].titleX, b.columns[c].titleY);
    // A row may have a position but no label; its values are still drawn by the loop below.
    for (int r = 0; r < 4 && b.rowY[r]; ++r)
        if (b.rowLabels[r])
            label(b.rowLabels[r], 5, b.rowY[r]);
    if (total)
        label(b.totalLabel, b.totalLabelX, 245);

    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    for (int c = 0; c < 3; ++c) {
        if (!shown[c])
            continue;
        const Column &col = b.columns[c];
        // A null field ends its column early, so columns of one box may have different lengths
        // while sharing the row positions.
        for (int r = 0; r < 4 && b.rowY[r] && col.fields[r]; ++r)
            value(col.fields[r](m_view, m_in), col.decimals, col.valueX, b.rowY[r]);
    }
    if (total)
        value(m_view.output.magModulus, 0, b.totalValueX, 245);
}

// Works like columnBox, but the condition belongs to a row instead of a column, and each row has
// one value.
void LivePanelLayout::rowBox(const RowBox &b)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(b.frame.x1, b.frame.y1, b.frame.x2, b.frame.y2);
    bool shown[4] = {};
    bool any = false;
    for (int r = 0; r < 4; ++r) {
        shown[r] = b.rows[r].label && holds(b.rows[r].cond);
        any = any || shown[r];
    }
    if (!any)
        return;
    m_canvas.setFont(kLabelFont);
    label(QT_TRANSLATE_NOOP("RunVistrelData", "Additional"), b.titleX, 270);
    for (int r = 0; r < 4; ++r)
        if (shown[r])
            label(b.rows[r].label, b.labelX, b.rows[r].y);
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kValueFont);
    // The field is called without a null test, so a row that has a label must also have a field.
    for (int r = 0; r < 4; ++r)
        if (shown[r])
            value(b.rows[r].field(m_view, m_in), b.rows[r].decimals, b.valueX, b.rows[r].y);
}

// Draws the mode text in the colour and font the caller has set; formatBox calls it after choosing
// white and the label font. A state outside 0 to 3 leaves the place empty.
void LivePanelLayout::ofcStatus()
{
    const char *text = nullptr;
    switch (m_view.current.uswState) {
    case 0:
        text = QT_TRANSLATE_NOOP("RunVistrelData", "READINESS");
        break;
    case 1:
        text = QT_TRANSLATE_NOOP("RunVistrelData", "OFC is done");
        break;
    case 2:
        text = QT_TRANSLATE_NOOP("RunVistrelData", "SLEEP");
        break;
    case 3: {
        // This text is set smaller, in the 120 units between 256 and the frame edge at 376. The
        // caller's font is put back afterwards, so the change does not leak into later text.
        const int size = m_canvas.fontSize();
        const bool bold = m_canvas.fontBold();
        m_canvas.setFont(kSmallFont);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "OFC is started"), 256, 395);
        m_canvas.setFont(size, bold);
        return;
    }
    default:
        return;
    }
    label(text, 256, 395);
}

// Box 4. The status lines keep fixed places: a line whose condition fails leaves its place
// empty. Warning variant while a parameter adjustment lasts:
//   415 "Don't move TELV"  435 "while its parameters being adjusted!"
//   455 writing            475 soft/hard iron
// otherwise:
//   415 initial alignment  435 writing  455 soft/hard iron
void LivePanelLayout::formatBox(const QString &title, bool softIronFromParams)
{
    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(0, 357, 376, 487);
    m_canvas.setFont(kLabelFont);
    label(QT_TRANSLATE_NOOP("RunVistrelData", "Output data format:"), 5, 375);
    label(QT_TRANSLATE_NOOP("RunVistrelData", "Mode:"), 256, 375);
    m_canvas.setColour(PanelColour::White);
    m_canvas.setFont(kLabelFont);
    m_canvas.text(5, 395, title);
    ofcStatus();
    m_canvas.setColour(PanelColour::Red);
    m_canvas.setFont(kStatusFont, true);

    const P_Data &current = m_view.current;
    // Without a run the box keeps its frame, format title and mode; only the red status lines are
    // left out.
    if (!current.runFlag)
        return;
    // The parameter route needs the switch, a magnetometer device and the caller's consent; a
    // finished OFC shows the line without any of them.
    const bool softIron = checkOfcState(current) || (softIronFromParams && m_in.softIronActive && m_in.magDevice);
    const bool adjusting = m_in.estimator == 1 || m_in.corH == 5 || m_in.corA == 5;
    // The count must be below the limit: with 3000 the warning lasts through a count of 2999 and
    // is gone at 3000. A limit of 0 means it does not appear at all.
    if (adjusting && current.packetCount < alignmentPacketLimit(m_in.tEst, m_in.fOut)) {
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Don't move TELV"), 5, 415);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "while its parameters being adjusted!"), 5, 435);
        if (m_in.recording)
            label(QT_TRANSLATE_NOOP("RunVistrelData", "Data are writing in file!"), 5, 455);
        if (softIron)
            label(QT_TRANSLATE_NOOP("RunVistrelData", "Soft/hard iron corrected!"), 5, 475);
        // The initial alignment line is not drawn during the adjustment, even if begsetReceived is
        // still false, because the warning occupies its place at 415.
        return;
    }
    if (!current.begsetReceived)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Initial alignment. Please wait!"), 5, 415);
    if (m_in.recording)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Data are writing in file!"), 5, 435);
    if (softIron)
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Soft/hard iron corrected!"), 5, 455);
}
