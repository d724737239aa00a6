// Finds the texts a window shows cut: a label, check box, radio button or group title narrower
// than its text needs, or a push or tool button narrower than its caption. A layout with a
// fixed size or a capped width cuts them silently, so the eye is the only other check.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace cuttexts {

inline QStringList cutTexts(QWidget &window)
{
    QStringList out;
    auto note = [&out](QWidget *w, const QString &text, int need) {
        out << QStringLiteral("%1 \"%2\": %3 px of %4").arg(QLatin1String(w->metaObject()->className()), text)
                   .arg(w->width()).arg(need);
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Wrapped and rich text reflow, and an empty label has nothing to cut.
            if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText
                || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
                continue;
            if (l->width() < l->minimumSizeHint().width())
                note(l, l->text(), l->minimumSizeHint().width());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (!b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
                note(b, b->text(), b->minimumSizeHint().width());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A tool bar's buttons show their icons only, the text being the tip.
            if (auto *t = qobject_cast<QToolButton *>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly
                                                          && !t->icon().isNull())
                continue;
            // A button's hint holds padding the style can spare; the caption itself must fit.
            const QString text = b->text().remove(QLatin1Char('&'));
            const int need = b->fontMetrics().horizontalAdvance(text) + (b->icon().isNull() ? 0 : b->iconSize().width());
            if (!text.isEmpty() && b->width() < need)
                note(b, text, need);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty() && g->width() < g->minimumSizeHint().width())
                note(g, g->title(), g->minimumSizeHint().width());
        }
    }
    return out;
}

} // namespace cuttexts
