#ifndef TLUMICAMPREVIEW_H
#define TLUMICAMPREVIEW_H

#include <QDialog>

// "Lumicam preview": a plain window the camera library draws its picture into. It has no
// controls; opening or closing it does not start or stop the camera.
class TLumicamPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TLumicamPreview(QWidget *parent = nullptr);
};

#endif
