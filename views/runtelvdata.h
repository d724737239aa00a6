#ifndef RUNTELVDATA_H
#define RUNTELVDATA_H

#include <QPointer>
#include <QWidget>

class FontScaler;
class PKernel;
class PanelCanvas;

// The run tab's narrow panel of current navigation, marine, wave and barometric values: ten
// times a second it draws the kernel's output record in the boxes of the settings record's
// output data format, stretched over the widget in both directions. It keeps no data: each
// repaint takes one consistent copy of the decoder's records and content flags.
class RunTelvData : public QWidget
{
    Q_OBJECT
public:
    explicit RunTelvData(PKernel *kernel, QWidget *parent = nullptr);
    ~RunTelvData() override;

    QSize sizeHint() const override;

    // One repaint's drawing onto any canvas; paintEvent hands it the widget's painter.
    void paintTo(PanelCanvas &canvas) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PKernel *m_kernel;
    // The process-wide scaler belongs to whoever asked first, which may go before this panel.
    QPointer<FontScaler> m_fontScaler;
};

#endif // RUNTELVDATA_H
