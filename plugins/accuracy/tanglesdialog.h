#ifndef TANGLESDIALOG_H
#define TANGLESDIALOG_H

#include "plugins/common/tmui.h"

#include <QDialog>
#include <QVector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Angles Properties": the up to 16 checking points of the angle under test, the accumulation
// time per point and the sensor whose temperature is evaluated. One table of points is kept
// per angle (heading, pitch, roll) for the life of the dialog; 999 marks an empty place.
// OK and Cancel both store the edited points; only the result differs.
class TAnglesDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPoints = 16;
    static constexpr float kEmpty = 999.0f;

    explicit TAnglesDialog(QWidget *parent = nullptr);
    ~TAnglesDialog() override;

    // The chosen item of the temperature sensors: gyro X, Y, Z, accelerometer X, Y, Z,
    // magnetometer X, Y, Z.
    int TempSensor() const;
    void SetTempSensor(int item);

    // The text a point shows: fixed notation with 2 decimals in the locale, empty for 999.
    static QString PointText(float value);
    // A point edit's value: the locale's number (a "." is taken too), else 999.
    static float PointValue(const QString &text);

    quint16 ProgSetPoint = 1;             // 1 heading, 2 pitch, 3 roll
    float BasicAccurAngles[3][kPoints];
    int ProgramType = 0;
    bool SixPointsBtnWasClicked = false;

    QSpinBox *timekalibr = nullptr;
    QVector<QLineEdit *> masACP;
    QPushButton *btnSixPoints = nullptr;
    QButtonGroup *rgTempSensor = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnOKClick();
    void btnSixPointsClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void StorePoints();

    TMUI FMUI;
    QVector<QRadioButton *> FSensorItems;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label5 = nullptr;
};


#endif
