// A dialog larger than its screen keeps its buttons in view and its content reachable by
// scrolling; one that fits looks and tabs as it did. The wheel over a field scrolls the page
// unless the operator has clicked or tabbed into the field, and the dialog opens with its frame,
// title bar included, inside the screen.

#include "widgets/screenfit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDial>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QWindow>
#include <QtTest>

#include <functional>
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

// A field of the kind named, in a middle state, and what it holds.
QWidget *makeField(const QString &kind, QWidget *parent)
{
    if (kind == QLatin1String("spin box")) {
        auto *f = new QSpinBox(parent);
        f->setValue(50);
        return f;
    }
    if (kind == QLatin1String("double spin box")) {
        auto *f = new QDoubleSpinBox(parent);
        f->setValue(50);
        return f;
    }
    if (kind == QLatin1String("combo box") || kind == QLatin1String("editable combo box")) {
        auto *f = new QComboBox(parent);
        f->setEditable(kind.startsWith(QLatin1String("editable")));
        f->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4")});
        f->setCurrentIndex(2);
        return f;
    }
    if (kind == QLatin1String("slider") || kind == QLatin1String("dial")) {
        QAbstractSlider *f = kind == QLatin1String("dial") ? static_cast<QAbstractSlider *>(new QDial(parent))
                                                           : new QSlider(Qt::Horizontal, parent);
        f->setRange(0, 100);
        f->setValue(50);
        return f;
    }
    auto *f = new QDateEdit(QDate(2024, 6, 15), parent);
    return f;
}

QVariant valueOf(QWidget *field)
{
    if (auto *f = qobject_cast<QSpinBox *>(field))
        return f->value();
    if (auto *f = qobject_cast<QDoubleSpinBox *>(field))
        return f->value();
    if (auto *f = qobject_cast<QComboBox *>(field))
        return f->currentIndex();
    if (auto *f = qobject_cast<QAbstractSlider *>(field))
        return f->value();
    return qobject_cast<QDateEdit *>(field)->date();
}

// Wheel notches with the pointer resting on the widget's middle, delivered as the application
// delivers a wheel of the mouse: a widget under the pointer whose focus policy takes the wheel
// is focused first; then the event goes to the innermost widget there (a spin box's line edit)
// and on to its parents while they leave it.
void wheelOver(QWidget *widget, int notches)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QWidget *under = window->childAt(at);
    QVERIFY(under == widget || widget->isAncestorOf(under));
    for (QWidget *w = under; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->focusPolicy() == Qt::WheelFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (w->isWindow())
            break;
    }
    for (int i = 0; i < qAbs(notches); ++i) {
        for (QWidget *w = under; w; w = w->parentWidget()) {
            const QPoint local = w->mapFrom(window, at);
            QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            const bool taken = QCoreApplication::sendEvent(w, &e);
            if ((taken && e.isAccepted()) || w->isWindow())
                break;
        }
    }
}

} // namespace

class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fits_data();
    void fits();
    void shrinksWithItsContent();
    void wheel_data();
    void wheel();
    void placed_data();
    void placed();
};

void TstScreenFit::initTestCase()
{
    // As the program's start has it.
    keepDialogsOnScreen();
}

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

void TstScreenFit::wheel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("later"); // added to the dialog after it was fitted and shown
    QTest::addColumn<bool>("scrolls"); // the page is taller than the screen
    for (const char *kind : {"spin box", "double spin box", "combo box", "editable combo box", "slider", "dial",
                             "date edit"}) {
        QTest::addRow("%s, not focused", kind) << kind << false << false << true;
        QTest::addRow("%s, focused", kind) << kind << true << false << true;
    }
    QTest::newRow("spin box added later, not focused") << "spin box" << false << true << true;
    QTest::newRow("combo box added later, not focused") << "combo box" << false << true << true;
    QTest::newRow("spin box added later, focused") << "spin box" << true << true << true;
    // A page that fits has nothing to scroll: its fields take the wheel as in any dialog.
    QTest::newRow("spin box of a page that fits, not focused") << "spin box" << false << false << false;
    QTest::newRow("combo box of a page that fits, not focused") << "combo box" << false << false << false;
}

// Three notches over a field halfway down a page that scrolls: a field the operator has not
// clicked or tabbed into keeps its value, does not take the focus, and the page scrolls; a
// focused field takes the wheel and the page stays.
void TstScreenFit::wheel()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QFETCH(bool, later);
    QFETCH(bool, scrolls);
    const int row = scrolls ? 40 : 2;
    FormDialog fitted(scrolls ? 80 : 3, 1);
    auto *grid = qobject_cast<QGridLayout *>(fitted.boxes.first()->parentWidget()->layout());
    QVERIFY(grid);
    QWidget *field = nullptr;
    if (!later) {
        field = makeField(kind, fitted.dialog.get());
        grid->addWidget(field, row, 2);
    }
    QScrollArea *area = fitToScreen(fitted.dialog.get(), fitted.buttons);
    QVERIFY(area);
    fitted.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(fitted.dialog.get()));
    if (later) {
        field = makeField(kind, area->widget());
        grid->addWidget(field, row, 2);
        QTRY_VERIFY_WITH_TIMEOUT(field->isVisible(), 10000);
    }
    QScrollBar *bar = area->verticalScrollBar();
    if (!scrolls) {
        QCOMPARE(bar->maximum(), 0);
        const QVariant before = valueOf(field);
        wheelOver(field, 3);
        QVERIFY2(valueOf(field) != before, qPrintable(valueOf(field).toString()));
        return;
    }
    QVERIFY(bar->maximum() > 0);
    fitted.boxes.first()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(fitted.boxes.first()->hasFocus(), 10000);
    if (focused) {
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 10000);
    }
    area->ensureWidgetVisible(field);
    QVERIFY(bar->value() > bar->minimum() && bar->value() < bar->maximum());
    const QVariant before = valueOf(field);
    const int scrolled = bar->value();
    wheelOver(field, 3);
    QCOMPARE(field->hasFocus(), focused);
    if (focused) {
        QVERIFY2(valueOf(field) != before, qPrintable(valueOf(field).toString()));
        QCOMPARE(bar->value(), scrolled);
    } else {
        QCOMPARE(valueOf(field), before);
        QVERIFY2(bar->value() < scrolled, qPrintable(QStringLiteral("%1 from %2").arg(bar->value()).arg(scrolled)));
    }
}

void TstScreenFit::placed_data()
{
    QTest::addColumn<QRect>("parent"); // the window the dialog belongs to, in hundredths of the
                                       // screen's available area; none when empty
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("centred"); // on its window, which leaves it room
    QTest::addColumn<bool>("moved");   // shown where its code put it, partly off the screen
    const QRect none;
    const QRect corner(80, 80, 20, 20);
    QTest::newRow("tall, of no window") << none << "tall" << false << false;
    QTest::newRow("small, of no window") << none << "small" << false << false;
    QTest::newRow("tall, of a window filling the screen") << QRect(0, 0, 100, 100) << "tall" << false << false;
    QTest::newRow("tall, of a window larger than the screen") << QRect(0, 0, 150, 150) << "tall" << false << false;
    QTest::newRow("tall, of a window in the bottom right corner") << corner << "tall" << false << false;
    QTest::newRow("small, of a window in the bottom right corner") << corner << "small" << false << false;
    QTest::newRow("small, of a window in the middle") << QRect(25, 25, 50, 50) << "small" << true << false;
    // Sized in its own show event, after the centring has begun.
    QTest::newRow("message box, of a window in the bottom right corner") << corner << "box" << false << false;
    QTest::newRow("small, moved past the top left corner") << none << "small" << false << true;
}

// Shown, a dialog's frame lies inside the screen's available area with a window manager's title
// bar above its content, which the platform may tell only once the window is up; the place is
// no explicit one, so a later show places it afresh.
void TstScreenFit::placed()
{
    QFETCH(QRect, parent);
    QFETCH(QString, dialog);
    QFETCH(bool, centred);
    QFETCH(bool, moved);
    std::unique_ptr<QWidget> owner;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (!parent.isNull()) {
        owner = std::make_unique<QWidget>();
        owner->setGeometry(area.x() + area.width() * parent.x() / 100, area.y() + area.height() * parent.y() / 100,
                           area.width() * parent.width() / 100, area.height() * parent.height() / 100);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
    }
    FormDialog fitted(dialog == QLatin1String("tall") ? 80 : 3, 1);
    std::unique_ptr<QMessageBox> box;
    QDialog *shown = fitted.dialog.get();
    if (dialog == QLatin1String("box")) {
        box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Information"),
                                            QStringLiteral("A result for the operator, told at some length. ").repeated(8),
                                            QMessageBox::Ok, owner.get());
        shown = box.get();
    } else {
        if (owner)
            fitted.dialog->setParent(owner.get(), fitted.dialog->windowFlags());
        QVERIFY(fitToScreen(fitted.dialog.get(), fitted.buttons));
    }
    if (moved)
        shown->move(area.topLeft() - QPoint(50, 50));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QMargins told = shown->windowHandle()->frameMargins();
    constexpr int titleBar = 30;
    const QRect frame =
        shown->geometry().marginsAdded(QMargins(told.left(), qMax(told.top(), titleBar), told.right(), told.bottom()));
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3 x %4 in %5 x %6")
                                                  .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                  .arg(frame.height()).arg(area.width()).arg(area.height())));
    if (centred) {
        const QPoint off = shown->geometry().center() - owner->geometry().center();
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
    }
    QCOMPARE(shown->testAttribute(Qt::WA_Moved), moved);
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
