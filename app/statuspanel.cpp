/*
 * Lays out a single row of labels and a progress bar, which the slots then change one at a time.
 * Being visible and being enabled are separate states of the warnings and failures icons. Presses
 * are handled by the panel, which compares their position with the icons and emits the matching
 * signal.
 */
#include "app/statuspanel.h"

#include "app/appresources.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSpacerItem>

namespace {
QLabel *iconLabel(const QString &name, const QString &objectName, const QString &toolTip, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(resourcePixmap(QStringLiteral(":/status-icons/status-icons/") + name));
    label->setToolTip(toolTip);
    return label;
}
} // namespace

StatusPanel::StatusPanel(QWidget *parent) : QWidget(parent)
{
    // Comes before the icon labels are made, since their pixmaps are loaded from ":/" resource
    // paths.
    initAppResources();
    setObjectName(QStringLiteral("StatusPanel"));
    resize(381, 22);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("StatusPanelHBoxLayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    // The width is held at 55 pixels whatever the text, so a changing info text does not shift the
    // icons to its right.
    m_infoLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_infoLabel->setMinimumSize(55, 0);
    m_infoLabel->setMaximumSize(55, QWIDGETSIZE_MAX);
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_opticDataLabel = iconLabel(QStringLiteral("01-optic-data.png"), QStringLiteral("opticDataLabel"), tr("Optic data"), this);
    m_warningsLabel = iconLabel(QStringLiteral("02-warnings.png"), QStringLiteral("warningsLabel"), tr("Warnings"), this);
    m_failuresLabel = iconLabel(QStringLiteral("03-failures.png"), QStringLiteral("failuresLabel"), tr("Failures"), this);
    m_statusLabel = new QLabel(tr("Status"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setValue(24);

    m_layout->addWidget(m_infoLabel);
    m_layout->addWidget(m_opticDataLabel);
    m_layout->addWidget(m_warningsLabel);
    m_layout->addWidget(m_failuresLabel);
    m_layout->addItem(new QSpacerItem(80, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_layout->addWidget(m_statusLabel);
    m_layout->addWidget(m_progressBar);

    // The starting state: no status text, the bar hidden by a progress of 0, and the three icons
    // hidden until told otherwise.
    setStatus(QString());
    setProgress(0, 0);
    m_opticDataLabel->hide();
    m_warningsLabel->hide();
    m_failuresLabel->hide();
    m_warningsLabel->setEnabled(false);
    m_failuresLabel->setEnabled(false);
}

StatusPanel::~StatusPanel() = default;

void StatusPanel::showWarningsIcon(bool b)
{
    m_warningsLabel->setVisible(b);
}

void StatusPanel::showFailuresIcon(bool b)
{
    m_failuresLabel->setVisible(b);
}

// Changes only how the icon is drawn: mousePressEvent asks whether it is visible, not whether it
// is enabled.
void StatusPanel::enableWarningsIcon(bool b)
{
    m_warningsLabel->setEnabled(b);
}

void StatusPanel::enableFailuresIcon(bool b)
{
    m_failuresLabel->setEnabled(b);
}

void StatusPanel::setInfo(const QString &text)
{
    m_infoLabel->setText(text);
}

void StatusPanel::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

// A value or maximum below 1 hides the bar, so a job's progress shows from its first step on: 0 of
// 10 is hidden, 1 of 10 is shown.
void StatusPanel::setProgress(int value, int maximum)
{
    if (value < 1 || maximum < 1) {
        m_progressBar->hide();
        return;
    }
    // The range goes first because QProgressBar ignores a value outside its range: 150 of 200
    // would be dropped while the maximum was still 100.
    m_progressBar->setRange(0, maximum);
    m_progressBar->setValue(value);
    m_progressBar->show();
}

void StatusPanel::mousePressEvent(QMouseEvent *event)
{
    // The press lands here also when it hits an icon label, which takes no clicks itself;
    // only the horizontal extent of a visible icon counts.
    const int x = event->position().toPoint().x();
    // QRect's right() is the last pixel inside, so both ends count: an icon at 60 that is 16 wide
    // takes 60 to 75. Visibility is tested too, as a hidden label still has a geometry.
    auto inside = [x](const QLabel *label) {
        return label->isVisible() && x >= label->geometry().left() && x <= label->geometry().right();
    };
    if (inside(m_warningsLabel))
        emit showWarnings();
    if (inside(m_failuresLabel))
        emit showFailures();
    // The base handler ignores the press, which lets it go on to the parent widget.
    QWidget::mousePressEvent(event);
}
