#include "dialogs/optionssensors.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionssensorsform.h"
#include "options/sensoroptionbindings.h"
#include "options/sensorsrules.h"
#include "params/pparam.h"

#include <QTimer>

namespace {

const auto kNothing = [](const OptionBinding &) {};

} // namespace

OptionsSensors::OptionsSensors(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsSensors),
      m_param(param)
{
    m_ui->setupUi(this);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsSensors::setOptions);
    // Built before the tabs are taken out, so that the walker finds their widgets.
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::sensors());
    setHooks();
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

void OptionsSensors::setHooks()
{
    const ParamField *sensorsSet = PParam::blockField("sensorsSet");
    const ParamField *bandwidth = PParam::blockField("Gyro_Bandwidth");

    // One byte, two boxes: the gyro range code in the high four bits, the accelerometer's low.
    m_walker->setHooks(
        "gyroSensorSet",
        [this, sensorsSet](const OptionBinding &) {
            const quint8 code = quint8(m_param->fieldValue(*sensorsSet));
            const int gyro = SensorsRules::gyroRangeIndex(code);
            const int accel = SensorsRules::accelRangeIndex(code);
            // A code without an item leaves its box with no selection.
            m_ui->gyroSensorSet->setCurrentIndex(gyro < m_ui->gyroSensorSet->count() ? gyro : -1);
            m_ui->accSensorSet->setCurrentIndex(accel < m_ui->accSensorSet->count() ? accel : -1);
        },
        [this, sensorsSet](const OptionBinding &) {
            if (!keepsBytes("gyroSensorSet", "accSensorSet"))
                m_param->setFieldValue(*sensorsSet, 0, SensorsRules::sensorsSetCode(m_ui->gyroSensorSet->currentIndex(),
                                                                                   m_ui->accSensorSet->currentIndex()));
        });
    m_walker->setHooks("accSensorSet", kNothing, kNothing);

    m_walker->setHooks(
        "gyroBandWidth_CB",
        [this, bandwidth](const OptionBinding &) {
            QStringList items;
            for (int i = 0; i < m_ui->gyroBandWidth_CB->count(); ++i)
                items << m_ui->gyroBandWidth_CB->itemText(i);
            m_ui->gyroBandWidth_CB->setCurrentIndex(SensorsRules::gyroBandwidthIndex(
                quint8(m_param->fieldValue(*bandwidth)), items, m_ui->gyroBandWidth_CB->currentIndex()));
        },
        [this, bandwidth](const OptionBinding &) {
            if (!keepsBytes("gyroBandWidth_CB"))
                m_param->setFieldValue(*bandwidth, 0,
                                       SensorsRules::gyroBandwidthCode(m_ui->gyroBandWidth_CB->currentText(),
                                                                       m_ui->gyroBandWidth_CB->currentIndex()));
        });

    m_walker->setHooks("matrixSetters", {}, [this](const OptionBinding &) { deriveFromMatrices(); });
}

bool OptionsSensors::keepsBytes(const char *widget, const char *partner) const
{
    const bool changed = m_walker->isChanged(widget) || (partner && m_walker->isChanged(partner));
    return !changed && OptionBindingWalker::isExcluded(m_walker->widget(widget), this);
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
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsSensors::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}

void OptionsSensors::deriveFromMatrices()
{
    // The block's calibration values follow the three matrices of the program area (with the
    // B_c just stored), whether or not the operator changed one.
    const auto matrixAt = [this](int offset) {
        float values[9];
        for (int i = 0; i < 9; ++i)
            values[i] = m_param->f32(offset + 4 * i);
        return PMatrix(3, 3, values);
    };
    m_param->setGyroMatrix(matrixAt(ParamOffset::N_c));
    m_param->setAccelMatrix(matrixAt(ParamOffset::Q_c));
    m_param->setMagMatrix(matrixAt(ParamOffset::H_c));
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
