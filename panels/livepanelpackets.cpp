// The user-defined-data and selectable-packet layouts: their rows follow the items the last
// packet carried (the content flags), so the forms are chosen at every repaint.

#include "panels/livepanellayout.h"

#include "decoding/pdata.h"
#include "panels/livepanelforms.h"
#include "panels/panelcanvas.h"

using namespace livepanel;

void LivePanelLayout::drawUserDefinedData()
{
    const UddContentFlags &flags = m_view.uddContentFlags;
    const P_Data &d = m_view.output;
    const bool angles = flags.hasOrientation() || flags.hasQuaternion();
    const bool accel = flags.hasAccel();

    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(0, 2, 376, 123);
    if (angles || accel) {
        m_canvas.setFont(14);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Orientation angles (deg)"), 95, 20);
        label("TELV", 80, 40);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Heading"), 5, 60, captionEnd(78));
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Pitch"), 5, 80, captionEnd(78));
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Roll"), 5, 100, captionEnd(78));
    }
    if (angles) {
        m_canvas.valueFrame(78, 42, 162, 102);
        m_canvas.setColour(PanelColour::White);
        m_canvas.setFont(16);
        const double right = valueEnd(78, 162, 80);
        value(d.heading, 3, 80, 61, right);
        value(d.pitch, 3, 80, 81, right);
        value(d.roll, 3, 80, 101, right);
    }
    if (accel) {
        m_canvas.setColour(PanelColour::Yellow);
        m_canvas.setFont(14);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Mag/Acc"), 195, 40);
        m_canvas.setColour(PanelColour::White);
        m_canvas.setFont(16);
        if (holds(Cond::UddShowMag))
            value(d.magAccHeading, 2, 195, 60);
        value(d.magAccPitch, 2, 195, 80);
        value(d.magAccRoll, 2, 195, 100);
    }

    // The quaternion takes the box when the packet carries one; the sensors do not show then.
    columnBox(flags.hasQuaternion() ? kUddQuaternion : kUddSensors);
    rowBox(kUddAdditional);
}

void LivePanelLayout::drawSelectablePacket()
{
    const VapkContentFlags &flags = m_view.vapkContentFlags;
    const P_Data &d = m_view.output;

    m_canvas.setColour(PanelColour::Yellow);
    m_canvas.frame(0, 2, 376, 123);
    if (flags.hasAccelHR()) {
        m_canvas.setFont(14);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Orientation angles (deg)"), 95, 20);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Mag/Acc"), 150, 40);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Pitch"), 5, 80);
        label(QT_TRANSLATE_NOOP("RunVistrelData", "Roll"), 5, 100);
        m_canvas.setColour(PanelColour::White);
        m_canvas.setFont(16);
        value(d.magAccPitch, 2, 165, 80);
        value(d.magAccRoll, 2, 165, 100);
    }

    // The columns move to the middle when only one of the two sensor items comes.
    if (flags.hasGyroHR() && flags.hasAccelHR())
        columnBox(kVapkRatesAndAccel);
    else if (flags.hasGyroHR())
        columnBox(kVapkRates);
    else if (flags.hasAccelHR())
        columnBox(kVapkAccel);
    else
        columnBox(kEmptySensors);
    rowBox(kVapkAdditional);
}
