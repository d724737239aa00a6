#ifndef KERNELPANEL_H
#define KERNELPANEL_H

#include <QPointer>
#include <QWidget>

class FontScaler;
class PKernel;
class PanelCanvas;

// A hand-painted panel of a kernel's current values: ten times a second, from construction
// on, it draws itself through a canvas stretched over the whole widget. It keeps no data; the
// kernel outlives it and is not owned.
class KernelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KernelPanel(PKernel *kernel, QWidget *parent = nullptr);

    // One repaint's drawing onto any canvas; paintEvent hands it the widget's painter.
    virtual void paintTo(PanelCanvas &canvas) const = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    PKernel *kernel() const { return m_kernel; }

private:
    PKernel *m_kernel;
    // The process-wide scaler belongs to whoever asked first, which may go before this panel.
    QPointer<FontScaler> m_fontScaler;
};

#endif // KERNELPANEL_H
