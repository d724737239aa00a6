#include "fieldtests/windows/fieldtestdialog.h"

#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace {
// As often as the run tab's status strip follows the watch, or near it: a second's delay on a
// verdict that takes three seconds to come is not noticed.
constexpr int kWatchIntervalMs = 500;
} // namespace

FieldTestDialog::FieldTestDialog(QWidget *parent)
    : InfoDialog(parent, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    m_runLine = new QLabel(this);
    m_runLine->setObjectName(QStringLiteral("runStatus_Label"));
    // A lost link names its port, which may be longer than the window is wide.
    m_runLine->setWordWrap(true);
    // Given more height than it needs, it stays under what it speaks of.
    m_runLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_runLine->hide();
    m_watchTimer = new QTimer(this);
    m_watchTimer->setInterval(kWatchIntervalMs);
    connect(m_watchTimer, &QTimer::timeout, this, [this] {
        if (m_watchedKernel)
            showRunLine(m_watchedKernel->runWatch()->statusText());
    });
}

void FieldTestDialog::watchRun(const PKernel *kernel)
{
    m_watchedKernel = kernel;
    showRunLine(kernel->runWatch()->statusText());
    m_watchTimer->start();
}

void FieldTestDialog::showRunEnd(const QString &why)
{
    m_watchTimer->stop();
    m_watchedKernel = nullptr;
    showRunLine(why);
}

void FieldTestDialog::showRunLine(const QString &text)
{
    if (m_runLine->text() == text)
        return;
    m_runLine->setText(text);
    m_runLine->setVisible(!text.isEmpty());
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
