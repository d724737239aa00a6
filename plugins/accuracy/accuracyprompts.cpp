/*
 * Hands each box to the one handler set for the process, or runs it modally; the box lives only
 * during ShowBox.
 */
#include "plugins/accuracy/accuracyprompts.h"

namespace {

AccuracyPrompts::BoxHandler g_handler;

} // namespace

void AccuracyPrompts::SetBoxHandler(const BoxHandler &handler)
{
    g_handler = handler;
}

void AccuracyPrompts::ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (g_handler)
        g_handler(&box);
    else
        box.exec();
}
