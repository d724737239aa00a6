/*
 * Shows the four packet items as check boxes, fills them from the packet-code byte of the record
 * and writes that byte back on OK. USW + Vinp and temperature depend on the two high-rate boxes: a
 * toggle of gyro or accelerometer runs updateAvailabilities(), which enables the dependent pair or
 * clears and disables it. VapkSelection translates between the byte and the four choices, so no
 * code values appear here.
 */
#include "dialogs/vapk_packetselector.h"

#include "options/vapkselection.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_VAPK_PacketSelector::setupUi(QDialog *dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VAPK_PacketSelector"));
    dialog->resize(194, 161);
    dialog->setAcceptDrops(true);
    auto grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto group = new QGroupBox(dialog);
    group->setObjectName(QStringLiteral("groupBox"));
    auto column = new QVBoxLayout(group);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto box = [&](const char *name) {
        auto b = new QCheckBox(group);
        b->setObjectName(QLatin1String(name));
        column->addWidget(b);
        return b;
    };
    GyroHR_ChB = box("GyroHR_ChB");
    AccelHR_ChB = box("AccelHR_ChB");
    VinpUSW_ChB = box("VinpUSW_ChB");
    Temperature_ChB = box("Temperature_ChB");
    grid->addWidget(group, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    // Created without a parent; addLayout() below hands the row to the grid. The spacers on both
    // sides centre the buttons.
    auto row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    row->addWidget(buttonBox);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(row, 2, 0);
    retranslateUi(dialog);
    // accept() is virtual, so OK ends up in VAPK_PacketSelector::accept(), which stores the code
    // before closing.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void Ui_VAPK_PacketSelector::retranslateUi(QDialog *dialog)
{
    auto tr = [](const char *s) { return QCoreApplication::translate("VAPK_PacketSelector", s); };
    dialog->setWindowTitle(tr("Data Packets"));
    GyroHR_ChB->setText(tr("HR gyro data "));
    AccelHR_ChB->setText(tr("HR accelerometer data "));
    VinpUSW_ChB->setText(tr("USW + Vinp data "));
    Temperature_ChB->setText(tr("Temperature data "));
}

VAPK_PacketSelector::VAPK_PacketSelector(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_ui(new Ui_VAPK_PacketSelector), m_param(param)
{
    m_ui->setupUi(this);
    // A record with neither high-rate item toggles nothing on loading, so the dependent boxes have
    // to start disabled.
    m_ui->VinpUSW_ChB->setEnabled(false);
    m_ui->Temperature_ChB->setEnabled(false);
    connect(m_ui->GyroHR_ChB, &QCheckBox::toggled, this, &VAPK_PacketSelector::processGyroHR_ChB_Toggled);
    connect(m_ui->AccelHR_ChB, &QCheckBox::toggled, this, &VAPK_PacketSelector::processAccelHR_ChB_Toggled);
    // Runs after the connections: ticking a high-rate box here fires toggled, which enables the
    // dependent pair.
    loadPacketCode();
}

VAPK_PacketSelector::~VAPK_PacketSelector()
{
    // Frees the pointer holder only; the boxes are children of the dialog, and m_param is not
    // owned.
    delete m_ui;
}

void VAPK_PacketSelector::loadPacketCode()
{
    const VapkSelection s = VapkSelection::fromStoredByte(m_param->u8(ParamOffset::vapkPacketCode));
    m_ui->GyroHR_ChB->setChecked(s.gyro);
    m_ui->AccelHR_ChB->setChecked(s.accel);
    m_ui->VinpUSW_ChB->setChecked(s.uswVinp);
    m_ui->Temperature_ChB->setChecked(s.temperature);
}

void VAPK_PacketSelector::updateAvailabilities()
{
    const bool highRate = m_ui->GyroHR_ChB->isChecked() || m_ui->AccelHR_ChB->isChecked();
    // A disabled box still reports its tick and accept() would read it, so the ticks are cleared
    // too. With gyro and temperature on, turning gyro off clears temperature unless the
    // accelerometer is on.
    if (!highRate) {
        m_ui->VinpUSW_ChB->setChecked(false);
        m_ui->Temperature_ChB->setChecked(false);
    }
    m_ui->VinpUSW_ChB->setEnabled(highRate);
    m_ui->Temperature_ChB->setEnabled(highRate);
}

void VAPK_PacketSelector::processGyroHR_ChB_Toggled(bool)
{
    updateAvailabilities();
}

void VAPK_PacketSelector::processAccelHR_ChB_Toggled(bool)
{
    updateAvailabilities();
}

void VAPK_PacketSelector::accept()
{
    VapkSelection s;
    s.gyro = m_ui->GyroHR_ChB->isChecked();
    s.accel = m_ui->AccelHR_ChB->isChecked();
    s.uswVinp = m_ui->VinpUSW_ChB->isChecked();
    s.temperature = m_ui->Temperature_ChB->isChecked();
    // A negative code is not stored: the byte is left alone and the dialog still closes as
    // accepted.
    const int code = s.code();
    if (code >= 0)
        m_param->setU8(ParamOffset::vapkPacketCode, quint8(code));
    QDialog::accept();
}
