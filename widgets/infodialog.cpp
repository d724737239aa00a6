/*
 * Hands the parent and window flags to QDialog, adding nothing.
 */
#include "widgets/infodialog.h"

InfoDialog::InfoDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

InfoDialog::~InfoDialog() = default;
