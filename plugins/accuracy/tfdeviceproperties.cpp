/*
 * Builds a dialog of device rows, reads each row's device over its serial port, and writes
 * commands to a coil controller. A scan is a chain: KRYScanClick copies the rows' ports and rates
 * into mas_ComPort_all and calls ScanRow, whose read ends in RowReadDone, which stores the record
 * and starts the next row or ends the scan. FScanRow tells whether a scan runs; ScanRow sets it
 * and EndScan resets it to -1. CurrPrmData is the working record carried from row to row, copied
 * to PrmData once a row is complete.
 */
#include "plugins/accuracy/tfdeviceproperties.h"

#include "plugins/accuracy/accuracyprompts.h"
#include "plugins/accuracy/tsoundthread.h"
#include "plugins/accuracy/tvistrelshtatthread.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "protocol/programtypecodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The constructor preselects "115200" by its text, so that entry has to stay in the list.
const char *const kBaudRates[] = {"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400", "460800"};
constexpr int kFirmVerSize = int(sizeof(TPrmData::FirmVer));

// Days since 1899-12-30 in local time, the record's date-time.
double nowAsRecordDate()
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // 86400000 is the milliseconds of a day, so the fraction is the time of day: 36 hours after
    // the epoch gives 1.5.
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// The field need not hold a terminating zero: the text ends at the first zero or after size
// characters.
QString fixedText(const char *field, int size)
{
    int n = 0;
    // The bound is tested before the character, so a completely filled field is not read past its
    // end.
    while (n < size && field[n] != '\0')
        ++n;
    return QString::fromLatin1(field, n);
}

// When ports are found the first one becomes current, replacing whatever was chosen or typed in
// the box before.
void fillPorts(QComboBox *box, const QStringList &ports)
{
    box->clear();
    box->addItems(ports);
    if (!ports.isEmpty())
        box->setCurrentIndex(0);
}

} // namespace

TFDeviceProperties::TFDeviceProperties(QWidget *parent) : QDialog(parent)
{
    // ScanRow copies CurrPrmData before anything has been read, so both start as zero bytes.
    // Clearing them this way requires TPrmData to stay trivially copyable.
    std::memset(PrmData, 0, sizeof PrmData);
    std::memset(&CurrPrmData, 0, sizeof CurrPrmData);
    setObjectName(QStringLiteral("FDeviceProperties"));
    setWindowTitle(FMUI.Text.value(282));
    FSoundThread = new TSoundThread(TSoundThread::DefaultSoundDir(), this);

    auto *top = new QVBoxLayout(this);
    auto *countRow = new QHBoxLayout;
    Label1 = new QLabel(FMUI.Text.value(283));
    DeviceNum = new QSpinBox;
    DeviceNum->setObjectName(QStringLiteral("DeviceNum"));
    DeviceNum->setRange(1, kMaxDevices);
    DeviceNum->setValue(1);
    // The count changes by its arrows only.
    if (auto *edit = DeviceNum->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    countRow->addWidget(Label1);
    countRow->addWidget(DeviceNum);
    countRow->addStretch();
    top->addLayout(countRow);

    auto *grid = new QGridLayout;
    Label31 = new QLabel(FMUI.Text.value(83));
    Label32 = new QLabel(FMUI.Text.value(72));
    Label33 = new QLabel(FMUI.Text.value(73));
    grid->addWidget(Label31, 0, 1);
    grid->addWidget(Label32, 0, 2);
    grid->addWidget(Label33, 0, 3);
    // All 16 rows are built once and stay at the same index in the mas_ lists, FRowWidgets and
    // PrmData; DeviceNumChange only shows or hides them.
    for (int i = 0; i < kMaxDevices; ++i) {
        auto *number = new QLabel(QString::number(i + 1));
        auto *name = new QLineEdit(FMUI.Text.value(293));
        // The number is padded to two digits: row 0 is named KRYName01 and row 9 KRYName10.
        name->setObjectName(QStringLiteral("KRYName%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        auto *port = new QComboBox;
        port->setObjectName(QStringLiteral("KRYCOM%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // A port the system does not list (a pseudo-terminal, a by-id path) can be typed in.
        port->setEditable(true);
        port->setMinimumContentsLength(12);
        auto *baud = new QComboBox;
        baud->setObjectName(QStringLiteral("KRYBr%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        baud->addItems(BaudRates());
        baud->setCurrentText(QStringLiteral("115200"));
        // Grid row 0 holds the headings, so the device at index i sits in grid row i + 1.
        grid->addWidget(number, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(port, i + 1, 2);
        grid->addWidget(baud, i + 1, 3);
        mas_name_Vistrel.append(name);
        mas_ComBox_Port.append(port);
        mas_ComBox_Baud.append(baud);
        FRowWidgets[i] = {number, name, port, baud};
    }
    top->addLayout(grid);

    auto *coilRow = new QHBoxLayout;
    cbHCC = new QCheckBox(FMUI.Text.value(307));
    cbHCC->setObjectName(QStringLiteral("cbHCC"));
    ComHCC = new QComboBox;
    ComHCC->setObjectName(QStringLiteral("ComHCC"));
    ComHCC->setEditable(true);
    ComHCC->setMinimumContentsLength(12);
    BaudHCC = new QComboBox;
    BaudHCC->setObjectName(QStringLiteral("BaudHCC"));
    BaudHCC->addItem(QString::number(kCoilControllerBaud));
    // Matches the unticked box: cbHCCClick runs only when the tick changes, so the first state is
    // set here.
    ComHCC->hide();
    BaudHCC->hide();
    coilRow->addWidget(cbHCC);
    coilRow->addWidget(ComHCC);
    coilRow->addWidget(BaudHCC);
    coilRow->addStretch();
    top->addLayout(coilRow);

    auto *buttons = new QHBoxLayout;
    bRefresh = new QPushButton(FMUI.Text.value(357));
    bRefresh->setObjectName(QStringLiteral("bRefresh"));
    KRYScan = new QPushButton(FMUI.Text.value(284));
    KRYScan->setObjectName(QStringLiteral("KRYScan"));
    KRYOK = new QPushButton(FMUI.Text.value(68));
    KRYOK->setObjectName(QStringLiteral("KRYOK"));
    KRYOK->setDefault(true);
    KRYOK->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise; without these two calls, Enter
    // on a focused Refresh or Scan would press it instead of leaving the key to KRYOK.
    bRefresh->setAutoDefault(false);
    KRYScan->setAutoDefault(false);
    // Empty while no scan runs; it takes the room between the buttons and never widens the
    // dialog.
    ScanStatus = new QLabel;
    ScanStatus->setObjectName(QStringLiteral("ScanStatus"));
    ScanStatus->setWordWrap(true);
    ScanStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttons->addWidget(bRefresh);
    buttons->addWidget(ScanStatus, 1);
    buttons->addWidget(KRYScan);
    buttons->addWidget(KRYOK);
    top->addLayout(buttons);

    // Called directly because DeviceNum got its value before any connection was made. Without
    // these calls the port boxes would start empty and all 16 rows would show.
    bRefreshClick();
    DeviceNumChange();
    connect(DeviceNum, qOverload<int>(&QSpinBox::valueChanged), this, &TFDeviceProperties::DeviceNumChange);
    connect(cbHCC, &QCheckBox::toggled, this, &TFDeviceProperties::cbHCCClick);
    connect(bRefresh, &QPushButton::clicked, this, &TFDeviceProperties::bRefreshClick);
    connect(KRYScan, &QPushButton::clicked, this, &TFDeviceProperties::KRYScanClick);
    connect(KRYOK, &QPushButton::clicked, this, &TFDeviceProperties::KRYOKClick);
}

// The completion callback of a read captures this, so a running read is stopped before the members
// it uses are destroyed.
TFDeviceProperties::~TFDeviceProperties()
{
    FScanRead.Stop();
}

QStringList TFDeviceProperties::BaudRates()
{
    QStringList rates;
    for (const char *r : kBaudRates)
        rates << QString::fromLatin1(r);
    return rates;
}

void TFDeviceProperties::showEvent(QShowEvent *event)
{
    // ProgramType is a public field that can be set after construction, so it is looked at when
    // the dialog is shown, not when it is built.
    cbHCC->setVisible(ProgramType == ptTELV);
    QDialog::showEvent(event);
}

void TFDeviceProperties::cbHCCClick()
{
    ComHCC->setVisible(cbHCC->isChecked());
    BaudHCC->setVisible(cbHCC->isChecked());
}

void TFDeviceProperties::bRefreshClick()
{
    // The system is asked once and the same list goes to all rows and the controller box.
    const QStringList ports = TVistrelCOM::GetSystemCOMList(QStringLiteral("COM"));
    for (QComboBox *box : mas_ComBox_Port)
        fillPorts(box, ports);
    fillPorts(ComHCC, ports);
}

void TFDeviceProperties::DeviceNumChange()
{
    // A new count makes an earlier scan insufficient, since a row just shown may not have been
    // read; only another full scan enables OK again.
    KRYOK->setEnabled(false);
    for (int i = 0; i < kMaxDevices; ++i)
        for (QWidget *w : FRowWidgets[i])
            w->setVisible(i < DeviceNum->value());
}

bool TFDeviceProperties::HandleResult(int code, bool sound)
{
    // The sound flag matters for success alone; any code other than 0 shows the box.
    if (code == 0) {
        if (sound)
            FSoundThread->Play(SOUND_COMPLETE);
        return true;
    }
    AccuracyPrompts::ShowBox(this, QMessageBox::Critical, windowTitle(), FMUI.Text.value(125));
    return false;
}

QString TFDeviceProperties::ReadFailureText(const QString &port, quint32 rate, const QString &openError,
                                            const QString &silence)
{
    const QString where = TVistrelCOM::SystemPortName(port);
    if (!openError.isEmpty())
        return TVistrelShtatThread::OpenFailedText(port, rate, openError, QStringLiteral("\n"));
    return tr("The device did not answer on %1 at %2 baud: %3").arg(where).arg(rate).arg(silence);
}

void TFDeviceProperties::TakeRecord(const TPrmData &prm)
{
    // A caller may pass CurrPrmData itself, and then only the fields below change.
    if (&prm != &CurrPrmData)
        CurrPrmData = prm;
    // Set after the copy, which would otherwise put the source's own date and format back.
    CurrPrmData.CreationDate = nowAsRecordDate();
    CurrPrmData.OutputDataFormat = 0;
    Termonominal[0] = CurrPrmData.Params.T_Nominal_0;
    // The source array's size sets the length, so it must not exceed the nine 16-bit elements (18
    // bytes) that follow index 0 in Termonominal.
    std::memcpy(Termonominal + 1, CurrPrmData.Params.T_Nominal_1_8, sizeof CurrPrmData.Params.T_Nominal_1_8);
}

bool TFDeviceProperties::LoadPrmToKRY(const TPrmData &prm, const QString &port, quint32 rate, bool DispResult)
{
    quint8 tries = 0;
    // HandleResult plays the sound or shows the error box, so the box below is added on success
    // only.
    const bool ok = HandleResult(WritePrmData(port, rate, prm, &tries), true);
    if (ok && DispResult)
        AccuracyPrompts::ShowBox(this, QMessageBox::Information, windowTitle(), FMUI.Text.value(556));
    return ok;
}

// IDN is preferred and Device_Name is used when IDN is empty; if both are empty, so is the result.
QString TFDeviceProperties::NameOf(const TPrmData &prm)
{
    const QString idn = fixedText(prm.Params.IDN, int(sizeof prm.Params.IDN));
    return idn.isEmpty() ? fixedText(prm.Params.Device_Name, int(sizeof prm.Params.Device_Name)) : idn;
}

void TFDeviceProperties::KRYScanClick()
{
    // The same button starts and cancels, so a click during a scan must not reach the code that
    // resets the rows.
    if (ScanRunning()) {
        CancelScan();
        return;
    }
    KRYOK->setEnabled(false);
    const int n = DeviceNum->value();
    const QString noName = FMUI.Text.value(293);
    for (int i = 0; i < n; ++i) {
        // Resetting every row to be read lets RowReadDone recognise a row without a name, and
        // stops a name from an earlier scan standing for a device not read this time.
        mas_name_Vistrel[i]->setText(noName);
        // "COM12" becomes "\\.\COM12", the form Windows needs for port numbers above 9. Trimming
        // drops blanks around a typed name.
        mas_ComPort_all[i].Port = QStringLiteral("\\\\.\\") + mas_ComBox_Port[i]->currentText().trimmed();
        bool isNumber = false;
        const quint32 rate = mas_ComBox_Baud[i]->currentText().toUInt(&isNumber);
        // Not a number: a rate no port accepts, so the read fails with the usual box.
        mas_ComPort_all[i].Rate = isNumber ? rate : quint32(-1);
    }
    // The rows being read stay as they are until the scan has ended.
    DeviceNum->setEnabled(false);
    bRefresh->setEnabled(false);
    for (int i = 0; i < kMaxDevices; ++i) {
        mas_ComBox_Port[i]->setEnabled(false);
        mas_ComBox_Baud[i]->setEnabled(false);
    }
    KRYScan->setText(FMUI.Text.value(69));
    ScanRow(0);
}

void TFDeviceProperties::ScanRow(int row)
{
    FScanRow = row;
    // Both callables share this object, so it lives as long as either does. The reading one
    // captures nothing else and so never touches the dialog's own fields.
    auto read = std::make_shared<RowRead>();
    read->Port = mas_ComPort_all[row].Port;
    read->Rate = mas_ComPort_all[row].Rate;
    // A failed information read keeps the information read before.
    read->Prm = CurrPrmData;
    ScanStatus->setText(tr("Reading device %1 of %2 on %3 at %4 baud ...")
                            .arg(row + 1)
                            .arg(DeviceNum->value())
                            .arg(TVistrelCOM::SystemPortName(read->Port))
                            .arg(read->Rate));
    FScanRead.Start(
        [read] {
            // The exchanges tell only that they failed. A port that does not open is told at
            // once and why, from an open of its own, instead of after the tries of every exchange.
            {
                // The probe lives only within these braces, so it is destroyed before the reads
                // below are given the same port.
                const TVistrelCOM probe(read->Port, read->Rate, false);
                if (!probe.Opened()) {
                    read->OpenError = probe.OpenError();
                    return;
                }
            }
            // The information read is one try and never shown; the block read makes up to 10.
            read->BlockRead = ReadPrmDataAndDevInfo(read->Port, read->Rate, read->Prm);
            // FirmwareResult stays at its initial 1 here; RowReadDone checks BlockRead first and
            // never gets to it.
            if (!read->BlockRead)
                return;
            quint8 tries = 0;
            read->FirmwareResult = ReadFirmwareVersion(read->Port, read->Rate, read->Version, &tries);
        },
        [this, row, read] { RowReadDone(row, *read); });
}

// Takes the outcome in order: no port or no block, no firmware version, then success. Each failure
// ends the scan at this row, so later rows are not tried.
void TFDeviceProperties::RowReadDone(int row, const RowRead &read)
{
    if (!read.OpenError.isEmpty() || !read.BlockRead) {
        // Only the device information is taken over from a failed read; the rest of CurrPrmData
        // and the row's PrmData entry stay as they were. If the port did not open, this is the
        // value ScanRow copied in, so nothing changes.
        CurrPrmData.DeviceInfo = read.Prm.DeviceInfo;
        EndScan();
        AccuracyPrompts::ShowBox(this, QMessageBox::Critical, windowTitle(),
                                 ReadFailureText(read.Port, read.Rate, read.OpenError,
                                                 tr("it did not send its parameter block.")));
        return;
    }
    // Comes before the firmware check, so after a failed version read CurrPrmData already holds
    // this device's block while PrmData[row] still holds the earlier record.
    TakeRecord(read.Prm);
    // The box of a failure comes with the scan ended; a success plays "complete".
    if (read.FirmwareResult != 0)
        EndScan();
    if (!HandleResult(read.FirmwareResult, true))
        return;
    // The text keeps a terminating zero inside the field.
    std::memset(CurrPrmData.FirmVer, 0, sizeof CurrPrmData.FirmVer);
    // Clearing the whole field first also removes what a longer previous text would leave behind a
    // shorter one.
    const QByteArray text = read.Version.toLatin1().left(kFirmVerSize - 1);
    std::memcpy(CurrPrmData.FirmVer, text.constData(), size_t(text.size()));
    // Stored only now that block, date and version belong together.
    PrmData[row] = CurrPrmData;
    mas_name_Vistrel[row]->setText(NameOf(CurrPrmData));
    // The count is read from the spin box again for each row; it equals the count at the start
    // because KRYScanClick disabled the box. With a count of 3, rows 0 and 1 go on and row 2 falls
    // through to the end.
    if (row + 1 < DeviceNum->value()) {
        // This starts FScanRead again from within its own completion callback, so Start has to
        // accept a call from there.
        ScanRow(row + 1);
        return;
    }
    EndScan();
    const QString noName = FMUI.Text.value(293);
    // The test is for the placeholder text itself, so one row still showing it keeps OK off.
    bool named = true;
    for (int i = 0; i < DeviceNum->value(); ++i)
        named = named && mas_name_Vistrel[i]->text() != noName;
    KRYOK->setEnabled(named);
}

// Brings the controls back to idle after success, failure or cancel. It leaves KRYOK alone:
// KRYScanClick has disabled it, and only the full-success path enables it afterwards.
void TFDeviceProperties::EndScan()
{
    FScanRow = -1;
    ScanStatus->clear();
    KRYScan->setText(FMUI.Text.value(284));
    DeviceNum->setEnabled(true);
    bRefresh->setEnabled(true);
    for (int i = 0; i < kMaxDevices; ++i) {
        mas_ComBox_Port[i]->setEnabled(true);
        mas_ComBox_Baud[i]->setEnabled(true);
    }
}

void TFDeviceProperties::CancelScan()
{
    // The row's read ends at the request, its result dropped: that row and the rows after it
    // keep "No Name", and OK stays off.
    FScanRead.Stop();
    // Follows the stop, so the rows are unlocked only when no read is using them.
    EndScan();
}

// QDialog brings accept, reject and the close box through here, so this one override ends a scan
// for every way of closing.
void TFDeviceProperties::done(int r)
{
    if (ScanRunning())
        CancelScan();
    QDialog::done(r);
}

void TFDeviceProperties::KRYOKClick()
{
    for (int i = 0; i < DeviceNum->value(); ++i) {
        QString name = mas_name_Vistrel[i]->text();
        // Only trailing spaces go: "Unit 1  " becomes "Unit 1", leading spaces stay, and a name of
        // spaces alone becomes empty.
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        mas_name_Vistrel[i]->setText(name);
    }
    accept();
}

QStringList TFDeviceProperties::HelmholtsCoilsCommands(double angle)
{
    const double a = angle * M_PI / 180.0;
    // nearbyint takes a half to the even neighbour.
    const long x = std::lrint(std::nearbyint(20000.0 * std::cos(a)));
    const long y = std::lrint(-std::nearbyint(20000.0 * std::sin(a)));
    return {QStringLiteral("X%1").arg(x), QStringLiteral("Y%1").arg(y), QStringLiteral("Z46000")};
}

bool TFDeviceProperties::SendHelmholtsCoils(QSerialPort *ComHCC, const QString &Value)
{
    QString why;
    const bool written = WriteHelmholtsCoils(ComHCC, Value, &why);
    if (!written)
        AccuracyPrompts::ShowBox(this, QMessageBox::Critical, windowTitle(), FMUI.Text.value(132) + QLatin1Char('\n') + why);
    return written;
}

// An empty failure text means "go on": both loops test it, so the first cause ends the sending and
// is the one reported. A null or closed port sets it before the first byte.
bool TFDeviceProperties::WriteHelmholtsCoils(QSerialPort *ComHCC, const QString &Value, QString *why)
{
    constexpr int kByteWaitMs = 1000;
    constexpr int kStepMs = 10;
    QByteArray bytes;
    // One byte per UTF-16 unit: "X100" gives four bytes, five with the CR, while a character above
    // 0xFF loses its high byte.
    for (const QChar c : Value)
        bytes.append(char(c.unicode() & 0xFF));
    bytes.append('\r');
    const QString port = ComHCC ? ComHCC->portName() : QString();
    QString failure = ComHCC && ComHCC->isOpen() ? QString() : QStringLiteral("the port is not open");
    QThread *self = QThread::currentThread();
    for (int i = 0; failure.isEmpty() && i < bytes.size(); ++i) {
        if (ComHCC->write(bytes.constData() + i, 1) != 1) {
            failure = ComHCC->errorString();
            break;
        }
        // The clock starts anew for each byte, so the limit is not for the whole command: "Z46000"
        // with its CR is 7 bytes and may take nearly 7 s.
        QElapsedTimer clock;
        clock.start();
        while (failure.isEmpty() && ComHCC->bytesToWrite() > 0) {
            if (self->isInterruptionRequested()) {
                failure = QStringLiteral("stopped");
            } else if (clock.elapsed() >= kByteWaitMs) {
                failure = QStringLiteral("a byte was not taken within %1 ms").arg(kByteWaitMs);
            } else {
                // Drops the timeout left by the previous step, so that error() below speaks of
                // this wait alone.
                ComHCC->clearError();
                const bool drained = ComHCC->waitForBytesWritten(kStepMs);
                // A timeout of one 10 ms step is normal and leads to another pass; other errors
                // end the sending.
                if (!drained && ComHCC->error() != QSerialPort::NoError && ComHCC->error() != QSerialPort::TimeoutError)
                    failure = ComHCC->errorString();
            }
        }
    }
    if (!failure.isEmpty()) {
        // Part of the command may already be out. With the port closed, later commands fail at the
        // open check until it is opened again.
        if (ComHCC)
            ComHCC->close();
        if (why)
            *why = QStringLiteral("%1: the command \"%2\" could not be written: %3").arg(port, Value, failure);
    }
    // The pause follows a failure as well, so every call takes at least this long.
    PauseFor(300);
    return failure.isEmpty();
}
