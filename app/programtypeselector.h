#ifndef PROGRAMTYPESELECTOR_H
#define PROGRAMTYPESELECTOR_H

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;

// "Select program type": the ten editions of the user interface and OK.
class ProgramTypeSelector : public QDialog
{
    Q_OBJECT
public:
    explicit ProgramTypeSelector(QWidget *parent = nullptr);
    ~ProgramTypeSelector() override;

    QComboBox *programType() const { return m_programType; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    // The program type of the current entry.
    int selectedProgramType() const;
    static int programTypeOfEntry(int index);
    // Runs the dialog (through the prompts); the program type of the entry confirmed with OK,
    // or -1 when the dialog was closed without it.
    static int choose();

private:
    QGridLayout *m_layout;
    QComboBox *m_programType;
    QDialogButtonBox *m_buttonBox;
};

#endif
