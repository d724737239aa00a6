#include "app/runvistrelfire.h"

#include "plot/fontscaler.h"
#include "widgets/runviewstyle.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace {

// The card's texts keep this much of the card's space from its left edge, as its small table does.
constexpr double kLeftMargin = 10;

QString twoDecimals(double v)
{
    return QStringLiteral("%1").arg(v, 0, 'f', 2);
}

// A row label, right-aligned against the values. At the largest fitted font (or in a longer
// translation) it is wider than its column; it is set smaller instead of running off the card.
void drawRowLabel(QPainter &p, double y, double height, const QString &text)
{
    const QRectF r(kLeftMargin, y, 263 - kLeftMargin, height);
    const QFont kept = p.font();
    p.setFont(FontScaler::fitToWidth(kept, text, r.width(), p.device()));
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
    p.setFont(kept);
}

} // namespace

RunVistrelFire::RunVistrelFire(const P_FireRecord &record, PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_record(record), m_kernel(kernel), m_fontScaler(FontScaler::instance(this))
{
    resize(800, 400);
}

void RunVistrelFire::paintEvent(QPaintEvent *)
{
    draw(this);
}

void RunVistrelFire::draw(QPaintDevice *device)
{
    if (!m_fontScaler)
        m_fontScaler = FontScaler::instance(this);
    const int w = width(), h = height();
    QPainter p(device);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
    const double s = qMin(h / 436.0, w / 863.0);
    p.scale(s, s);

    const auto font = [this](int nominal) { return scaledArial(m_fontScaler, nominal, true); };
    p.setFont(font(26));
    const int top = Qt::AlignHCenter | Qt::AlignTop;
    p.drawText(QRectF(265, 7, 200, 39), top, tr("Heading"));
    p.drawText(QRectF(465, 7, 200, 39), top, tr("Pitch"));
    p.drawText(QRectF(665, 7, 200, 39), top, tr("Roll"));

    p.setFont(font(40));
    drawRowLabel(p, 50, 70, tr("Measured:"));
    p.drawText(QRectF(265, 50, 200, 70), Qt::AlignCenter, twoDecimals(m_record.measuredHeading));
    p.drawText(QRectF(460, 50, 200, 70), Qt::AlignCenter, twoDecimals(m_record.measuredPitch));
    p.drawText(QRectF(659, 50, 200, 70), Qt::AlignCenter, twoDecimals(m_record.measuredRoll));

    const float targets[3] = {m_record.targetHeading, m_record.targetPitch, m_record.targetRoll};
    const double targetX[3] = {265, 465, 665};
    p.setFont(font(34));
    if (!std::isnan(targets[0]) || !std::isnan(targets[1]) || !std::isnan(targets[2]))
        drawRowLabel(p, 120, 55, tr("Target:"));
    for (int i = 0; i < 3; ++i)
        if (!std::isnan(targets[i]))
            p.drawText(QRectF(targetX[i], 120, 200, 51), Qt::AlignCenter, twoDecimals(targets[i]));

    p.setFont(font(12));
    p.drawText(QRectF(0, 345, 200, 20), Qt::AlignRight | Qt::AlignVCenter, tr("System headings:"));
    p.setFont(font(16));
    // The system heading is the snapshot's mean heading.
    p.drawText(QRectF(10, 375, 100, 24), Qt::AlignCenter, tr("TELV"));
    p.drawText(QRectF(10, 405, 100, 24), Qt::AlignCenter, twoDecimals(m_record.measuredHeading));
    p.drawText(QRectF(122, 375, 100, 24), Qt::AlignCenter, tr("Magnetic"));
    p.drawText(QRectF(122, 405, 100, 24), Qt::AlignCenter, twoDecimals(m_record.magneticHeading));

    p.setPen(Qt::black);
    const QLineF grid[] = {{4, 372, 228, 372}, {4, 402, 228, 402}, {4, 432, 228, 432},
                           {4, 372, 4, 432},   {116, 372, 116, 432}, {228, 372, 228, 432}};
    for (const QLineF &l : grid)
        p.drawLine(l);
}

QString RunVistrelFire::pictureFileName() const
{
    // The card's own record: by the time the picture is saved the kernel's record may already
    // hold the next snapshot.
    const QString time =
        QDateTime::fromMSecsSinceEpoch(m_record.time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    return QStringLiteral("%1fire-%2-no-%3.jpg").arg(m_kernel->data()->getDataFolder(), time).arg(m_record.number);
}

bool RunVistrelFire::save()
{
    if (m_kernel->dataParams()->u8(ParamOffset::allowDataSaving) == 0)
        return false;
    QImage image(size(), QImage::Format_RGB32);
    draw(&image);
    render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    }
    const QString fileName = pictureFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // A picture of the same name stays: the name is made up, the file may be someone's.
    if (QFile::exists(fileName))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPG"))
        return false;
    return file.commit();
}
