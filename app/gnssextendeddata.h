#ifndef GNSSEXTENDEDDATA_H
#define GNSSEXTENDEDDATA_H

#include <QPointer>
#include <QWidget>

class FontScaler;
class PKernel;
class PParam;
struct P_Data;
class UddContentFlags;

// A text drawn on the strip: at a baseline start of its 586 x 30 space, in yellow (label) or
// white (value).
struct GnssStripText
{
    double x = 0;
    double y = 0;
    QString text;
    bool value = false;
};

// The run tab's one-line strip naming the kind of GNSS position solution and of pseudo-range
// ionospheric correction, for the output formats that carry the receiver's extended solution
// information. Repainted every 100 ms from one copy of the kernel's output record.
class GNSSExtendedData : public QWidget
{
    Q_OBJECT
public:
    GNSSExtendedData(PKernel *kernel, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    static QString positionTypeText(quint8 code);
    static QString ionoCorrectionText(quint8 code);
    static bool hasExtendedData(const PParam &data, const P_Data &sample);
    // What the strip shows for a settings record, the data parameters, the output record and
    // the user-defined-data content.
    static QList<GnssStripText> texts(const PParam &settings, const PParam &data, const P_Data &sample,
                                      const UddContentFlags &udd);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PKernel *m_kernel;
    QPointer<FontScaler> m_fontScaler;
};

#endif // GNSSEXTENDEDDATA_H
