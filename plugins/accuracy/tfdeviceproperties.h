#ifndef TFDEVICEPROPERTIES_H
#define TFDEVICEPROPERTIES_H

#include "plugins/common/tdeviceread.h"
#include "plugins/common/tmui.h"
#include "plugins/common/vistrelconststypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSerialPort;
class QSpinBox;
class TSoundThread;

// "Device Properties": how many devices take part in an accuracy test (1 to 16), each one's
// port and baud rate; "Scan" reads every listed device's parameter block, information and
// firmware version and shows the names they report. The dialog keeps one parameter record per
// device for the readers and the ".prm" files, and the choice of the Helmholtz-coil controller.
//
// The scan reads one row at a time on a thread of its own, so that the dialog goes on painting
// and says which device it reads; the Scan button is its Cancel meanwhile, and closing the
// dialog cancels it too. A failed read shows the box that names the port and the cause and
// ends the scan at that row; a cancelled scan ends where it was, without a box.
//
//   idle --Scan--> row 1: open, block (10 tries), firmware version (10 tries) -> row 2 ...
//   a row failed: its box, idle     Cancel or close: the row's read ends at once, idle
//   every row read: OK when every row has a name
class TFDeviceProperties : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxDevices = 16;
    static constexpr int kCoilControllerBaud = 38400;

    struct TComPortEntry {
        QString Port;      // "\\.\" followed by the port text
        quint32 Rate = 0;
    };

    explicit TFDeviceProperties(QWidget *parent = nullptr);
    ~TFDeviceProperties() override;

    // The box text of a read that failed: a port that did not open, with the system's cause
    // (openError), or else an open port whose device did not answer, followed by silence.
    static QString ReadFailureText(const QString &port, quint32 rate, const QString &openError,
                                   const QString &silence);
    // A device's record as a scan keeps it: CurrPrmData with the time it was read, format 0, and
    // Termonominal from its block. The scan's rows and the timer window's read come through it.
    void TakeRecord(const TPrmData &prm);
    // Writes the record's block to the device; a success plays "complete" and, with
    // DispResult, says so in a box.
    bool LoadPrmToKRY(const TPrmData &prm, const QString &port, quint32 rate, bool DispResult);
    // Sends one controller command: Value's characters (low 8 bits) and CR, byte by byte, then
    // pauses 300 ms. A failed write closes the port and says "Cannot write to COM-port!" and why.
    bool SendHelmholtsCoils(QSerialPort *ComHCC, const QString &Value);
    // The same without the box, for a thread of the window's own: a failed write closes the port
    // and gives why (the port, the command, the system's word). Each byte is waited for up to
    // 1 s, in short steps that a stop request to the calling thread ends.
    static bool WriteHelmholtsCoils(QSerialPort *ComHCC, const QString &Value, QString *why);
    // The controller's three commands for a position angle in degrees: the field along X, Y, Z.
    static QStringList HelmholtsCoilsCommands(double angle);

    // The port texts of the rows and the controller, and the baud rates offered.
    static QStringList BaudRates();

    int ProgramType = 117;
    QSpinBox *DeviceNum = nullptr;
    QVector<QLineEdit *> mas_name_Vistrel;
    QVector<QComboBox *> mas_ComBox_Port;
    QVector<QComboBox *> mas_ComBox_Baud;
    QCheckBox *cbHCC = nullptr;
    QComboBox *ComHCC = nullptr;
    QComboBox *BaudHCC = nullptr;
    QPushButton *KRYScan = nullptr;
    QPushButton *bRefresh = nullptr;
    QPushButton *KRYOK = nullptr;
    // Which device the scan reads, while it does.
    QLabel *ScanStatus = nullptr;

    TPrmData PrmData[kMaxDevices];
    TPrmData CurrPrmData;
    qint16 Termonominal[10] = {};
    TComPortEntry mas_ComPort_all[kMaxDevices];

    const TMUI &Mui() const { return FMUI; }
    bool ScanRunning() const { return FScanRow >= 0; }

public slots:
    void done(int r) override;
    void DeviceNumChange();
    void cbHCCClick();
    void bRefreshClick();
    void KRYScanClick();
    void KRYOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // 0 success (with the sound: "complete"), 1 failure: the error box; answers success.
    bool HandleResult(int code, bool sound);
    static QString NameOf(const TPrmData &prm);
    // What a row's read gave, filled on the scan's thread.
    struct RowRead {
        QString Port;
        quint32 Rate = 0;
        QString OpenError;
        TPrmData Prm{};
        bool BlockRead = false;
        int FirmwareResult = 1;
        QString Version;
    };
    void ScanRow(int row);
    void RowReadDone(int row, const RowRead &read);
    void EndScan();
    void CancelScan();

    TMUI FMUI;
    TSoundThread *FSoundThread = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label31 = nullptr;
    QLabel *Label32 = nullptr;
    QLabel *Label33 = nullptr;
    QVector<QWidget *> FRowWidgets[kMaxDevices];
    TDeviceRead FScanRead;
    int FScanRow = -1;
};

#endif
