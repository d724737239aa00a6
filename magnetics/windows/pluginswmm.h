#pragma once

#include "fieldtests/windows/fieldtestdialog.h"

class PDeviceExchange;
class PKernel;
class QPushButton;
class QTextEdit;

// The "World Magnetic Model updating" window: writes the coefficient set of a ".COF" file into
// the device and reads the device's set back as text. Each command opens the link and closes
// it again when it completes; its buttons are grey while any exchange holds the link, and a
// command still running when the window closes is given up.
class PluginsWMM : public FieldTestDialog
{
    Q_OBJECT
public:
    // The parent is the main window: its message box tells the results.
    PluginsWMM(PKernel *kernel, QWidget *parent = nullptr);
    ~PluginsWMM() override;

private slots:
    void processWriteButtonClicked(bool checked);
    void processReadButtonClicked(bool checked);
    void completeWriteWmmCoeffs(bool ok);
    void completeReadWmmCoeffs(bool ok);

protected:
    void done(int result) override;

private:
    void buildForm();
    void followDeviceBusy(bool busy);

    PKernel *m_kernel;
    PDeviceExchange *m_exchange;
    QString m_writtenText;
    QPushButton *write_PB = nullptr;
    QPushButton *read_PB = nullptr;
    QTextEdit *textEdit = nullptr;
};
