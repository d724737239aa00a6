/*
 * Builds a small dialog with a check box, an editable port list and an OK button, and copies the
 * choice into a theodolite data object on request. The constructor fills the port list once; the
 * getters read the widgets directly, so ApplyTo works from what they show at the time of the call,
 * whether or not the dialog was accepted.
 */
#include "plugins/accuracy/ttheodolitesettings.h"

#include "plugins/accuracy/ttheodolitedata.h"
#include "plugins/common/tvistrelcom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TTheodoliteSettings::TTheodoliteSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TheodoliteSettings"));
    setWindowTitle(FMUI.Text.value(688));
    auto *top = new QVBoxLayout(this);
    cbUTO = new QCheckBox(FMUI.Text.value(689));
    cbUTO->setObjectName(QStringLiteral("cbUTO"));
    TheodoliteSerial = new QComboBox;
    TheodoliteSerial->setObjectName(QStringLiteral("TheodoliteSerial"));
    // A port the system does not list can be typed in.
    TheodoliteSerial->setEditable(true);
    TheodoliteSerial->setMinimumContentsLength(12);
    TheodoliteSetOK = new QPushButton(FMUI.Text.value(68));
    TheodoliteSetOK->setObjectName(QStringLiteral("TheodoliteSetOK"));
    TheodoliteSetOK->setDefault(true);
    top->addWidget(cbUTO);
    top->addWidget(TheodoliteSerial);
    top->addWidget(TheodoliteSetOK, 0, Qt::AlignRight);
    connect(TheodoliteSetOK, &QPushButton::clicked, this, &QDialog::accept);
    // Must come after the combo box is created, as the list is filled through its pointer.
    UpdateSerialPortsList();
}

TTheodoliteSettings::~TTheodoliteSettings() = default;

void TTheodoliteSettings::UpdateSerialPortsList()
{
    // Clearing also drops a port name typed in by hand, so a refresh loses it.
    TheodoliteSerial->clear();
    TheodoliteSerial->addItems(TVistrelCOM::GetSystemCOMList(QStringLiteral("COM")));
    if (TheodoliteSerial->count() > 0)
        TheodoliteSerial->setCurrentIndex(0);
}

qint32 TTheodoliteSettings::IsTheodoliteOutputUsed() const
{
    return cbUTO->isChecked() ? -1 : 0;
}

QString TTheodoliteSettings::GetTheodoliteSerialPort() const
{
    return TheodoliteSerial->currentText();
}

void TTheodoliteSettings::ApplyTo(TTheodoliteData &data) const
{
    // With the box unchecked only Enabled changes, and the port name set earlier is kept.
    data.Enabled = IsTheodoliteOutputUsed() != 0;
    if (data.Enabled)
        data.SerialName = GetTheodoliteSerialPort();
}
