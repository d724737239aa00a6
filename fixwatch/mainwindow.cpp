#include "fixwatch/mainwindow.h"

#include "fixwatch/comportdatareader.h"
#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/hemispheremessagefilewriter.h"
#include "fixwatch/hemispheremessageparserpresenter.h"
#include "fixwatch/mainwindowform.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/novatelmessagefilewriter.h"
#include "fixwatch/novatelmessageparserpresenter.h"
#include "fixwatch/parserconnector.h"
#include "fixwatch/pserial.h"
#include "fixwatch/ubloxbinarymessageparser.h"
#include "fixwatch/ubloxmessagefilewriter.h"
#include "fixwatch/ubloxmessageparserpresenter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStatusBar>

// The icons are compiled into this library; a static library's resources must be registered
// by name before the first widget asks for them.
static void initFixwatchResources()
{
    Q_INIT_RESOURCE(fixwatch);
}

namespace fixwatch {

namespace {

// A failure's text is wrapped to the window's width, so the cause at its end is never cut
// off: the line asks for the height its text takes at the width it has. Asked for a height
// for a width, the status bar would answer for its narrowest and grow the window needlessly.
class StatusLine : public QLabel
{
public:
    StatusLine()
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    QSize sizeHint() const override { return fitted(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return fitted(QLabel::minimumSizeHint()); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    QSize fitted(QSize hint) const
    {
        if (width() > 0)
            hint.setHeight(heightForWidth(width()));
        return hint;
    }
};

} // namespace

const char *const MainWindow::portComboName = "gnssSerial_ComboBox";

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindowForm)
{
    initFixwatchResources();
    ui->setupUi(this);

    serial = new PSerial(this);
    settings.baudRate = 115200;
    settings.dataBits = 8;
    settings.parity = 0;
    settings.stopBits = 1;
    settings.flowControl = 0;
    serial->setSettings(&settings);

    reader = new ComPortDataReader(serial, this);
    connector = new ParserConnector(reader);

    novatelParser_ = new NovatelBinaryMessageParser(this);
    hemisphereParser_ = new HemisphereBinaryMessageParser(this);
    ubloxParser_ = new UbloxBinaryMessageParser(this);
    connector->addParser(novatelParser_);
    connector->addParser(hemisphereParser_);
    connector->addParser(ubloxParser_);

    novatelWriter_ = new NovatelMessageFileWriter(this);
    hemisphereWriter_ = new HemisphereMessageFileWriter(this);
    ubloxWriter_ = new UbloxMessageFileWriter(this);

    novatelPresenter = new NovatelMessageParserPresenter(novatelParser_, this);
    hemispherePresenter = new HemisphereMessageParserPresenter(hemisphereParser_, this);
    ubloxPresenter = new UbloxMessageParserPresenter(ubloxParser_, this);
    novatelPresenter->attachView(novatelWriter_);
    hemispherePresenter->attachView(hemisphereWriter_);
    ubloxPresenter->attachView(ubloxWriter_);

    // A recording that silently stops would look like a quiet receiver; say so where the
    // operator sees it without stopping the flow of data.
    for (MessageFileWriter *writer : writers()) {
        connect(writer, &MessageFileWriter::writeFailed, this,
                [this, writer](const QString &message) { sayFailure(writer, message); });
        connect(writer, &MessageFileWriter::failureOver, this, [this, writer] { failureOver(writer); });
    }

    ui->gnssSerial_ComboBox->installEventFilter(this);

    connect(ui->connect_Button, &QPushButton::clicked, this, &MainWindow::connectSerialPort);
    connect(ui->write_Button, &QPushButton::toggled, this, &MainWindow::writeBinaryMessages);
    connect(ui->selectExistingDirectory_Button, &QPushButton::clicked, this,
            &MainWindow::setExistingDirectory);

    writeFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    ui->writeDirectory_label->setText(writeFolder);
}

MainWindow::~MainWindow()
{
    // The writers outlive this part of the window, and must not tell it of their files.
    for (MessageFileWriter *writer : writers())
        disconnect(writer, nullptr, this, nullptr);
    delete connector;
    connector = nullptr;
    serial->close();
    delete serial;
    serial = nullptr;
    delete ui;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched
        && watched->objectName() == QLatin1String(portComboName)) {
        QComboBox *combo = ui->gnssSerial_ComboBox;
        const QString current = combo->currentText();
        combo->clear();
        combo->insertItems(0, PSerial::availablePortNames());
        combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    return false;
}

void MainWindow::connectSerialPort(bool checked)
{
    if (checked) {
        bool ok = false;
        const uint baud = ui->gnssSerialSpeed_ComboBox->currentText().toUInt(&ok, 10);
        settings.baudRate = ok ? qint32(qMin<uint>(baud, 0x7FFFFFFF)) : 0;
        serial->setSettings(&settings);
        serial->close();
        const QString port = ui->gnssSerial_ComboBox->currentText();
        if (!serial->open(port)) {
            ui->connect_Button->setChecked(false);
            // A button that only pops back out tells the operator nothing.
            sayFailure(ui->connect_Button,
                port.isEmpty()
                    ? QCoreApplication::translate("MainWindow", "No port chosen: choose one under \"Set port:\", then Connect.")
                    : QCoreApplication::translate("MainWindow", "Cannot open %1 at %2 baud: %3.")
                          .arg(port)
                          .arg(settings.baudRate)
                          .arg(serial->openError()));
            return;
        }
        // A new session: what failed in the last one, or at opening a port, is past.
        failureOver(ui->connect_Button);
        for (MessageFileWriter *writer : writers())
            failureOver(writer);
        ui->gnssSerial_ComboBox->setEnabled(false);
        ui->gnssSerialSpeed_ComboBox->setEnabled(false);
        ui->connect_Button->setText(QCoreApplication::translate("MainWindow", "Disconnect"));
    } else {
        serial->close();
        takeChunksRead();
        // No byte will follow: the start of a frame still held can never come whole.
        for (BinaryMessageParser *parser : connector->parserList())
            parser->finish();
        ui->gnssSerial_ComboBox->setEnabled(true);
        ui->gnssSerialSpeed_ComboBox->setEnabled(true);
        ui->write_Button->setChecked(false);
        // With the port closed no late frame will come: a file kept open for one (Write off
        // moments before) is closed now, and the next Write makes a new one.
        for (MessageFileWriter *writer : writers())
            writer->stopRecordingNow();
        ui->connect_Button->setText(QCoreApplication::translate("MainWindow", "Connect"));
    }
}

void MainWindow::writeBinaryMessages(bool on)
{
    if (on) {
        // A folder that cannot take the files refuses Write: recording anywhere else would land
        // where the operator did not ask.
        QString why;
        bool taken = makeRecordingFolder(writeFolder, &why);
        for (MessageFileWriter *writer : writers())
            taken = taken && writer->setWriteDirectory(writeFolder, &why);
        if (!taken) {
            const QSignalBlocker quiet(ui->write_Button);
            ui->write_Button->setChecked(false);
            sayFailure(ui->writeDirectory_label, refusalText(writeFolder, why));
            return;
        }
        failureOver(ui->writeDirectory_label);
        for (MessageFileWriter *writer : writers())
            writer->startRecording();
    } else {
        // A frame still arriving is kept by its parser: it is recorded if Write is on again
        // by the time its last byte comes.
        takeChunksRead();
        for (MessageFileWriter *writer : writers())
            writer->stopRecording();
    }
}

QList<MessageFileWriter *> MainWindow::writers() const
{
    return {novatelWriter_, hemisphereWriter_, ubloxWriter_};
}

QString MainWindow::refusalText(const QString &folder, const QString &why)
{
    return QCoreApplication::translate("MainWindow", "Cannot record into %1: %2")
        .arg(QDir::toNativeSeparators(folder), why);
}

void MainWindow::takeChunksRead()
{
    QCoreApplication::sendPostedEvents(reader, QEvent::MetaCall);
}

bool MainWindow::setRecordingFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Refused at once, so that the label never names a folder the files cannot go to.
    QString why;
    if (!makeRecordingFolder(folder, &why)) {
        sayFailure(ui->writeDirectory_label, refusalText(folder, why));
        return false;
    }
    failureOver(ui->writeDirectory_label);
    writeFolder = folder;
    ui->writeDirectory_label->setText(writeFolder);
    return true;
}

void MainWindow::setExistingDirectory()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QCoreApplication::translate("MainWindow", "Open Directory"), writeFolder,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    setRecordingFolder(folder);
}

void MainWindow::sayFailure(const QObject *about, const QString &text)
{
    failureOver(about);
    failures.append({about, text});
    showLatestFailure();
}

void MainWindow::failureOver(const QObject *about)
{
    for (qsizetype i = failures.size() - 1; i >= 0; --i)
        if (failures.at(i).first == about)
            failures.removeAt(i);
    showLatestFailure();
}

void MainWindow::showLatestFailure()
{
    const QString text = failures.isEmpty() ? QString() : failures.last().second;
    if (!statusLine_) {
        if (text.isEmpty())
            return;
        statusLine_ = new StatusLine;
        statusLine_->setObjectName(QStringLiteral("status_Label"));
        // The bar made now is laid out by the window later: at the window's width from the
        // start, its line's first height is not that of a narrow column.
        QStatusBar *bar = statusBar();
        bar->resize(width(), bar->height());
        statusLine_->resize(width(), statusLine_->height());
        bar->addWidget(statusLine_, 1);
    }
    statusLine_->setText(text);
}

QString MainWindow::statusText() const
{
    return statusLine_ ? statusLine_->text() : QString();
}

} // namespace fixwatch
