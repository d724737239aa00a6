#include "dialogs/optionsmagclb.h"

#include "forms/optionsmagclbform.h"
#include "options/magclbrules.h"
#include "params/pparam.h"

namespace {

const ParamField &field(const char *name)
{
    return *PParam::blockField(name);
}

// Fills the box with the list and selects the text, or the first item.
void fill(QComboBox *box, const QStringList &list, const QString &text)
{
    box->clear();
    box->addItems(list);
    box->setCurrentIndex(qMax(0, list.indexOf(text)));
}

} // namespace

OptionsMagClb::OptionsMagClb(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMagClb),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);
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
    for (const WidgetShown &w : a.shown)
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
    if (a.collapseAutoClbSpacer) {
        m_ui->autoClbSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ui->magAutoClb_GB->layout()->invalidate();
    }
}

void OptionsMagClb::getOptions()
{
    m_binder.load(SensorOptionBindings::magClb(), [this](const BindingRow &row) {
        if (qstrcmp(row.widget, "magAutoClb_CB") == 0)
            getMag_auto_clb();
        else if (qstrcmp(row.widget, "InitClbType") == 0)
            getInitClbType();
    });
}

void OptionsMagClb::setOptions()
{
    m_binder.store(SensorOptionBindings::magClb(), [this](const BindingRow &row) {
        if (qstrcmp(row.widget, "magAutoClb_CB") == 0)
            setMag_auto_clb();
        else if (qstrcmp(row.widget, "InitClbType") == 0)
            setInitClbType();
    });
}

void OptionsMagClb::getInitClbType()
{
    fill(m_ui->InitClbType, MagClbRules::initClbTypeList(m_param->u8(ParamOffset::programType)),
         MagClbRules::initClbTypeText(m_param->u8(ParamOffset::InitClbType)));
    m_binder.remember(QStringLiteral("InitClbType"), {m_ui->InitClbType}, {&field("InitClbType")});
}

void OptionsMagClb::setInitClbType()
{
    if (!m_binder.restoreIfUntouched(QStringLiteral("InitClbType"), false))
        m_param->setU8(ParamOffset::InitClbType, MagClbRules::initClbTypeCode(m_ui->InitClbType->currentText()));
}

void OptionsMagClb::getMag_auto_clb()
{
    fill(m_ui->magAutoClb_CB, MagClbRules::autoClbList(),
         MagClbRules::autoClbText(m_param->u8(ParamOffset::Mag_auto_clb)));
    m_binder.remember(QStringLiteral("magAutoClb_CB"), {m_ui->magAutoClb_CB}, {&field("Mag_auto_clb")});
}

void OptionsMagClb::setMag_auto_clb()
{
    if (!m_binder.restoreIfUntouched(QStringLiteral("magAutoClb_CB"), false))
        m_param->setU8(ParamOffset::Mag_auto_clb, MagClbRules::autoClbCode(m_ui->magAutoClb_CB->currentText()));
}
