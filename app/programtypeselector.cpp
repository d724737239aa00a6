/*
 * Asks which edition of the program to run and turns the chosen entry into its program type. One
 * table supplies both the texts in the box and the types behind them, so a box index is also a
 * table index. choose() runs the whole exchange: it builds the dialog, has the prompts execute it
 * and reads the selection after OK.
 */
#include "app/programtypeselector.h"

#include "widgets/prompts.h"
#include "params/programtypes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QSpacerItem>

namespace {
// The entries in their order in the box, each with the edition it starts.
struct Entry
{
    const char *text;
    int programType;
};
// A new edition needs just a row here. The macro merely marks the text for translation; the
// constructor translates it under the same context name, which must match.
const Entry kEntries[] = {
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "TELV Pro"), ptTELV},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "RIZ UZA"), ptINS},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "Brevant GUI"), ptBrevant},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "Solvane GUI"), ptSolvane},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "Tessary GUI"), ptTessary},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "IMU GUI"), ptIMU},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "MRU GUI"), ptMRU},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "Ondrel GUI"), ptOndrel},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "WS GUI"), ptWS},
    {QT_TRANSLATE_NOOP("ProgramTypeSelector", "Pelmar GUI"), ptPelmar},
};
} // namespace

ProgramTypeSelector::ProgramTypeSelector(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgramTypeSelector"));
    resize(197, 105);
    setWindowTitle(tr("Select program type"));
    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_layout->setContentsMargins(15, 15, 15, 15);
    m_programType = new QComboBox(this);
    m_programType->setObjectName(QStringLiteral("programType"));
    m_layout->addWidget(m_programType, 0, 0, 1, 3);
    // This stretching row keeps the button at the bottom, and the two spacers beside the button
    // keep it centred.
    m_layout->addItem(new QSpacerItem(167, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 1, 3);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_layout->addWidget(m_buttonBox, 2, 1);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    for (const Entry &e : kEntries)
        m_programType->addItem(QCoreApplication::translate("ProgramTypeSelector", e.text));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QMetaObject::connectSlotsByName(this);
}

ProgramTypeSelector::~ProgramTypeSelector() = default;

int ProgramTypeSelector::programTypeOfEntry(int index)
{
    // A box without a selection reports -1, which ends here as ptNone. With ten rows, index 2
    // gives ptBrevant and index 10 is already out of range.
    if (index < 0 || index >= int(std::size(kEntries)))
        return ptNone;
    return kEntries[index].programType;
}

int ProgramTypeSelector::selectedProgramType() const
{
    return programTypeOfEntry(m_programType->currentIndex());
}

int ProgramTypeSelector::choose()
{
    // The dialog lives on the stack, so the selection is read before it goes out of scope.
    ProgramTypeSelector selector;
    if (Prompts::instance()->execDialog(&selector) != QDialog::Accepted)
        return -1;
    return selector.selectedProgramType();
}
