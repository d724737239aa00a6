#ifndef ACCURACYPROMPTS_H
#define ACCURACYPROMPTS_H

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The accuracy plug-in's message boxes: one place that shows them, so a test can read and
// answer each box instead of a person.
namespace AccuracyPrompts {

// Shows a modal box with an OK button.
void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

// Receives every box in place of showing it; an empty handler shows boxes again.
using BoxHandler = std::function<void(QMessageBox *box)>;
void SetBoxHandler(const BoxHandler &handler);

} // namespace AccuracyPrompts

#endif
