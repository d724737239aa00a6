/*
 * Paints a one-line strip of two labels and their values, both decoded from one byte of the output
 * record. A timer forces the repaints; each paint copies the kernel's data, has texts() decide
 * what the output format allows, and draws the returned list in a fixed coordinate space stretched
 * to the widget. Decision and decoding are static and take their records as arguments, so they
 * need no widget.
 */
#include "app/gnssextendeddata.h"

#include "plot/fontscaler.h"
#include "widgets/runviewstyle.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QPainter>
#include <QTimer>

namespace {

// The index is the code from the record, so the order must stay. Codes 11 to 15 fit the nibble but
// have no entry and give an empty text.
const char *const kPositionTypes[] = {
    QT_TRANSLATE_NOOP("GNSSExtendedData", "Single point"),   QT_TRANSLATE_NOOP("GNSSExtendedData", "DGPS"),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "SBAS"),           QT_TRANSLATE_NOOP("GNSSExtendedData", "PPP"),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "RTK (other)"),    QT_TRANSLATE_NOOP("GNSSExtendedData", "RTK (narr. int)"),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "Other"),          QT_TRANSLATE_NOOP("GNSSExtendedData", "PPP conv."),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "PPP"),            QT_TRANSLATE_NOOP("GNSSExtendedData", "PPP basic conv."),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "PPP basic"),
};

// Indexed by the high nibble in the same way, with entries for 0 to 5.
const char *const kIonoCorrections[] = {
    QT_TRANSLATE_NOOP("GNSSExtendedData", "Default"),   QT_TRANSLATE_NOOP("GNSSExtendedData", "Klobuchar"),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "SBAS"),      QT_TRANSLATE_NOOP("GNSSExtendedData", "Multi-frq"),
    QT_TRANSLATE_NOOP("GNSSExtendedData", "DGPS"),      QT_TRANSLATE_NOOP("GNSSExtendedData", "Blended"),
};

// The formats whose records carry the receiver's extended solution information.
bool isExtendedFormat(int format)
{
    switch (format) {
    case 11: case 12: case 13: case 14: case 24: case 29: case 30: case 31: case 32:
    case 36: case 37: case 42: case 43: case 53: case 66:
        return true;
    default:
        return false;
    }
}

// The content flag of the short GNSS information item (id 54).
constexpr int kGnssInfoShortFlag = 22;

// Both low bits must be zero; higher bits are ignored, so 4 passes and 5 does not.
bool statusBitsClear(const P_Data &sample)
{
    return (sample.gnssInfoFlags & 3) == 0;
}

} // namespace

GNSSExtendedData::GNSSExtendedData(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_fontScaler(FontScaler::instance(this))
{
    // Every paint fills the whole area with the opaque interface colour first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *timer = new QTimer(this);
    // repaint() is overloaded, so qOverload<> picks the form without arguments.
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
    timer->start(100);
}

QSize GNSSExtendedData::sizeHint() const
{
    return QSize(586, 27);
}

QString GNSSExtendedData::positionTypeText(quint8 code)
{
    return code < std::size(kPositionTypes) ? tr(kPositionTypes[code]) : QString();
}

QString GNSSExtendedData::ionoCorrectionText(quint8 code)
{
    return code < std::size(kIonoCorrections) ? tr(kIonoCorrections[code]) : QString();
}

bool GNSSExtendedData::hasExtendedData(const PParam &data, const P_Data &sample)
{
    return data.isExtInfoEnabled() && statusBitsClear(sample) && sample.gnssSolnSVs != 0;
}

QList<GnssStripText> GNSSExtendedData::texts(const PParam &settings, const PParam &data, const P_Data &sample,
                                             const UddContentFlags &udd)
{
    const int format = settings.outputDataFormat();
    // False still leaves both labels on the strip without values; only an unsupported format
    // empties it.
    bool values;
    if (isExtendedFormat(format))
        values = hasExtendedData(data, sample);
    else if (format == odfUDD && udd.flag(kGnssInfoShortFlag))
        values = statusBitsClear(sample);
    else
        return {};
    // The information byte: position type in the low nibble, iono correction in the high one.
    const quint8 info = sample.gnssSolutionClass;
    // For example, 0x35 gives low nibble 5, "RTK (narr. int)", and high nibble 3, "Multi-frq".
    QList<GnssStripText> out;
    out.append({0, 20, tr("GNSS position type: "), false});
    if (values)
        out.append({175, 20, positionTypeText(info & 0x0F), true});
    out.append({316, 20, tr("PSR Iono Correction: "), false});
    if (values)
        out.append({501, 20, ionoCorrectionText(info >> 4), true});
    return out;
}

void GNSSExtendedData::paintEvent(QPaintEvent *)
{
    // The QPointer turns null if the scaler is destroyed, so it is fetched again before use.
    if (!m_fontScaler)
        m_fontScaler = FontScaler::instance(this);
    const PDataView view = m_kernel->data()->viewCopy();
    const PParam *settings = m_kernel->settings();
    QPainter p(this);
    const QColor background = interfaceColour(*settings);
    p.setPen(background);
    p.setBrush(background);
    // The pen's outline adds a pixel at the right and bottom, hence the minus one. This runs
    // before scale(), while coordinates are still widget pixels.
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    // The axes scale independently: at the hinted height of 27 the factor is 0.9, putting baseline
    // 20 at 18.
    p.scale(width() / 586.0, height() / 30.0);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(scaledArial(m_fontScaler, 14));
    for (const GnssStripText &t : texts(*settings, *m_kernel->dataParams(), view.output, view.uddContentFlags)) {
        p.setPen(t.value ? Qt::white : Qt::yellow);
        p.drawText(QPointF(t.x, t.y), t.text);
    }
}
