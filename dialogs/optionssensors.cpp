#include "dialogs/optionssensors.h"

#include "dialogs/optionwidgetform.h"
#include "dialogs/optionwidgets.h"
#include "dialogs/optionssensorsform.h"
#include "options/sensoroptionbindings.h"
#include "options/sensorsoptionshooks.h"
#include "options/sensorsrules.h"
#include "params/pparam.h"
#include "support/pmatrix.h"
#include "widgets/prompts.h"
#include "widgets/screenfit.h"

#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QTimer>

OptionsSensors::OptionsSensors(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsSensors),
      m_param(param)
{
    m_ui->setupUi(this);
    fitToScreen(this, m_ui->buttonBox);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsSensors::setOptions);
    // Built before the tabs are taken out, so that the walker finds their widgets.
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::sensors());
    m_form = std::make_unique<OptionWidgetForm>(this, m_walker.get(), &m_context);
    m_form->install(sensorsOptionsHooks(), m_param, &m_context);
    setAvailabilities();
    for (QTabWidget *tabs : {m_ui->optionsSensorsTabs, m_ui->ironCorrectionTabs, m_ui->thermoCompensationTabs,
                             m_ui->thermoCompensationGTabs, m_ui->thermoCompensationATabs,
                             m_ui->thermoCompensationMTabs})
        tabs->setCurrentIndex(0);
    getOptions();
    QTimer::singleShot(0, this, &OptionsSensors::shrink);
}

OptionsSensors::~OptionsSensors()
{
    delete m_ui;
}

void OptionsSensors::accept()
{
    if (!scaleMatricesTaken())
        return;
    InfoDialog::accept();
}

bool OptionsSensors::scaleMatricesTaken()
{
    // Before anything is stored: the block's values follow a changed matrix at OK (the gyros'
    // also a changed B_c), and the device computes with whatever it is sent, an infinity
    // included. Judged are exactly the matrices the store derives anew, by their setter's own
    // rule on the record as the store leaves it, the B_c typed included. A matrix the operator
    // left alone is not judged: it is not derived either, so the block keeps what it held, and
    // the zeros of a fresh record or of a block that gives no matrix cannot bar the dialog's
    // other fields. A B_c changed on such a record can reach the block only through its N_c,
    // so it is refused with it.
    for (const SensorsRules::ScaleMatrixWidgets &w : SensorsRules::scaleMatrixWidgets()) {
        if (!SensorsDerivation::rederived(*m_form, w))
            continue;
        QDoubleSpinBox *cells[9] = {};
        float values[9];
        if (!matrixCells(w.stem, cells, values))
            continue;
        PParam stored;
        stored.image = m_param->image;
        if (w.alsoFrom)
            storeChangedCells(w.alsoFrom, stored);
        const QString refusal =
            SensorsRules::scaleMatrixRefusal(w.kind, stored.scaleMatrixFault(w.kind, PMatrix(3, 3, values)));
        if (refusal.isEmpty())
            continue;
        const QString why = SensorsDerivation::matrixChanged(*m_form, w.stem)
                                ? refusal
                                : refusal + QLatin1Char('\n') + SensorsRules::alsoFromRefusal(w);
        m_ui->optionsSensorsTabs->setCurrentIndex(w.tab);
        QMessageBox box(QMessageBox::Warning, windowTitle(), why + QLatin1Char('\n') + tr("Nothing is stored."),
                        QMessageBox::Ok, this);
        Prompts::instance()->execMessageBox(&box);
        cells[0]->setFocus();
        return false;
    }
    return true;
}

bool OptionsSensors::matrixCells(const char *stem, QDoubleSpinBox *(&cells)[9], float (&values)[9]) const
{
    for (int i = 0; i < 9; ++i) {
        cells[i] = findChild<QDoubleSpinBox *>(QLatin1String(SensorsRules::matrixCell(stem, i)));
        if (!cells[i])
            return false;
        values[i] = float(cells[i]->value());
    }
    return true;
}

void OptionsSensors::storeChangedCells(const char *stem, PParam &record) const
{
    // As the walker stores them: a cell left as loaded keeps its bytes.
    const OptionBindingTable table = SensorOptionBindings::sensors();
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = SensorsRules::matrixCell(stem, i);
        const OptionBinding *row = table.find(name.constData());
        QWidget *cell = m_walker->widget(name.constData());
        if (row && cell && m_walker->isChanged(name.constData()))
            OptionBindings::store(*row, OptionBindingWalker::widgetValue(cell, *row), record, m_context);
    }
}

void OptionsSensors::setAvailabilities()
{
    const SensorsRules::Availability a =
        SensorsRules::availability(m_param->u8(ParamOffset::programType), m_param->u8(ParamOffset::Algorithm_type));
    for (int index : a.removedTabs)
        m_ui->optionsSensorsTabs->removeTab(index);
    for (const char *name : a.disabled)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(false);
    for (const WidgetShown &w : a.shown)
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
    if (a.packSettingsGrid) {
        for (QSpacerItem *spacer : {m_ui->rangeBandWidthTabHSpacer, m_ui->rangeBandWidthTabVSpacer})
            spacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ui->rangeBandWidthTab->layout()->invalidate();
    }
}

void OptionsSensors::getOptions()
{
    m_context = BindingContext::of(m_param);
    m_walker->load(*m_param, m_context);
    markUnusableScaleMatrices();
}

void OptionsSensors::markUnusableScaleMatrices()
{
    // The zeros of a fresh record or of a block that gives no matrix look like a matrix: the
    // cells say what they are, and that OK keeps the block's values unless one is typed.
    for (const SensorsRules::ScaleMatrixWidgets &w : SensorsRules::scaleMatrixWidgets()) {
        QDoubleSpinBox *cells[9] = {};
        float values[9];
        if (!matrixCells(w.stem, cells, values))
            continue;
        const QString refusal =
            SensorsRules::scaleMatrixRefusal(w.kind, m_param->scaleMatrixFault(w.kind, PMatrix(3, 3, values)));
        const QString tip = refusal.isEmpty()
                                ? QString()
                                : tr("Not usable: %1\nLeft as it is, the block keeps its calibration values.").arg(refusal);
        for (QDoubleSpinBox *cell : cells)
            cell->setToolTip(tip);
    }
}

void OptionsSensors::setOptions()
{
    m_context = BindingContext::of(m_param);
    m_walker->store(*m_param, m_context);
    // OK has refused what a setter refuses; a refusal that still comes (setOptions run
    // without OK) is said with what the record now holds.
    for (const SensorsRules::ScaleMatrixWidgets &w : SensorsRules::scaleMatrixWidgets()) {
        const QString key = SensorsDerivation::refusedKey(w);
        if (!m_context.state.contains(key))
            continue;
        const QString refusal = SensorsRules::scaleMatrixRefusal(
            w.kind, PParam::ScaleMatrixFault(m_context.state.value(key).toInt()));
        emit info(false, refusal + QLatin1Char('\n')
                             + tr("The other values are stored; the block's values derived from them are not."));
    }
}

void OptionsSensors::processIMUP_ODRIndexChanged(int rateCode)
{
    const int index = m_ui->imuplLPF_CB->currentIndex();
    m_ui->imuplLPF_CB->clear();
    m_ui->imuplLPF_CB->addItems(SensorsRules::lowPassListForRate(rateCode));
    m_ui->imuplLPF_CB->setCurrentIndex(qMin(index, m_ui->imuplLPF_CB->count() - 1));
}

void OptionsSensors::shrink()
{
    resize(0, 0);
}
