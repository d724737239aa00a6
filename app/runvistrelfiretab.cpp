/*
 * Gathers one card per snapshot in a stack of pages, with a combo box of snapshot numbers to
 * choose among them. Rows and pages are added in pairs and never removed here, so a row's index is
 * also its card's page index.
 */
#include "app/runvistrelfiretab.h"

#include "app/runvistrelfire.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>

RunVistrelFireTab::RunVistrelFireTab(PKernel *kernel, QWidget *parent) : QWidget(parent), m_kernel(kernel)
{
    setObjectName(QStringLiteral("RunVistrelFireTab"));
    setWindowTitle(tr("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("RunVistrelFireTabGridLayout"));
    m_label = new QLabel(tr("Snapshot no:"), this);
    m_label->setObjectName(QStringLiteral("fireNoLabel"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numbers = new QComboBox(this);
    m_numbers->setObjectName(QStringLiteral("fireNoComboBox"));
    m_fires = new QStackedWidget(this);
    m_fires->setObjectName(QStringLiteral("fires"));
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_numbers, 0, 1);
    grid->addItem(new QSpacerItem(298, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(m_fires, 1, 0, 1, 3);
    // activated fires only on the user's choice, not on setCurrentIndex, so addFire has to turn
    // the page itself.
    connect(m_numbers, qOverload<int>(&QComboBox::activated), m_fires, &QStackedWidget::setCurrentIndex);
}

void RunVistrelFireTab::addFire()
{
    const P_FireRecord record = m_kernel->data()->viewCopy().snapshot;
    m_numbers->addItem(QStringLiteral("%1").arg(record.number));
    m_newest = new RunVistrelFire(record, m_kernel, this);
    m_fires->addWidget(m_newest);
    // With two cards already there, the third gets row 2 and page 2, and both are selected.
    m_numbers->setCurrentIndex(m_numbers->count() - 1);
    m_fires->setCurrentIndex(m_fires->count() - 1);
    // With the tab as context, the call is dropped if the tab is destroyed first.
    QTimer::singleShot(100, this, &RunVistrelFireTab::saveFire);
}

void RunVistrelFireTab::saveFire()
{
    // Null until the first addFire.
    if (m_newest)
        m_newest->save();
}
