#pragma once

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace fixwatch {
namespace Ui {

// The widgets of the reader's window; the window owns this record, its parent the widgets.
class MainWindowForm
{
public:
    QWidget *centralWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *setPort_Label = nullptr;
    QComboBox *gnssSerial_ComboBox = nullptr;
    QLabel *setSpeed_Label = nullptr;
    QComboBox *gnssSerialSpeed_ComboBox = nullptr;
    QFrame *line = nullptr;
    QPushButton *connect_Button = nullptr;
    QPushButton *selectExistingDirectory_Button = nullptr;
    QPushButton *write_Button = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *saveTo_label = nullptr;
    QLabel *writeDirectory_label = nullptr;


    void setupUi(QMainWindow *MainWindow);
    void retranslateUi(QMainWindow *MainWindow);
};

} // namespace Ui
} // namespace fixwatch
