#include "widgets/screenfit.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

namespace {

// What a title bar, a window's borders and a panel take of a screen: 768 lines leave 700.
const QSize kFrameAllowance(16, 68);
// The frame a window manager puts around a dialog, as far as the dialog's place allows for it:
// a window manager tells it only once the window is up. Qt's own bound of a sane title bar.
const QMargins kFrameAllowed(8, 40, 8, 8);

// The room a window has on a screen (on none: no bound).
QSize roomOn(const QScreen *screen)
{
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - kFrameAllowance).expandedTo(QSize(1, 1));
}

// A field the wheel changes: a spin box of any kind (date and time edits too), a combo box, a
// slider or a dial. A scroll bar is no field: it scrolls what it belongs to.
bool isWheelField(const QObject *o)
{
    return qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QComboBox *>(o)
        || (qobject_cast<const QAbstractSlider *>(o) && !qobject_cast<const QScrollBar *>(o));
}

// The frame allowed for around a dialog: the one its window manager has told for it, else for
// the window it belongs to, and never less than a title bar and borders.
QMargins frameAllowance(const QWidget *dialog)
{
    QMargins m = dialog->windowHandle() ? dialog->windowHandle()->frameMargins() : QMargins();
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (m.isNull() && owner && owner->windowHandle())
        m = owner->windowHandle()->frameMargins();
    return QMargins(qMax(m.left(), kFrameAllowed.left()), qMax(m.top(), kFrameAllowed.top()),
                    qMax(m.right(), kFrameAllowed.right()), qMax(m.bottom(), kFrameAllowed.bottom()));
}

// A dialog whose frame would lie past an edge of its screen's available area is moved back
// inside; where the frame is larger than the area, its top left corner stays inside, so that
// its title bar can be taken. The move is no explicit place: a later show places it afresh.
void keepInside(QWidget *dialog)
{
    QScreen *screen = QGuiApplication::screenAt(dialog->geometry().center());
    if (!screen)
        screen = dialog->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect outer = dialog->geometry().marginsAdded(frameAllowance(dialog));
    QPoint shift;
    if (outer.right() > area.right())
        shift.rx() = area.right() - outer.right();
    if (outer.left() + shift.x() < area.left())
        shift.rx() = area.left() - outer.left();
    if (outer.bottom() > area.bottom())
        shift.ry() = area.bottom() - outer.bottom();
    if (outer.top() + shift.y() < area.top())
        shift.ry() = area.top() - outer.top();
    if (shift.isNull())
        return;
    const bool explicitPlace = dialog->testAttribute(Qt::WA_Moved);
    dialog->move(dialog->pos() + shift);
    dialog->setAttribute(Qt::WA_Moved, explicitPlace);
}

// A dialog is placed as it is shown: Qt centres it on its window (or its screen) in its show
// event and keeps the frame's top left corner inside the screen; but it moves the window
// before the window manager has told the frame, and so puts the content where it meant the
// frame: a dialog nearly as tall as the screen then has its title bar above the screen's top
// edge, out of reach (nor does it allow for the frame's right and bottom borders). So is a
// place the dialog's code gave it. It is kept inside once its own show event is done (a
// message box takes its size there) and before the window is up: when its window is shown.
class DialogPlacer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *dialog = qobject_cast<QDialog *>(watched)) {
            if (dialog->isWindow() && dialog->windowHandle() && !event->spontaneous()) {
                // A dialog gone before its window was shown (one never shown on the screen).
                m_showing.removeIf([](const auto &entry) { return entry.value().isNull(); });
                m_showing.insert(dialog->windowHandle(), dialog);
            }
        } else if (watched->isWindowType()) {
            const QPointer<QWidget> dialog = m_showing.take(watched);
            if (dialog && !(dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                keepInside(dialog);
        }
        return false;
    }

private:
    // The dialogs being shown, by their windows.
    QHash<QObject *, QPointer<QWidget>> m_showing;
};

// A scroll area as large as its content where the window's screen has room for it, and no
// larger than the room where it has not (a plain scroll area asks for a fixed few lines).
class ScreenFitArea : public QScrollArea
{
public:
    ScreenFitArea(QWidget *window, QBoxLayout *outer, QLayout *buttonRow)
        : QScrollArea(window), m_outer(outer), m_buttonRow(buttonRow)
    {
        setFrameShape(QFrame::NoFrame);
        // Tab walks the window's own widgets as before; a focused widget is scrolled into view.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
    }

    // The wheel over a page that scrolls is a scrolling gesture, wherever the pointer rests: a
    // field takes it only once the operator has clicked or tabbed into it, so that scrolling
    // never changes a value unseen. The fields do not take the focus from the wheel either.
    // Every widget under the content is watched, so that a field added later is found when
    // it is first shown.
    void adopt(QWidget *widget)
    {
        QList<QWidget *> widgets = widget->findChildren<QWidget *>();
        widgets.prepend(widget);
        for (QWidget *w : widgets) {
            if (isWheelField(w) && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
    }

    QSize sizeHint() const override
    {
        return widget() ? fitted(widget()->sizeHint().expandedTo(widget()->minimumSizeHint())) : QSize();
    }

    QSize minimumSizeHint() const override
    {
        return widget() ? fitted(widget()->minimumSizeHint()) : QSize();
    }

protected:
    // The content is shown (its pages laid out as they are), asks to be laid out again (a page
    // shown or hidden) or tells the viewport its size changed: the window takes its new minimum
    // at once, as it did when the content's layout was its own, so that a dialog shrinking to
    // it finds it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
            // A page that fits the screen does not scroll: its fields take the wheel as any
            // dialog's do.
            if (isWheelField(watched) && !static_cast<QWidget *>(watched)->hasFocus()
                && (verticalScrollBar()->maximum() > 0 || horizontalScrollBar()->maximum() > 0)) {
                // The page's scroll bar takes it; at the page's end it is spent all the same.
                wheelEvent(static_cast<QWheelEvent *>(event));
                event->accept();
                return true;
            }
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // A widget made with its parent is added before it is built, and found once it is
            // polished; one polished before it came here is found as it comes.
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
                child && !child->isWindow()
                && (event->type() == QEvent::ChildPolished || child->testAttribute(Qt::WA_WState_Polished)))
                adopt(child);
            break;
        default:
            break;
        }
        if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            refit();
        return QScrollArea::eventFilter(watched, event);
    }

    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            refit();
        return QScrollArea::viewportEvent(event);
    }

private:
    void refit()
    {
        // A widget not shown yet does not pass its change on to its window's layout itself.
        updateGeometry();
        m_outer->invalidate();
        m_outer->activate();
    }

    // The content's size with the scroll bars it needs, within the room the window leaves.
    QSize fitted(const QSize &want) const
    {
        const QSize room = areaRoom();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        bool vertical = false;
        bool horizontal = false;
        QSize s = want;
        // A bar taken in one direction may push the other one past its room.
        for (int pass = 0; pass < 2; ++pass) {
            vertical = vertical || s.height() > room.height();
            horizontal = horizontal || s.width() > room.width();
            s = want + QSize(vertical ? bar : 0, horizontal ? bar : 0);
        }
        return s.boundedTo(room);
    }

    QSize areaRoom() const
    {
        const QSize room = screenRoom(window());
        const QMargins m = m_outer->contentsMargins();
        const int buttons = m_buttonRow->sizeHint().height() + qMax(0, m_outer->spacing());
        return QSize(qMax(1, room.width() - m.left() - m.right()),
                     qMax(1, room.height() - m.top() - m.bottom() - buttons));
    }

    QBoxLayout *m_outer;
    QLayout *m_buttonRow;
};

// The layout holding the wanted item, found anywhere in the tree under layout.
bool findItem(QLayout *layout, const std::function<bool(QLayoutItem *)> &is, QLayout **holder, int *index)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (is(item)) {
            *holder = layout;
            *index = i;
            return true;
        }
        if (QLayout *inner = item->layout(); inner && findItem(inner, is, holder, index))
            return true;
    }
    return false;
}

int verticalSpacing(QLayout *layout, QWidget *window)
{
    int spacing = -1;
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        spacing = grid->verticalSpacing();
    else
        spacing = layout->spacing();
    if (spacing < 0)
        spacing = window->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, window);
    return qMax(0, spacing);
}

QScrollArea *fit(QWidget *window, const std::function<bool(QLayoutItem *)> &isButtons,
                 const std::function<void(QBoxLayout *)> &addButtons)
{
    QLayout *old = window ? window->layout() : nullptr;
    QLayout *holder = nullptr;
    int index = -1;
    if (!old || !findItem(old, isButtons, &holder, &index))
        return nullptr;
    const QMargins m = old->contentsMargins();
    const int spacing = verticalSpacing(old, window);
    const QLayout::SizeConstraint constraint = old->sizeConstraint();
    QLayoutItem *taken = holder->takeAt(index);
    if (!taken->layout())
        delete taken;

    // Made inside the window, so that the widgets it takes over stay in the window's focus
    // chain where they were.
    auto *content = new QWidget(window);
    content->setObjectName(QStringLiteral("screenFitContent"));
    content->setLayout(old);
    old->setContentsMargins(m.left(), m.top(), m.right(), 0);

    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, m.bottom());
    outer->setSpacing(spacing);
    outer->setSizeConstraint(constraint);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(m.left(), 0, m.right(), 0);
    auto *area = new ScreenFitArea(window, outer, row);
    area->setObjectName(QStringLiteral("screenFitArea"));
    area->setWidget(content);
    area->adopt(content);
    outer->addWidget(area, 1);
    outer->addLayout(row);
    addButtons(row);
    window->setLayout(outer);
    // A layout tells its widget of a change only once it has been laid out.
    old->activate();
    // A size the window was given beforehand is kept where the screen has room for it.
    if (window->testAttribute(Qt::WA_Resized))
        window->resize(window->size().boundedTo(screenRoom(window)));
    return area;
}

} // namespace

QSize screenRoom(const QWidget *window)
{
    return roomOn(window ? window->screen() : nullptr);
}

QRect storedGeometryOnScreen(const QWidget *window, const QPoint &place, const QSize &size)
{
    const auto fitted = [window, size](const QScreen *screen) {
        return size.boundedTo(roomOn(screen)).expandedTo(window->minimumSize());
    };
    QScreen *primary = QGuiApplication::primaryScreen();
    const QScreen *screen = QGuiApplication::screenAt(place);
    const QRect wanted(place, fitted(screen ? screen : primary));
    // A place stored with a screen that is gone would open the window out of reach.
    for (const QScreen *s : QGuiApplication::screens()) {
        if (s->geometry().intersects(wanted))
            return wanted;
    }
    return primary ? QRect(primary->availableGeometry().topLeft(), fitted(primary)) : wanted;
}

QScrollArea *fitToScreen(QWidget *window, QWidget *buttons)
{
    return fit(
        window, [buttons](QLayoutItem *item) { return buttons && item->widget() == buttons; },
        [buttons](QBoxLayout *row) { row->addWidget(buttons); });
}

QScrollArea *fitToScreen(QWidget *window, QLayout *buttons)
{
    return fit(
        window, [buttons](QLayoutItem *item) { return buttons && item->layout() == buttons; },
        [buttons](QBoxLayout *row) {
            // Taken out of its old place, it has no parent layout any more.
            row->addLayout(buttons);
        });
}

void keepDialogsOnScreen()
{
    static QPointer<QObject> placer;
    if (placer || !QCoreApplication::instance())
        return;
    placer = new DialogPlacer(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(placer);
}
