#include "widgets/prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
Prompts g_default;
Prompts *g_current = nullptr;
}

Prompts::~Prompts() = default;

Prompts *Prompts::instance()
{
    return g_current ? g_current : &g_default;
}

void Prompts::setInstance(Prompts *prompts)
{
    g_current = prompts;
}

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString Prompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList Prompts::getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString Prompts::getExistingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QAbstractButton *Prompts::execMessageBox(QMessageBox *box)
{
    box->exec();
    return box->clickedButton();
}

int Prompts::execDialog(QDialog *dialog)
{
    return dialog->exec();
}
