/*
 * Builds the widget tree of the reader's window: a row with the port, the speed and three buttons,
 * and under it a row for the recording folder. setupUi makes and arranges the widgets without
 * words, puts the tree into the window, then calls retranslateUi, which fills in the texts through
 * the pointers setupUi stored. retranslateUi therefore needs a finished setupUi before it, and can
 * run again alone when the language changes. Qt parents own the widgets and layouts; the record's
 * plain pointers are good only while the window keeps this central widget.
 */
#include "fixwatch/mainwindowform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace fixwatch {
namespace Ui {

// Each call builds a new tree and overwrites the pointers; setCentralWidget then discards the
// former tree, and connections made to its widgets go with it.
void MainWindowForm::setupUi(QMainWindow *MainWindow)
{
    // A name the caller has already given the window is kept.
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName("MainWindow");
    // Only a starting size: the layout can still raise it when the texts and fonts need more room.
    MainWindow->resize(559, 68);
    QSizePolicy sizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sizePolicy.setHorizontalStretch(0);
    sizePolicy.setVerticalStretch(0);
    // A fresh policy would drop the widget's own height-for-width flag, so it is carried over
    // before the policy is replaced, here and for the widgets below.
    sizePolicy.setHeightForWidth(MainWindow->sizePolicy().hasHeightForWidth());
    MainWindow->setSizePolicy(sizePolicy);
    MainWindow->setMinimumSize(QSize(0, 0));
    MainWindow->setMaximumSize(QSize(100000, 100000));
    QFont font;
    font.setPointSize(9);
    font.setBold(false);
    MainWindow->setFont(font);
    centralWidget = new QWidget(MainWindow);
    centralWidget->setObjectName("centralWidget");
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    // Made without a parent: addLayout below hands the row to verticalLayout. The widgets name
    // centralWidget as their parent themselves.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName("horizontalLayout");
    setPort_Label = new QLabel(centralWidget);
    setPort_Label->setObjectName("setPort_Label");
    QSizePolicy sizePolicy1(QSizePolicy::Minimum, QSizePolicy::Expanding);
    sizePolicy1.setHorizontalStretch(0);
    sizePolicy1.setVerticalStretch(0);
    sizePolicy1.setHeightForWidth(setPort_Label->sizePolicy().hasHeightForWidth());
    setPort_Label->setSizePolicy(sizePolicy1);
    // Sets the point size alone, so the other font attributes still come from the window.
    QFont font1;
    font1.setPointSize(9);
    setPort_Label->setFont(font1);

    horizontalLayout->addWidget(setPort_Label);

    // Gets no entries here, so the list is empty when setupUi returns.
    gnssSerial_ComboBox = new QComboBox(centralWidget);
    gnssSerial_ComboBox->setObjectName("gnssSerial_ComboBox");
    // Fixed across: the two boxes keep the width of their size hint, and the spare width of the
    // row goes to the Expanding buttons.
    QSizePolicy sizePolicy2(QSizePolicy::Fixed, QSizePolicy::Expanding);
    sizePolicy2.setHorizontalStretch(0);
    sizePolicy2.setVerticalStretch(0);
    sizePolicy2.setHeightForWidth(gnssSerial_ComboBox->sizePolicy().hasHeightForWidth());
    gnssSerial_ComboBox->setSizePolicy(sizePolicy2);
    gnssSerial_ComboBox->setMinimumSize(QSize(0, 0));
    gnssSerial_ComboBox->setFont(font1);

    horizontalLayout->addWidget(gnssSerial_ComboBox);

    setSpeed_Label = new QLabel(centralWidget);
    setSpeed_Label->setObjectName("setSpeed_Label");
    // setSizePolicy stores a copy, so changing the shared policy here leaves the widgets it was
    // already given to as they are.
    sizePolicy1.setHeightForWidth(setSpeed_Label->sizePolicy().hasHeightForWidth());
    setSpeed_Label->setSizePolicy(sizePolicy1);
    setSpeed_Label->setMinimumSize(QSize(65, 0));
    setSpeed_Label->setMaximumSize(QSize(16777215, 16777215));
    setSpeed_Label->setFont(font1);
    setSpeed_Label->setAlignment(Qt::AlignRight|Qt::AlignVCenter);

    horizontalLayout->addWidget(setSpeed_Label);

    gnssSerialSpeed_ComboBox = new QComboBox(centralWidget);
    // Four empty entries hold the places for retranslateUi, which sets their texts by index;
    // setItemText ignores an index that has no entry, so a new speed needs a line in both methods.
    // The first entry added becomes the current one, so the box starts at index 0, 115200.
    gnssSerialSpeed_ComboBox->addItem(QString());
    gnssSerialSpeed_ComboBox->addItem(QString());
    gnssSerialSpeed_ComboBox->addItem(QString());
    gnssSerialSpeed_ComboBox->addItem(QString());
    gnssSerialSpeed_ComboBox->setObjectName("gnssSerialSpeed_ComboBox");
    sizePolicy2.setHeightForWidth(gnssSerialSpeed_ComboBox->sizePolicy().hasHeightForWidth());
    gnssSerialSpeed_ComboBox->setSizePolicy(sizePolicy2);
    gnssSerialSpeed_ComboBox->setFont(font1);
    gnssSerialSpeed_ComboBox->setEditable(false);

    horizontalLayout->addWidget(gnssSerialSpeed_ComboBox);

    line = new QFrame(centralWidget);
    line->setObjectName("line");
    line->setFrameShadow(QFrame::Sunken);
    line->setFrameShape(QFrame::VLine);

    horizontalLayout->addWidget(line);

    connect_Button = new QPushButton(centralWidget);
    connect_Button->setObjectName("connect_Button");
    QSizePolicy sizePolicy3(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sizePolicy3.setHorizontalStretch(0);
    sizePolicy3.setVerticalStretch(0);
    sizePolicy3.setHeightForWidth(connect_Button->sizePolicy().hasHeightForWidth());
    connect_Button->setSizePolicy(sizePolicy3);
    connect_Button->setFont(font1);
    QIcon icon;
    // A path beginning with a colon is looked up in the Qt resources built into the program. Only
    // the Off state gets a picture, and the icon falls back to it while the button is checked.
    icon.addFile(QString::fromUtf8(":/images/others/32x32/images/others/32x32/start-icon.png"), QSize(), QIcon::Normal, QIcon::Off);
    connect_Button->setIcon(icon);
    connect_Button->setIconSize(QSize(16, 16));
    // A click flips the button and leaves it down or up, so its clicked signal carries the new
    // state as a bool; the folder button stays a plain push button.
    connect_Button->setCheckable(true);

    horizontalLayout->addWidget(connect_Button);

    selectExistingDirectory_Button = new QPushButton(centralWidget);
    selectExistingDirectory_Button->setObjectName("selectExistingDirectory_Button");
    sizePolicy3.setHeightForWidth(selectExistingDirectory_Button->sizePolicy().hasHeightForWidth());
    selectExistingDirectory_Button->setSizePolicy(sizePolicy3);
    selectExistingDirectory_Button->setFont(font1);
    QIcon icon1;
    icon1.addFile(QString::fromUtf8(":/images/others/32x32/images/others/32x32/folder-icon.png"), QSize(), QIcon::Normal, QIcon::Off);
    selectExistingDirectory_Button->setIcon(icon1);

    horizontalLayout->addWidget(selectExistingDirectory_Button);

    write_Button = new QPushButton(centralWidget);
    write_Button->setObjectName("write_Button");
    sizePolicy3.setHeightForWidth(write_Button->sizePolicy().hasHeightForWidth());
    write_Button->setSizePolicy(sizePolicy3);
    write_Button->setFont(font1);
    QIcon icon2;
    icon2.addFile(QString::fromUtf8(":/images/others/32x32/images/others/32x32/record-icon.png"), QSize(), QIcon::Normal, QIcon::Off);
    write_Button->setIcon(icon2);
    write_Button->setCheckable(true);

    horizontalLayout->addWidget(write_Button);


    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    saveTo_label = new QLabel(centralWidget);
    saveTo_label->setObjectName("saveTo_label");
    sizePolicy1.setHeightForWidth(saveTo_label->sizePolicy().hasHeightForWidth());
    saveTo_label->setSizePolicy(sizePolicy1);
    QFont font2;
    font2.setFamilies({QString::fromUtf8("MS Shell Dlg 2")});
    font2.setPointSize(9);
    saveTo_label->setFont(font2);

    horizontalLayout_2->addWidget(saveTo_label);

    writeDirectory_label = new QLabel(centralWidget);
    writeDirectory_label->setObjectName("writeDirectory_label");
    sizePolicy3.setHeightForWidth(writeDirectory_label->sizePolicy().hasHeightForWidth());
    writeDirectory_label->setSizePolicy(sizePolicy3);
    writeDirectory_label->setMinimumSize(QSize(0, 0));
    writeDirectory_label->setFont(font1);
    writeDirectory_label->setFrameShape(QFrame::StyledPanel);
    // A long path stays on one line. The zero minimum above sets no limit of its own, so the
    // layout goes by the label's hint, and a wide path can widen the window.
    writeDirectory_label->setWordWrap(false);
    writeDirectory_label->setMargin(0);

    horizontalLayout_2->addWidget(writeDirectory_label);


    verticalLayout->addLayout(horizontalLayout_2);

    MainWindow->setCentralWidget(centralWidget);

    // Has to follow the creation of every widget, since it uses their pointers unchecked.
    retranslateUi(MainWindow);

    // Searches the window's children by object name, so it comes after the tree is in place. It
    // connects only slots named on_object_signal; the window's slots, such as connectSerialPort,
    // need explicit connections.
    QMetaObject::connectSlotsByName(MainWindow);
}

void MainWindowForm::retranslateUi(QMainWindow *MainWindow)
{
    // The context is the bare word MainWindow, without the namespace, and translations must be
    // filed under it. With none loaded, the English source text is shown.
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Fixwatch", nullptr));
    setPort_Label->setText(QCoreApplication::translate("MainWindow", "Set port:", nullptr));
    setSpeed_Label->setText(QCoreApplication::translate("MainWindow", "Set speed:", nullptr));
    // The entries carry no item data, so the text is the only place a speed is held, and a
    // translation has to leave the digits alone.
    gnssSerialSpeed_ComboBox->setItemText(0, QCoreApplication::translate("MainWindow", "115200", nullptr));
    gnssSerialSpeed_ComboBox->setItemText(1, QCoreApplication::translate("MainWindow", "230400", nullptr));
    gnssSerialSpeed_ComboBox->setItemText(2, QCoreApplication::translate("MainWindow", "460800", nullptr));
    gnssSerialSpeed_ComboBox->setItemText(3, QCoreApplication::translate("MainWindow", "921600", nullptr));

    connect_Button->setText(QCoreApplication::translate("MainWindow", "Connect", nullptr));
    selectExistingDirectory_Button->setText(QCoreApplication::translate("MainWindow", "Save To", nullptr));
    write_Button->setText(QCoreApplication::translate("MainWindow", "Write", nullptr));
    saveTo_label->setText(QCoreApplication::translate("MainWindow", "Save to:", nullptr));
    // Every run blanks the folder label, so the folder has to be put into it after this call, also
    // after a change of language.
    writeDirectory_label->setText(QString());
}

} // namespace Ui
} // namespace fixwatch
