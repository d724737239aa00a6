#ifndef RUNTELVDATA_H
#define RUNTELVDATA_H

#include "views/kernelpanel.h"

// The run tab's narrow panel of current navigation, marine, wave and barometric values: ten
// times a second it draws the kernel's output record in the boxes of the settings record's
// output data format, stretched over the widget in both directions. It keeps no data: each
// repaint takes one consistent copy of the decoder's records and content flags.
class RunTelvData : public KernelPanel
{
    Q_OBJECT
public:
    explicit RunTelvData(PKernel *kernel, QWidget *parent = nullptr);
    ~RunTelvData() override;

    QSize sizeHint() const override;
    void paintTo(PanelCanvas &canvas) const override;
};

#endif // RUNTELVDATA_H
