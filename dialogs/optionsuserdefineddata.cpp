/*
 * Lets the operator pick data items from a tree, order them in a list, and exchange that list with
 * the device or a file. The item list editor holds the selection and keeps tree and list in step,
 * so most slots just forward to it. A device exchange has three stages: beginExchange claims the
 * link and names the step to run at the end, the kernel command is sent, and that step ends the
 * exchange and reports through info. Construction order matters, because the catalogue feeds both
 * the editor and the tree.
 */
#include "dialogs/optionsuserdefineddata.h"

#include "dialogs/itemlisteditor.h"
#include "dialogs/optionsuserdefineddataform.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "options/sizeandrate.h"
#include "options/uddtreecategories.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/uddcatalog.h"
#include "udd/uddpacketlayout.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// QT_TRANSLATE_NOOP only marks these texts for lupdate and leaves them in the source language, so
// whoever shows them has to translate them under the same context.
const ItemListEditor::FileKind kUddFile = {
    QT_TRANSLATE_NOOP("OptionsUserDefinedData", "UDD file (*.udd)"),
    QT_TRANSLATE_NOOP("OptionsUserDefinedData", "UDD configuration was successfully saved!"),
    QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Cannot save UDD configuration!"),
    QT_TRANSLATE_NOOP("OptionsUserDefinedData", "UDD configuration was successfully loaded!"),
    QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Cannot load UDD configuration!"),
};

} // namespace

OptionsUserDefinedData::OptionsUserDefinedData(PKernel *kernel, QWidget *parent)
    : InfoDialog(parent),
      m_ui(new Ui_OptionsUserDefinedData),
      m_kernel(kernel),
      m_param(kernel->settings()),
      m_exchange(new PDeviceExchange(kernel, this))
{
    // The editor is handed pointers to the form's tree and list, which exist only after this call.
    m_ui->setupUi(this);
    // The catalogue is built once, so a program type changed in the settings while the dialog is
    // open does not reach it.
    m_catalog = new UddCatalog(rawProgramType());
    m_editor = new ItemListEditor(
        "OptionsUserDefinedData", m_ui->dataTypes_TW, m_ui->selectedDataTypes_LW,
        [this](quint8 id) { return m_catalog->itemName(id); },
        [this](const QString &name) { return m_catalog->itemId(name); }, this);
    m_editor->infoChanged = [this] { updateInfoLabel(); };
    m_editor->report = [this](bool ok, const QString &text) { emit info(ok, text); };
    // The label's figures rest on the serial baud rate, so it is hidden when the device is reached
    // over TCP.
    if (m_param->u8(ParamOffset::useTcp) == 1)
        m_ui->info_LB->hide();
    fillDataTypesTree();
    // The editor holds the tree's connection, so that it can hold the tree's reactions off
    // while it ticks the tree to match a list read from the device or a file.
    m_editor->connectTree();
    m_editor->fillSelectedList();
    // Replaces the sample text set by the form, so that the label agrees with the selection from
    // the start.
    updateInfoLabel();
    connect(m_ui->write_PB, &QPushButton::clicked, this, &OptionsUserDefinedData::processWrite_PB_Clicked);
    connect(m_ui->read_PB, &QPushButton::clicked, this, &OptionsUserDefinedData::processRead_PB_Clicked);
    connect(m_ui->clear_PB, &QToolButton::clicked, this, &OptionsUserDefinedData::processClear_PB_Clicked);
    connect(m_ui->clearItem_PB, &QToolButton::clicked, this, &OptionsUserDefinedData::processClearItem_PB_Clicked);
    connect(m_ui->up_PB, &QToolButton::clicked, this, &OptionsUserDefinedData::processUp_PB_Clicked);
    connect(m_ui->down_PB, &QToolButton::clicked, this, &OptionsUserDefinedData::processDown_PB_Clicked);
    connect(m_ui->loadFromFile_PB, &QToolButton::clicked, this,
            &OptionsUserDefinedData::processLoadFromFile_PB_Clicked);
    connect(m_ui->saveToFile_PB, &QToolButton::clicked, this, &OptionsUserDefinedData::processSaveToFile_PB_Clicked);
    connect(m_ui->selectedDataTypes_LW, &QListWidget::itemClicked, this,
            &OptionsUserDefinedData::processSelectedDataTypes_LW_ItemClicked);
    // The device buttons are grey while any exchange holds the link, this dialog's own too: a
    // second click inside a serial open's wait would ask for the link again.
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &OptionsUserDefinedData::followDeviceBusy);
    // The signal tells of later changes only; an exchange already running when the dialog opens
    // has to grey the buttons too.
    followDeviceBusy(m_kernel->isDeviceBusy());
}

// The step stored in the exchange captures this dialog, so the exchange is given up before
// anything the step uses is freed. The catalogue and the form record are created without a parent
// and are therefore deleted by hand.
OptionsUserDefinedData::~OptionsUserDefinedData()
{
    m_exchange->giveUp();
    delete m_catalog;
    delete m_ui;
}

const UddSelection &OptionsUserDefinedData::selection() const
{
    return m_editor->selection();
}

// Passes on the stored byte with no mapping. The catalogue and the tree's categories both take it
// from here, so they agree on the program type.
quint8 OptionsUserDefinedData::rawProgramType() const
{
    return m_param->u8(ParamOffset::programType);
}

void OptionsUserDefinedData::setAvailabilities()
{
    if (m_param->u8(ParamOffset::useTcp) == 1)
        m_ui->info_LB->hide();
}

// Builds two levels: a top row for each category of the program type, and below it a row for each
// catalogue item of that category. The item's name and id go in through newIdItem, its size in
// bytes into column 2.
void OptionsUserDefinedData::fillDataTypesTree()
{
    QTreeWidget *tree = m_ui->dataTypes_TW;
    tree->setAlternatingRowColors(true);
    m_ui->selectedDataTypes_LW->setAlternatingRowColors(true);
    tree->clear();
    tree->setColumnCount(3);
    tree->setHeaderLabels({tr("Description"), tr("Id"), tr("Bytes")});
    for (const UddTreeCategory &c : uddTreeCategories(rawProgramType())) {
        auto *category = new QTreeWidgetItem(tree);
        category->setText(0, QCoreApplication::translate("OptionsUserDefinedData", c.text));
        for (quint8 id : m_catalog->categoryItems(c.category)) {
            QTreeWidgetItem *item = ItemListEditor::newIdItem(m_catalog->itemName(id), id);
            item->setText(2, QString::number(m_catalog->itemSize(id)));
            category->addChild(item);
        }
    }
    QHeaderView *header = tree->header();
    header->show();
    // A view sizes a column by the rows it shows; the items sit in collapsed categories.
    tree->expandAll();
    // Column 0 is left out because it is stretched below, which makes its content width
    // irrelevant.
    for (int i = 1; i < tree->columnCount(); ++i)
        tree->resizeColumnToContents(i);
    tree->collapseAll();
    // The short id and size columns keep their width and the names take what is left, so the
    // tree needs no horizontal scrolling at the dialog's size.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Fixed keeps the widths just measured and stops the operator from dragging them.
    for (int i = 1; i < tree->columnCount(); ++i)
        header->setSectionResizeMode(i, QHeaderView::Fixed);
}

// Works everything out afresh from the selection and the stored baud code. Items of 4, 4 and 12
// bytes give 20 for itemBytes and 3 for the count, and both go into the text along with the baud
// rate.
void OptionsUserDefinedData::updateInfoLabel()
{
    const UddSelection &s = m_editor->selection();
    const int itemBytes = UddPacketLayout::sumItemSizes(s.toByteArray());
    const int baud = PParam::baudRate(m_param->u8(ParamOffset::portBaudCode));
    m_ui->info_LB->setText(uddSizeAndRateText(itemBytes, s.count(), baud));
}

// The constructor leaves this slot unconnected because the editor listens to the tree itself;
// connecting both would handle each change twice.
void OptionsUserDefinedData::processDataTypes_TW_ItemChanged(QTreeWidgetItem *item, int column)
{
    m_editor->processItemChanged(item, column);
}

void OptionsUserDefinedData::followDeviceBusy(bool busy)
{
    m_ui->write_PB->setEnabled(!busy);
    m_ui->read_PB->setEnabled(!busy);
}

// Ties the kernel's completion to a member of this dialog. After true the caller must send its
// command, and the step must call end() on the exchange. If the dialog was closed while the port
// was being opened, givenUp() holds and the failure is not reported, since nobody is waiting for
// it.
bool OptionsUserDefinedData::beginExchange(void (PKernel::*completion)(bool),
                                           void (OptionsUserDefinedData::*step)(bool), const QString &failure)
{
    if (m_exchange->begin(completion, [this, step](bool ok) { (this->*step)(ok); }))
        return true;
    // Nothing was started: another exchange holds the link, or the port did not open.
    if (!m_exchange->givenUp())
        emit info(false, m_kernel->withOpenFailure(failure));
    return false;
}

// QDialog sends accept, reject and the window's close button through here, so an exchange is given
// up whichever way the dialog closes.
void OptionsUserDefinedData::done(int result)
{
    m_exchange->giveUp();
    InfoDialog::done(result);
}

void OptionsUserDefinedData::writeSelectedDataTypes()
{
    // A list loaded from a file may be longer than the device's count byte can say; the
    // kernel would refuse it without a word of why.
    const int count = int(m_editor->selection().ids().size());
    // Checked before the link is claimed, so an overlong list starts no exchange. A list of
    // exactly kMaxListEntries items still passes.
    if (count > PKernel::kMaxListEntries) {
        emit info(false, tr("Cannot write UDD configuration to device!") + QLatin1Char('\n')
                             + tr("The list holds %1 items; the device takes at most %2.")
                                   .arg(count)
                                   .arg(PKernel::kMaxListEntries));
        return;
    }
    if (beginExchange(&PKernel::completeWriteUDD_Config, &OptionsUserDefinedData::completeWriteUDD_Config,
                      tr("Cannot write UDD configuration to device!")))
        m_kernel->writeUDD_Config(m_editor->selection().ids());
}

void OptionsUserDefinedData::completeWriteUDD_Config(bool ok)
{
    // The failure text is fetched while the exchange is still open. The signal goes out after
    // end(), so a listener that blocks, for example with a message box, does not prolong the
    // exchange.
    const QString failure = ok ? QString() : m_kernel->withWriteFailure(tr("Cannot write UDD configuration to device!"));
    m_exchange->end();
    emit info(ok, ok ? tr("UDD configuration was successfully written to device!") : failure);
}

void OptionsUserDefinedData::processWrite_PB_Clicked()
{
    writeSelectedDataTypes();
    // Runs whether or not the write could be started.
    m_editor->selectCurrentInList();
}

void OptionsUserDefinedData::readSelectedDataTypes()
{
    if (beginExchange(&PKernel::completeReadUDD_Config, &OptionsUserDefinedData::completeReadUDD_Config,
                      tr("Cannot read UDD configuration from device!")))
        m_kernel->readUDD_Config();
}

void OptionsUserDefinedData::completeReadUDD_Config(bool ok)
{
    m_exchange->end();
    emit info(ok, ok ? tr("UDD configuration was successfully read from device!")
                    : m_kernel->withLinkFailure(tr("Cannot read UDD configuration from device!")));
    if (!ok) {
        m_editor->selectCurrentInList();
        return;
    }
    // Reached after a successful read only, so a failed one leaves the operator's list as it was.
    m_editor->takeIds(m_kernel->uddReadIds());
}

void OptionsUserDefinedData::processRead_PB_Clicked()
{
    readSelectedDataTypes();
}

void OptionsUserDefinedData::processClear_PB_Clicked()
{
    m_editor->clearAll();
}

void OptionsUserDefinedData::processClearItem_PB_Clicked()
{
    m_editor->clearCurrent();
}

void OptionsUserDefinedData::processUp_PB_Clicked()
{
    m_editor->moveCurrentUp();
}

void OptionsUserDefinedData::processDown_PB_Clicked()
{
    m_editor->moveCurrentDown();
}

void OptionsUserDefinedData::processLoadFromFile_PB_Clicked()
{
    m_editor->loadFromFile(this, kUddFile);
}

void OptionsUserDefinedData::processSaveToFile_PB_Clicked()
{
    m_editor->saveToFile(this, QStringLiteral("Udd_Config"), kUddFile);
}

void OptionsUserDefinedData::processSelectedDataTypes_LW_ItemClicked(QListWidgetItem *item)
{
    m_editor->processItemClicked(item);
}
