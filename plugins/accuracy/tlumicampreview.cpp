/*
 * Sets up a dialog of fixed size that has a native window handle of its own.
 */
#include "plugins/accuracy/tlumicampreview.h"

TLumicamPreview::TLumicamPreview(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Lumicam preview"));
    setFixedSize(746, 451);
    setAttribute(Qt::WA_NativeWindow);
}
