#pragma once

#include "fixwatch/p_serialsettings.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>

class QLabel;

namespace fixwatch {

namespace Ui {
class MainWindowForm;
}

class ComPortDataReader;
class HemisphereBinaryMessageParser;
class HemisphereMessageFileWriter;
class HemisphereMessageParserPresenter;
class MessageFileWriter;
class NovatelBinaryMessageParser;
class NovatelMessageFileWriter;
class NovatelMessageParserPresenter;
class ParserConnector;
class PSerial;
class UbloxBinaryMessageParser;
class UbloxMessageFileWriter;
class UbloxMessageParserPresenter;

// The reader's one window: a port and a speed, Connect, the recording folder and Write. One
// serial port feeds the NovAtel, Hemisphere and u-blox parsers, whose frames go to one
// recording file a family while Write is on.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    QString recordingFolder() const { return writeFolder; }
    // Takes a folder the operator chose, made with every level missing, unless it cannot take
    // recording files: then the status bar says why and the folder stays as it was. The writers
    // learn it when Write next goes on.
    bool setRecordingFolder(const QString &folder);

    Ui::MainWindowForm *form() const { return ui; }
    PSerial *serialThread() const { return serial; }
    ComPortDataReader *dataReader() const { return reader; }
    ParserConnector *parserConnector() const { return connector; }
    NovatelBinaryMessageParser *novatelParser() const { return novatelParser_; }
    HemisphereBinaryMessageParser *hemisphereParser() const { return hemisphereParser_; }
    UbloxBinaryMessageParser *ubloxParser() const { return ubloxParser_; }
    NovatelMessageFileWriter *novatelWriter() const { return novatelWriter_; }
    HemisphereMessageFileWriter *hemisphereWriter() const { return hemisphereWriter_; }
    UbloxMessageFileWriter *ubloxWriter() const { return ubloxWriter_; }
    P_SerialSettings serialSettings() const { return settings; }
    // The failure the status line tells, empty when none holds; and the line itself, made
    // when the first failure is said.
    QString statusText() const;
    QLabel *statusLine() const { return statusLine_; }

    // The name the port-list refresh answers to.
    static const char *const portComboName;

private slots:
    void connectSerialPort(bool checked);
    void writeBinaryMessages(bool on);
    void setExistingDirectory();

private:
    QList<MessageFileWriter *> writers() const;
    static QString refusalText(const QString &folder, const QString &why);
    // A failure is told until what it tells of has passed: the port until a port opens, a
    // refused folder until a folder is accepted, a writer's until it makes a file again or a
    // new session starts. The status line tells the latest of those still holding.
    void sayFailure(const QObject *about, const QString &text);
    void failureOver(const QObject *about);
    void showLatestFailure();
    // Chunks the serial thread read before this are still queued for the reader: they are
    // parsed now, so that a frame that came whole before Write off or Disconnect goes out
    // (and is recorded) while the writers are still as they were.
    void takeChunksRead();

    Ui::MainWindowForm *ui;
    ComPortDataReader *reader = nullptr;
    ParserConnector *connector = nullptr;
    NovatelBinaryMessageParser *novatelParser_ = nullptr;
    NovatelMessageParserPresenter *novatelPresenter = nullptr;
    NovatelMessageFileWriter *novatelWriter_ = nullptr;
    HemisphereBinaryMessageParser *hemisphereParser_ = nullptr;
    HemisphereMessageParserPresenter *hemispherePresenter = nullptr;
    HemisphereMessageFileWriter *hemisphereWriter_ = nullptr;
    UbloxBinaryMessageParser *ubloxParser_ = nullptr;
    UbloxMessageParserPresenter *ubloxPresenter = nullptr;
    UbloxMessageFileWriter *ubloxWriter_ = nullptr;
    PSerial *serial = nullptr;
    P_SerialSettings settings;
    QString writeFolder;
    QList<QPair<const QObject *, QString>> failures;
    QLabel *statusLine_ = nullptr;
};

} // namespace fixwatch
