/*
 * Edits magnetometer calibration options held in a PParam through a dialog driven by a table of
 * bindings. Construction builds the widgets, shows or hides them by program type, then loads the
 * current values; accepting the dialog stores them back through the same walker. The row methods
 * at the end load or store a single table entry.
 */
#include "dialogs/optionsmagclb.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsmagclbform.h"
#include "options/magclbrules.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"
#include "widgets/screenfit.h"

OptionsMagClb::OptionsMagClb(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMagClb),
      m_param(param)
{
    m_ui->setupUi(this);
    fitToScreen(this, m_ui->buttonBox);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::magClb());
    resize(0, 0);
    // Storing hangs on accepted alone, so cancelling or closing the dialog does not trigger
    // setOptions.
    connect(this, &QDialog::accepted, this, &OptionsMagClb::setOptions);
    setAvailabilities();
    getOptions();
}

OptionsMagClb::~OptionsMagClb()
{
    delete m_ui;
}

void OptionsMagClb::setAvailabilities()
{
    const MagClbRules::Availability a = MagClbRules::availability(m_param->u8(ParamOffset::programType));
    // Entries whose name matches no child widget are skipped.
    for (const WidgetShown &w : a.shown)
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
    // A spacer is a layout item, not a widget, so setVisible cannot remove it; it is shrunk to
    // zero instead, and the layout must be invalidated to notice the new size.
    if (a.collapseAutoClbSpacer) {
        m_ui->autoClbSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ui->magAutoClb_GB->layout()->invalidate();
    }
}

void OptionsMagClb::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsMagClb::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}

// The two coded boxes are rows of the binding table; these run one of them alone.
void OptionsMagClb::getInitClbType()
{
    m_walker->loadRow("InitClbType", *m_param, BindingContext::of(m_param));
}

// Passes the combo box's displayed text, not its index, to the binding.
void OptionsMagClb::setInitClbType()
{
    const OptionBinding *row = SensorOptionBindings::magClb().find("InitClbType");
    OptionBindings::store(*row, m_ui->InitClbType->currentText(), *m_param, BindingContext::of(m_param));
}

void OptionsMagClb::getMag_auto_clb()
{
    m_walker->loadRow("magAutoClb_CB", *m_param, BindingContext::of(m_param));
}

void OptionsMagClb::setMag_auto_clb()
{
    const OptionBinding *row = SensorOptionBindings::magClb().find("magAutoClb_CB");
    OptionBindings::store(*row, m_ui->magAutoClb_CB->currentText(), *m_param, BindingContext::of(m_param));
}
