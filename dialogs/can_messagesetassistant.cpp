/*
 * Ties the widgets of one CAN port's group to an ItemListEditor, which holds the chosen ids, and
 * to the kernel commands that carry them. The constructor wires the buttons; list edits and file
 * actions go straight to the editor. A write or read first takes the dialog's exchange with
 * beginExchange(), then sends the port's command byte. The matching complete step ends the
 * exchange, tells the result and, after a good read, hands the ids to the editor.
 */
#include "dialogs/can_messagesetassistant.h"

#include "dialogs/itemlisteditor.h"
#include "dialogs/optionsdevices.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "options/sizeandrate.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/canmessagecatalog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

namespace {

constexpr quint8 kWriteCan1 = 0x98;
constexpr quint8 kReadCan1 = 0x99;

// The texts are only marked here and translated by the editor when used, so the context named here
// must equal the one passed to the editor's constructor.
const ItemListEditor::FileKind kCanFile = {
    QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "CAN message configuration file (*.ucan)"),
    QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "CAN message configuration was successfully saved!"),
    QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "Cannot save CAN message configuration!"),
    QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "CAN message configuration was successfully loaded!"),
    QT_TRANSLATE_NOOP("CAN_MessageSetAssistant", "Cannot load CAN message configuration!"),
};

} // namespace

CAN_MessageSetAssistant::CAN_MessageSetAssistant(QComboBox *bitRate, QTreeWidget *types, QListWidget *selected,
                                                 QGroupBox *group, QAbstractButton *write, QAbstractButton *read,
                                                 QAbstractButton *clear, QAbstractButton *clearItem,
                                                 QAbstractButton *up, QAbstractButton *down,
                                                 QAbstractButton *loadFromFile, QAbstractButton *saveToFile,
                                                 QLabel *info, OptionsDevices *dialog)
    : QObject(dialog),
      m_portName(QStringLiteral("CAN1")),
      m_bitRate(bitRate),
      m_types(types),
      m_selected(selected),
      m_group(group),
      m_info(info),
      m_write(write),
      m_read(read),
      m_dialog(dialog),
      m_kernel(dialog->kernel())
{
    // The catalog comes first because both lookups given to the editor go through it. It is built
    // once, for the program type the record holds at this moment.
    m_catalog = new CanMessageCatalog(rawProgramType());
    m_editor = new ItemListEditor(
        "CAN_MessageSetAssistant", types, selected, [this](quint8 type) { return m_catalog->messageName(type); },
        [this](const QString &name) { return m_catalog->messageId(name); }, this);
    m_editor->infoChanged = [this] { updateInfoLabel(); };
    m_editor->report = [this](bool ok, const QString &text) { showInfo(ok, text); };
    // Filled while the tree's signal is still unconnected, so that building the rows cannot count
    // as ticking them.
    fillDataTypesTree();
    m_editor->connectTree();
    m_editor->fillSelectedList();
    updateInfoLabel();
    // The write and read slots are virtual: a CAN2 group's clicks reach the CAN2 commands.
    connect(write, &QAbstractButton::clicked, this, [this] { processCAN_MessSet_Write_PB_Clicked(); });
    connect(read, &QAbstractButton::clicked, this, [this] { processCAN_MessSet_Read_PB_Clicked(); });
    connect(clear, &QAbstractButton::clicked, this, &CAN_MessageSetAssistant::processCAN_MessSet_Clear_PB_Clicked);
    connect(clearItem, &QAbstractButton::clicked, this,
            &CAN_MessageSetAssistant::processCAN_MessSet_ClearItem_PB_Clicked);
    connect(up, &QAbstractButton::clicked, this, &CAN_MessageSetAssistant::processCAN_MessSet_Up_PB_Clicked);
    connect(down, &QAbstractButton::clicked, this, &CAN_MessageSetAssistant::processCAN_MessSet_Down_PB_Clicked);
    connect(loadFromFile, &QAbstractButton::clicked, this,
            &CAN_MessageSetAssistant::processCAN_MessSet_LoadFromFile_PB_Clicked);
    connect(saveToFile, &QAbstractButton::clicked, this,
            &CAN_MessageSetAssistant::processCAN_MessSet_SaveToFile_PB_Clicked);
    connect(selected, &QListWidget::itemClicked, this,
            &CAN_MessageSetAssistant::processCAN_SelectedDataTypes_LW_ItemClicked);
    // Grey while any exchange holds the link: a second click inside a serial open's wait would
    // ask for the link again.
    auto followBusy = [this](bool busy) {
        m_write->setEnabled(!busy);
        m_read->setEnabled(!busy);
    };
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, followBusy);
    // The signal reports only later changes, so the present state is applied by hand in case an
    // exchange is already running.
    followBusy(m_kernel->isDeviceBusy());
}

CAN_MessageSetAssistant::~CAN_MessageSetAssistant()
{
    // The editor is a child object and lives on until QObject's destructor runs. Its lookups use
    // the catalog, so nothing may call them after this line.
    delete m_catalog;
}

const UddSelection &CAN_MessageSetAssistant::selection() const
{
    return m_editor->selection();
}

quint8 CAN_MessageSetAssistant::rawProgramType() const
{
    // Read afresh on each call, so the standard set follows the program type now in the record.
    return m_dialog->record()->u8(ParamOffset::programType);
}

void CAN_MessageSetAssistant::showInfo(bool ok, const QString &text)
{
    m_dialog->showInfo(ok, text);
}

void CAN_MessageSetAssistant::fillDataTypesTree()
{
    m_types->setAlternatingRowColors(true);
    m_selected->setAlternatingRowColors(true);
    m_types->clear();
    m_types->setColumnCount(2);
    m_types->setHeaderLabels({tr("Description"), tr("Id")});
    // The hex id in the second column is more than display: the editor parses it back when a row
    // is ticked.
    for (quint8 type : m_catalog->availableMessages())
        m_types->addTopLevelItem(ItemListEditor::newIdItem(m_catalog->messageName(type), type));
    QHeaderView *header = m_types->header();
    header->show();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void CAN_MessageSetAssistant::updateInfoLabel()
{
    // The rate comes from the combo box's text, so the label must be rebuilt after a change of
    // rate as well as of the list.
    m_info->setText(canSizeAndRateText(m_editor->selection().count(), m_bitRate->currentText()));
}

void CAN_MessageSetAssistant::CAN_BpsIsChanged()
{
    updateInfoLabel();
}

void CAN_MessageSetAssistant::enableStandartCAN_MessageSet(bool on)
{
    // With the standard set on, the group is locked and the chosen ids are replaced by the
    // standard ones. Switching it off only unlocks the group; the standard ids stay as the
    // starting point for editing.
    m_group->setEnabled(!on);
    if (on)
        m_editor->takeIds(standardCanMessageSet(rawProgramType()));
}

void CAN_MessageSetAssistant::processDataTypes_TW_ItemChanged(QTreeWidgetItem *item, int column)
{
    m_editor->processItemChanged(item, column);
}

// The step is the method here that finishes the exchange. After true the caller must send its
// command, and the step must call end(); after false nothing may be sent.
bool CAN_MessageSetAssistant::beginExchange(void (PKernel::*completion)(bool),
                                            void (CAN_MessageSetAssistant::*step)(bool), const QString &failure)
{
    PDeviceExchange *exchange = m_dialog->deviceExchange();
    if (exchange->begin(completion, [this, step](bool ok) { (this->*step)(ok); }))
        return true;
    // An exchange that reports itself given up gets no failure message.
    if (!exchange->givenUp())
        showInfo(false, m_kernel->withOpenFailure(failure));
    return false;
}

void CAN_MessageSetAssistant::writeSet(quint8 command)
{
    // The completion step is handed over before the command goes out, so it is in place whenever
    // the kernel reports the result.
    if (beginExchange(&PKernel::completeWriteUDD_CAN_Config, &CAN_MessageSetAssistant::completeWriteUDD_CAN_Config,
                      tr("Cannot write CAN message configuration to device!")))
        m_kernel->writeUDD_CAN_Config(command, m_editor->selection().ids());
}

void CAN_MessageSetAssistant::readSet(quint8 command)
{
    if (beginExchange(&PKernel::completeReadUDD_CAN_Config, &CAN_MessageSetAssistant::completeReadUDD_CAN_Config,
                      tr("Cannot read CAN message configuration from device!")))
        m_kernel->readUDD_CAN_Config(command);
}

void CAN_MessageSetAssistant::writeSelectedCAN_MessageTypes()
{
    writeSet(kWriteCan1);
}

void CAN_MessageSetAssistant::completeWriteUDD_CAN_Config(bool ok)
{
    // The failure text is composed before end(), so it does not depend on what ending the exchange
    // does to the kernel's state. The message follows end(), so the exchange is not held while it
    // is shown.
    const QString failure =
        ok ? QString() : m_kernel->withWriteFailure(tr("Cannot write CAN message configuration to device!"));
    m_dialog->deviceExchange()->end();
    showInfo(ok, ok ? tr("CAN message configuration was successfully written to device!") : failure);
}

void CAN_MessageSetAssistant::processCAN_MessSet_Write_PB_Clicked()
{
    writeSelectedCAN_MessageTypes();
    // Runs as soon as the write is started, without waiting for its result, and gives the list
    // back the focus the button click took.
    m_editor->selectCurrentInList();
}

void CAN_MessageSetAssistant::readSelectedCAN_MessageTypes()
{
    readSet(kReadCan1);
}

void CAN_MessageSetAssistant::completeReadUDD_CAN_Config(bool ok)
{
    // Same order as after a write: compose the text, end the exchange, then tell.
    const QString failure =
        ok ? QString() : m_kernel->withLinkFailure(tr("Cannot read CAN message configuration from device!"));
    m_dialog->deviceExchange()->end();
    showInfo(ok, ok ? tr("CAN message configuration was successfully read from device!") : failure);
    // Only a good read replaces the selection. After a failure the operator's ids stay as they
    // were and just the highlight is restored.
    if (ok)
        m_editor->takeIds(m_kernel->canReadTypes());
    else
        m_editor->selectCurrentInList();
}

void CAN_MessageSetAssistant::processCAN_MessSet_Read_PB_Clicked()
{
    // Unlike the write slot, this one leaves the highlight to the completion step, which refills
    // the list or selects the current entry again.
    readSelectedCAN_MessageTypes();
}

void CAN_MessageSetAssistant::processCAN_MessSet_Clear_PB_Clicked()
{
    m_editor->clearAll();
}

void CAN_MessageSetAssistant::processCAN_MessSet_ClearItem_PB_Clicked()
{
    m_editor->clearCurrent();
}

void CAN_MessageSetAssistant::processCAN_MessSet_Up_PB_Clicked()
{
    m_editor->moveCurrentUp();
}

void CAN_MessageSetAssistant::processCAN_MessSet_Down_PB_Clicked()
{
    m_editor->moveCurrentDown();
}

void CAN_MessageSetAssistant::processCAN_MessSet_LoadFromFile_PB_Clicked()
{
    m_editor->loadFromFile(m_dialog, kCanFile);
}

void CAN_MessageSetAssistant::processCAN_MessSet_SaveToFile_PB_Clicked()
{
    // For the first port the base name is "CAN1_Message_Config"; the editor builds the full
    // suggested name from it.
    m_editor->saveToFile(m_dialog, m_portName + QStringLiteral("_Message_Config"), kCanFile);
}

void CAN_MessageSetAssistant::processCAN_SelectedDataTypes_LW_ItemClicked(QListWidgetItem *item)
{
    // The clicked entry becomes the current id, on which the clear-item, up and down buttons then
    // act.
    m_editor->processItemClicked(item);
}
