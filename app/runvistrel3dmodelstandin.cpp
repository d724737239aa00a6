/*
 * Paints a yellow frame and a two-line notice in the middle of a widget, with the font worked out
 * again from the widget's size at each paint.
 */
#include "app/runvistrel3dmodelstandin.h"

#include <QPainter>

#include <algorithm>

RunVistrel3DModelStandIn::RunVistrel3DModelStandIn(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("model3dStandIn"));
}

void RunVistrel3DModelStandIn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::yellow);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The text grows with the view, as the plots' placeholders do, and fits a tile.
    const int w = width();
    const int h = height();
    if (w < 20 || h < 20)
        return;
    QFont font = p.font();
    // The tighter dimension decides: 300 x 200 gives min(50, 25) = 25 pixels, and the second line
    // then takes 25 * 2 / 3 = 16.
    font.setPixelSize(std::clamp(std::min(w / 6, h / 8), 8, 40));
    p.setFont(font);
    const int line = p.fontMetrics().height();
    const QRect titleRect(0, h / 2 - line, w, line);
    p.drawText(titleRect, Qt::AlignCenter, tr("3D model"));
    font.setPixelSize(std::max(8, font.pixelSize() * 2 / 3));
    p.setFont(font);
    p.drawText(QRect(0, h / 2, w, p.fontMetrics().height()), Qt::AlignCenter, tr("(no OpenGL)"));
}
