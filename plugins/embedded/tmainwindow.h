#ifndef TMAINWINDOW_H
#define TMAINWINDOW_H

#include "plugins/common/tdeviceread.h"
#include "plugins/embedded/embresponse.h"
#include "plugins/embedded/tclbsharedstate.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimeEdit;
class QTimer;
class QToolBar;
class QToolButton;
class TFieldCalibrationThread;

// The calibration window: the operator picks the port and the calibration kind, starts and
// steers the device-run calibration with the toolbar and reads the device's answers in the
// response panel. A 50 ms timer copies the shared state into the controls; at most one
// operation worker runs at a time. The device's block is read on a worker too, given up after
// the block's time on the line and a few output periods, the bar showing the wait. Closing the
// window asks a running read or operation to end, which it does at once, before the window goes.
class TMainWindow : public QDialog
{
    Q_OBJECT
    // The host's settings, readable by name where the module's class is not known.
    Q_PROPERTY(qint32 ProgramType MEMBER ProgramType)
    Q_PROPERTY(QString SerialName MEMBER SerialName)
    Q_PROPERTY(quint32 SerialRate MEMBER SerialRate)
    Q_PROPERTY(quint16 AccumulationTime MEMBER AccumulationTime)
    Q_PROPERTY(float Latitude MEMBER Latitude)
    Q_PROPERTY(float Longitude MEMBER Longitude)
    Q_PROPERTY(float Altitude MEMBER Altitude)
    Q_PROPERTY(float MdecDate MEMBER MdecDate)
public:
    explicit TMainWindow(QWidget *parent = nullptr);
    ~TMainWindow() override;

    // Set by the host before the window is shown.
    qint32 ProgramType = 0;
    QString SerialName = QStringLiteral("COM1");
    quint32 SerialRate = 115200;
    quint16 AccumulationTime = 10;
    float Latitude = 50.0f;
    float Longitude = 30.0f;
    float Altitude = 15.0f;
    float MdecDate = 2012.0027f; // kept, not shown: the date shown is the device's

    bool Is2DSelected() const;
    bool Is2D2TSelected() const;
    bool Is3DSelected() const;
    bool IsZone3DSelected() const;
    bool IsVG3DSelected() const;

    void AddResponseLine(const QString &line);
    void AddGetClb(const TClbStatePayload &state, bool usedPts);
    void AddNextResponse(const TClbPositionPayload &position);
    void AddReadClbData(const QByteArray &raw);

    TClbSharedState &Shared() { return FShared; }
    // The worker last started, while it exists (tests look at its record file).
    TFieldCalibrationThread *FieldCalibrationThread() const { return FFieldCalibrationThread.get(); }
    bool OperationRunning() const;
    // A read of the device's block (the window's opening's or Start's) has not been shown yet.
    bool BlockReadRunning() const;

    // The controls, for the host's tests.
    QAction *tbGet = nullptr, *tbClear = nullptr, *tbRead = nullptr, *tbStart = nullptr, *tbStopRun = nullptr,
            *tbNext = nullptr, *tbFinish = nullptr, *tbAccept = nullptr, *tbExit = nullptr,
            *tbClearResponse = nullptr, *tbSaveResponse = nullptr;
    QComboBox *cbCOMPort = nullptr, *cbCalibrationType = nullptr, *cbRelativePositionsIn = nullptr;
    QLineEdit *edRefAzimuth = nullptr, *edMdec = nullptr, *edLatitude = nullptr, *edLongitude = nullptr,
              *edAltitude = nullptr, *edBias = nullptr;
    QToolButton *btMdecAuto = nullptr;
    QTimeEdit *seAccumulationTime = nullptr;
    QDateEdit *dtpDate = nullptr;
    QPlainTextEdit *mResponse = nullptr;
    QLabel *sbStatusText = nullptr;
    QProgressBar *sbProgress = nullptr;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void FormShow();
    // The device's block is read off the window's thread, once the window is up and again by
    // Start, and shown or started from when it has come (or told why it did not).
    struct BlockRead;
    void StartBlockRead(std::shared_ptr<BlockRead> read);
    void BlockReadDone(const BlockRead &read);
    void StopBlockRead();
    void StartWithBlock(const BlockRead &read);
    // Why the block was not read, with the system's word for a port that did not open; forStart:
    // as Start tells it, the read being its own.
    static QString UnreadableBlockText(const BlockRead &read, bool forStart);
    void Refresh();
    void tbRunButtonsClick(QAction *button);
    void tbFinishButtonsClick(QAction *button);
    void SaveResponse();
    void edMdecClickBtn();
    void StartOperation(P_EmbClbType kind, const TKRYStartClbPayload &payload, const QString &port);
    void StopOperation();
    TWmmInput ShownWmmInput() const;
    float Value(const QLineEdit *edit) const;

    TClbSharedState FShared;
    QStringList FTexts;
    std::unique_ptr<TFieldCalibrationThread> FFieldCalibrationThread;
    QTimer *FProgressTimer = nullptr;
    bool FShown = false;
    // A read of the block, what it gave and, for Start, what the operator started with.
    struct BlockRead {
        QString Port;
        quint32 Baud = 0;
        bool Ok = false;
        bool PortOpened = false;
        QString OpenError;      // the system's word when the port did not open
        TPrmData Prm{};
        bool ForStart = false;
        P_EmbClbType Kind{};
        TKRYStartClbPayload Payload{};
        TStartReport Report;
    };
    TDeviceRead FBlockReader;
    QElapsedTimer FBlockReadClock;
    QString CLb2DName, CLb2D2TName, CLb3DName, Zone3DName, VG3DName;
    QList<QLabel *> FPlaceLabels;
    QList<QLabel *> FLabels;
    QToolBar *tbMain = nullptr;
    QGroupBox *gbPreferences = nullptr, *gbInputData = nullptr, *gbResponse = nullptr;
};

#endif
