#include "fieldtests/windows/fieldtestdialog.h"

#include <QCloseEvent>

FieldTestDialog::FieldTestDialog(QWidget *parent)
    : InfoDialog(parent, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
}

void FieldTestDialog::reject()
{
    // The dialog's own close asks reject() to hide it; Escape comes here first and closes.
    if (!m_closing) {
        close();
        return;
    }
    QDialog::reject();
}

void FieldTestDialog::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}
