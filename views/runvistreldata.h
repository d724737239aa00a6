#ifndef RUNVISTRELDATA_H
#define RUNVISTRELDATA_H

#include <QPointer>
#include <QWidget>

class FontScaler;
class PKernel;
class PanelCanvas;

// The run tab's panel of current values: ten times a second it draws the kernel's last output
// record in the layout of the settings record's output data format. It keeps no data: each
// repaint takes one consistent copy of the kernel's records and the parameter values it needs.
class RunVistrelData : public QWidget
{
    Q_OBJECT
public:
    explicit RunVistrelData(PKernel *kernel, QWidget *parent = nullptr);

    // One repaint's drawing onto any canvas; paintEvent hands it the widget's painter.
    void paintTo(PanelCanvas &canvas) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PKernel *m_kernel;
    // The process-wide scaler belongs to whoever asked first, which may go before this panel.
    QPointer<FontScaler> m_fontScaler;
};

#endif // RUNVISTRELDATA_H
