// A dialog larger than its screen keeps its buttons in view and its content reachable by
// scrolling; one that fits looks and tabs as it did.

#include "widgets/screenfit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// A dialog of rows x columns labelled spin boxes over an OK and Cancel box, its spin boxes
// chained in columns first (not the order they were made in), as a form's tab stops may be.
struct FormDialog
{
    std::unique_ptr<QDialog> dialog{new QDialog};
    QDialogButtonBox *buttons = nullptr;
    QList<QSpinBox *> boxes;

    FormDialog(int rows, int columns)
    {
        auto *grid = new QGridLayout(dialog.get());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                grid->addWidget(new QLabel(QStringLiteral("Value %1.%2 (m)").arg(r).arg(c), dialog.get()), r, 2 * c);
                auto *box = new QSpinBox(dialog.get());
                box->setObjectName(QStringLiteral("box_%1_%2").arg(r).arg(c));
                box->setMinimumWidth(150);
                grid->addWidget(box, r, 2 * c + 1);
                boxes << box;
            }
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
        grid->addWidget(buttons, rows, 0, 1, 2 * columns);
        QList<QSpinBox *> byColumn;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                byColumn << boxes.at(r * columns + c);
        for (int i = 1; i < byColumn.size(); ++i)
            QWidget::setTabOrder(byColumn.at(i - 1), byColumn.at(i));
    }

    // The named widgets and buttons in the order of the focus chain.
    QStringList chain() const
    {
        QStringList out;
        for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog.get(); w = w->nextInFocusChain())
            if (!w->objectName().isEmpty() && w->objectName().startsWith(QLatin1String("box_")))
                out << w->objectName();
            else if (qobject_cast<QPushButton *>(w))
                out << qobject_cast<QPushButton *>(w)->text();
        return out;
    }
};

} // namespace

class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
    void shrinksWithItsContent();
};

void TstScreenFit::fits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("tall");
    QTest::addColumn<bool>("wide");
    QTest::newRow("fits") << 3 << 2 << false << false;
    // Enough rows or columns for any screen the tests meet.
    QTest::newRow("taller than the screen") << 80 << 1 << true << false;
    QTest::newRow("wider than the screen") << 2 << 12 << false << true;
    QTest::newRow("both") << 80 << 12 << true << true;
}

// Fitted, the dialog lies within its screen's room with its buttons below the content; the
// content scrolls only where it does not fit; the tab order is the form's own.
void TstScreenFit::fits()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, tall);
    QFETCH(bool, wide);
    FormDialog plain(rows, columns);
    FormDialog fitted(rows, columns);
    const QStringList chain = fitted.chain();
    QScrollArea *area = fitToScreen(fitted.dialog.get(), fitted.buttons);
    QVERIFY(area);
    QCOMPARE(fitted.chain(), chain);
    plain.dialog->show();
    fitted.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(fitted.dialog.get()));
    QVERIFY(QTest::qWaitForWindowExposed(plain.dialog.get()));

    const QSize room = screenRoom(fitted.dialog.get());
    const QRect available = fitted.dialog->screen()->availableGeometry();
    QVERIFY(room.width() < available.width() && room.height() < available.height());
    const QSize size = fitted.dialog->size();
    QVERIFY2(size.width() <= room.width() && size.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(plain.dialog->height() > room.height(), tall);
    QCOMPARE(plain.dialog->width() > room.width(), wide);
    if (!tall && !wide)
        QCOMPARE(size, plain.dialog->size());
    QCOMPARE(area->verticalScrollBar()->isVisible(), tall);
    QCOMPARE(area->horizontalScrollBar()->isVisible(), wide);
    QVERIFY(!area->isAncestorOf(fitted.buttons));
    const QRect buttons(fitted.buttons->mapTo(fitted.dialog.get(), QPoint()), fitted.buttons->size());
    QVERIFY(fitted.dialog->rect().contains(buttons));
    QVERIFY(buttons.top() >= area->geometry().bottom());
    QCOMPARE(fitted.chain(), chain);
}

// Rows hidden after the fit (an edition without them) let the dialog shrink as it did.
void TstScreenFit::shrinksWithItsContent()
{
    FormDialog plain(6, 2);
    FormDialog fitted(6, 2);
    QVERIFY(fitToScreen(fitted.dialog.get(), fitted.buttons));
    for (FormDialog *f : {&plain, &fitted}) {
        f->dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->dialog.get()));
        for (QSpinBox *b : f->boxes.mid(0, 6))
            b->hide();
        QTRY_VERIFY_WITH_TIMEOUT(f->dialog->minimumSize().height() < f->dialog->height(), 10000);
        f->dialog->resize(0, 0);
    }
    QCOMPARE(fitted.dialog->size(), plain.dialog->size());
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
