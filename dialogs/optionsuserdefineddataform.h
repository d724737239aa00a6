/*
 * Keeps pointers to the dialog's widgets and layouts, so that the dialog can reach each by name.
 * They are indeterminate until setupUi has run, and afterwards the objects belong to Qt's parent
 * tree, not to this record.
 */
#ifndef OPTIONSUSERDEFINEDDATAFORM_H
#define OPTIONSUSERDEFINEDDATAFORM_H

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

// The widget tree of the user-defined-data composer, built in code.
class Ui_OptionsUserDefinedData
{
public:
    QGridLayout *gridLayout_3;
    QHBoxLayout *horizontalLayout_3;
    QToolButton *loadFromFile_PB;
    QToolButton *saveToFile_PB;
    QGroupBox *selectDataTypes_GB;
    QGridLayout *gridLayout_2;
    QVBoxLayout *verticalLayout_2;
    QLabel *label_2;
    QTreeWidget *dataTypes_TW;
    QHBoxLayout *horizontalLayout_2;
    QPushButton *write_PB;
    QPushButton *read_PB;
    QGroupBox *selectedDataTypes_GB;
    QGridLayout *gridLayout;
    QVBoxLayout *verticalLayout;
    QLabel *label;
    QListWidget *selectedDataTypes_LW;
    QHBoxLayout *horizontalLayout;
    QToolButton *clearItem_PB;
    QToolButton *clear_PB;
    QToolButton *up_PB;
    QToolButton *down_PB;
    QLabel *info_LB;
    QDialogButtonBox *buttonBox;

    // Fills all the pointers above. retranslateUi reads the widget pointers, so it must not be
    // called first.
    void setupUi(QDialog *OptionsUserDefinedData);
    void retranslateUi(QDialog *OptionsUserDefinedData);
};

#endif // OPTIONSUSERDEFINEDDATAFORM_H
