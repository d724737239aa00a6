/*
 * Builds the widgets and layouts of the user-defined-data dialog in code and gives them their
 * texts. setupUi creates each part, places it in the outer grid, calls retranslateUi once all the
 * widgets exist, and then wires the button box. Qt's parent and layout ownership frees what is
 * created here, so nothing is deleted by hand. It has to run on a fresh dialog before other code
 * uses the member pointers.
 */
#include "dialogs/optionsuserdefineddataform.h"

#include "widgets/namedwidget.h"
#include "widgets/widgetfunctions.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// With a parent, the layout becomes that widget's own top layout. Without one it belongs to nobody
// until it is added to another layout, which then takes it over.
template <typename T>
T *namedLayout(const char *name, QWidget *parent = nullptr)
{
    auto *l = new T(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Takes a bare file name: "01-down.png" becomes ":/button-icons/button-icons/01-down.png".
QIcon buttonIcon(const char *file)
{
    return cachedIcon(QStringLiteral(":/button-icons/button-icons/") + QLatin1String(file));
}

// Makes a new spacer on each call, because a layout owns and deletes its items; one spacer shared
// by two places would be deleted twice.
QSpacerItem *stretch()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void Ui_OptionsUserDefinedData::setupUi(QDialog *OptionsUserDefinedData)
{
    OptionsUserDefinedData->setObjectName(QStringLiteral("OptionsUserDefinedData"));
    OptionsUserDefinedData->resize(750, 550);
    // Equal minimum and maximum sizes pin the dialog at 750 by 550, so the layouts never have to
    // cope with resizing by the user.
    OptionsUserDefinedData->setMinimumSize(750, 550);
    OptionsUserDefinedData->setMaximumSize(750, 550);

    gridLayout_3 = namedLayout<QGridLayout>("gridLayout_3", OptionsUserDefinedData);
    gridLayout_3->setSpacing(6);
    // A margin of -1 keeps the style's default on that side; only the top margin is set.
    gridLayout_3->setContentsMargins(-1, 9, -1, -1);

    horizontalLayout_3 = namedLayout<QHBoxLayout>("horizontalLayout_3");
    loadFromFile_PB = named<QToolButton>(OptionsUserDefinedData, "loadFromFile_PB");
    loadFromFile_PB->setIcon(buttonIcon("08-load.png"));
    saveToFile_PB = named<QToolButton>(OptionsUserDefinedData, "saveToFile_PB");
    saveToFile_PB->setIcon(buttonIcon("07-save.png"));
    for (QToolButton *b : {loadFromFile_PB, saveToFile_PB}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        horizontalLayout_3->addWidget(b);
    }
    horizontalLayout_3->addItem(stretch());
    // The file buttons span both columns of row 0. The two groups share row 2, and the info label
    // and button box share row 3.
    gridLayout_3->addLayout(horizontalLayout_3, 0, 0, 1, 2);

    selectDataTypes_GB = named<QGroupBox>(OptionsUserDefinedData, "selectDataTypes_GB");
    gridLayout_2 = namedLayout<QGridLayout>("gridLayout_2", selectDataTypes_GB);
    verticalLayout_2 = namedLayout<QVBoxLayout>("verticalLayout_2");
    label_2 = named<QLabel>(selectDataTypes_GB, "label_2");
    verticalLayout_2->addWidget(label_2);
    dataTypes_TW = named<QTreeWidget>(selectDataTypes_GB, "dataTypes_TW");
    // Without focus the tree cannot be worked from the keyboard, and without edit triggers its
    // texts cannot be changed in place. Check boxes still answer to the mouse, as ticking needs no
    // edit trigger.
    dataTypes_TW->setFocusPolicy(Qt::NoFocus);
    dataTypes_TW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only a starting width; the dialog sets the columns again once the tree is filled.
    dataTypes_TW->header()->setDefaultSectionSize(50);
    dataTypes_TW->header()->setMinimumSectionSize(25);
    dataTypes_TW->header()->setHighlightSections(false);
    dataTypes_TW->header()->setSortIndicatorShown(false);
    verticalLayout_2->addWidget(dataTypes_TW);
    gridLayout_2->addLayout(verticalLayout_2, 1, 0);
    horizontalLayout_2 = namedLayout<QHBoxLayout>("horizontalLayout_2");
    write_PB = named<QPushButton>(selectDataTypes_GB, "write_PB");
    write_PB->setIcon(buttonIcon("03-writeData.png"));
    read_PB = named<QPushButton>(selectDataTypes_GB, "read_PB");
    read_PB->setIcon(buttonIcon("04-readData.png"));
    // Equal stretches before, between and after the two buttons share out the spare width, which
    // spaces them evenly.
    horizontalLayout_2->addItem(stretch());
    horizontalLayout_2->addWidget(write_PB);
    horizontalLayout_2->addItem(stretch());
    horizontalLayout_2->addWidget(read_PB);
    horizontalLayout_2->addItem(stretch());
    gridLayout_2->addLayout(horizontalLayout_2, 2, 0);
    gridLayout_3->addWidget(selectDataTypes_GB, 2, 0);

    selectedDataTypes_GB = named<QGroupBox>(OptionsUserDefinedData, "selectedDataTypes_GB");
    gridLayout = namedLayout<QGridLayout>("gridLayout", selectedDataTypes_GB);
    verticalLayout = namedLayout<QVBoxLayout>("verticalLayout");
    label = named<QLabel>(selectedDataTypes_GB, "label");
    verticalLayout->addWidget(label);
    selectedDataTypes_LW = named<QListWidget>(selectedDataTypes_GB, "selectedDataTypes_LW");
    verticalLayout->addWidget(selectedDataTypes_LW);
    gridLayout->addLayout(verticalLayout, 0, 0);
    horizontalLayout = namedLayout<QHBoxLayout>("horizontalLayout");
    clearItem_PB = named<QToolButton>(selectedDataTypes_GB, "clearItem_PB");
    clearItem_PB->setIcon(buttonIcon("06-delete.png"));
    clear_PB = named<QToolButton>(selectedDataTypes_GB, "clear_PB");
    clear_PB->setIcon(buttonIcon("05-clear.png"));
    up_PB = named<QToolButton>(selectedDataTypes_GB, "up_PB");
    up_PB->setIcon(buttonIcon("02-up.png"));
    down_PB = named<QToolButton>(selectedDataTypes_GB, "down_PB");
    down_PB->setIcon(buttonIcon("01-down.png"));
    for (QToolButton *b : {clearItem_PB, clear_PB, up_PB, down_PB}) {
        b->setMaximumWidth(40);
        horizontalLayout->addWidget(b);
    }
    gridLayout->addLayout(horizontalLayout, 1, 0);
    gridLayout_3->addWidget(selectedDataTypes_GB, 2, 1);

    info_LB = named<QLabel>(OptionsUserDefinedData, "info_LB");
    gridLayout_3->addWidget(info_LB, 3, 0);
    buttonBox = named<QDialogButtonBox>(OptionsUserDefinedData, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    // With Ok as its only button, the box itself can only accept. Escape and the window's close
    // button reach reject through QDialog.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    gridLayout_3->addWidget(buttonBox, 3, 1);

    // Has to follow the creation of all the widgets, because it dereferences their pointers.
    retranslateUi(OptionsUserDefinedData);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, OptionsUserDefinedData, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, OptionsUserDefinedData, &QDialog::reject);
    // Connects only slots named in the on_object_signal pattern. The dialog's process slots do not
    // follow it and are connected by hand in its constructor.
    QMetaObject::connectSlotsByName(OptionsUserDefinedData);
}

// Looks the texts up again on each call, so it can be repeated after a change of language.
void Ui_OptionsUserDefinedData::retranslateUi(QDialog *OptionsUserDefinedData)
{
    // This class is no QObject and has no tr of its own, so the translation context is given by
    // name.
    const auto tr = [](const char *source) { return QCoreApplication::translate("OptionsUserDefinedData", source); };
    OptionsUserDefinedData->setWindowTitle(tr("User defined data"));
    loadFromFile_PB->setText(tr("Open"));
    saveToFile_PB->setText(tr("Save"));
    label_2->setText(tr("Select the data types you want to use:"));
    write_PB->setText(tr("Write to device"));
    write_PB->setToolTip(tr("Write UDD structure to device"));
    read_PB->setText(tr("Read from device"));
    read_PB->setToolTip(tr("Read UDD structure from device"));
    label->setText(tr("Selected data types:"));
    // The buttons under the list keep the default icon-only style, so their texts show only if an
    // icon is missing. The tool tips explain them.
    clearItem_PB->setText(tr("..."));
    clearItem_PB->setToolTip(tr("Delete Item"));
    clear_PB->setText(tr("Clear"));
    clear_PB->setToolTip(tr("Clear All"));
    up_PB->setText(tr("Up"));
    up_PB->setToolTip(tr("Up Item"));
    down_PB->setToolTip(tr("Down Item"));
    // A sample text that the dialog overwrites with the figures of the real selection. Calling
    // this method again puts the sample back until the label is next updated.
    info_LB->setText(tr("Chosen 255 bytes. Max data rate is 200Hz at 115200bps. "));
}
