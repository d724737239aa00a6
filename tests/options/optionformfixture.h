/*
 * A short setup text is parsed into a map of widget states, which the getters and setters then
 * serve to a rule in place of a real window. A getter answers from a copy of the stored state and
 * notes the name as touched; a setter also updates what state is kept and appends a phrase to the
 * log in call order. A test builds the form, runs a rule on it and compares logText() with the
 * expected words. Setup itself adds nothing to the log or the touched names.
 */
#ifndef OPTIONFORMFIXTURE_H
#define OPTIONFORMFIXTURE_H

// A form of plain values for the options rules, set up and checked in a few words:
//   "name:on" "name:off"   checked state      "name@2"     combo index (text from its items)
//   "name=text"            combo or label text "name[a|b]"  combo items
//   "name#5"               spin box value
//   and after any of them  "*" changed since loading, "!" disabled, "~" excluded.
// Every change a rule makes is logged in the same words ("react name", "fill name 'current'",
// "load name" for a quiet load, "store name" for a row's own store, "name min 0", "name max 127", "name enabled", "name hidden").

#include "options/optionform.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

class FakeOptionForm : public OptionForm
{
public:
    // The defaults are also what a getter answers for a name the setup left out: unchecked, index
    // -1, no text, value 0, enabled.
    struct Widget
    {
        bool checked = false;
        int index = -1;
        QString text;
        QStringList items;
        int value = 0;
        bool enabled = true;
        // No setter raises this, so after a rule writes a widget, changed() still answers what the
        // setup said.
        bool changed = false;
        bool excluded = false;
    };

    explicit FakeOptionForm(const QString &setup = QString())
    {
        // Tokens apply in order and add to the same widget: "mode[a|b];mode@1" ends with index 1
        // and text "b".
        for (QString token : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            token = token.trimmed();
            Widget flags;
            // Flags come off the end before the value is read, so "name=Hi!" gives the text "Hi"
            // on a disabled widget.
            while (!token.isEmpty() && QStringLiteral("*!~").contains(token.back())) {
                const QChar f = token.back();
                token.chop(1);
                flags.changed |= f == QLatin1Char('*');
                flags.enabled &= f != QLatin1Char('!');
                flags.excluded |= f == QLatin1Char('~');
            }
            // The first delimiter wins, so "path=a:b" is the text "a:b" of "path".
            const int cut = token.indexOf(QRegularExpression(QStringLiteral("[:@=\\[#]")));
            const QString name = cut < 0 ? token : token.left(cut);
            Widget &w = widgets[name.toLatin1()];
            // Flags accumulate over a name's tokens; a later token without "!" does not enable the
            // widget again.
            w.changed |= flags.changed;
            w.enabled &= flags.enabled;
            w.excluded |= flags.excluded;
            if (cut < 0)
                continue;
            const QChar kind = token.at(cut);
            const QString arg = token.mid(cut + 1);
            if (kind == QLatin1Char(':')) {
                w.checked = arg == QLatin1String("on");
            } else if (kind == QLatin1Char('@')) {
                w.index = arg.toInt();
                w.text = w.items.value(w.index);
            } else if (kind == QLatin1Char('=')) {
                w.text = arg;
                if (w.items.contains(arg))
                    w.index = int(w.items.indexOf(arg));
            } else if (kind == QLatin1Char('[')) {
                // Dropping the last character removes the closing bracket.
                w.items = arg.chopped(1).split(QLatin1Char('|'));
                // An index given before its items gets its text here; at -1 a text set earlier is
                // kept.
                if (w.index >= 0)
                    w.text = w.items.value(w.index);
            } else if (kind == QLatin1Char('#')) {
                w.value = arg.toInt();
            }
        }
    }

    QString logText() const { return log.join(QStringLiteral("; ")); }

    bool checked(const char *n) const override { return get(n).checked; }
    int index(const char *n) const override { return get(n).index; }
    QString text(const char *n) const override { return get(n).text; }
    int count(const char *n) const override { return int(get(n).items.size()); }
    QStringList items(const char *n) const override { return get(n).items; }
    int findText(const char *n, const QString &t) const override { return int(get(n).items.indexOf(t)); }
    int value(const char *n) const override { return get(n).value; }
    bool enabled(const char *n) const override { return get(n).enabled; }
    bool changed(const char *n) const override { return get(n).changed; }
    bool excluded(const char *n) const override { return get(n).excluded; }

    void setChecked(const char *n, bool on) override
    {
        set(n).checked = on;
        log << QStringLiteral("%1:%2").arg(QLatin1String(n), on ? QLatin1String("on") : QLatin1String("off"));
    }
    void setIndex(const char *n, int i) override
    {
        Widget &w = set(n);
        w.index = i;
        w.text = w.items.value(i);
        log << QStringLiteral("%1@%2").arg(QLatin1String(n)).arg(i);
    }
    // The index stays where it was, even if the text is one of the items.
    void setText(const char *n, const QString &t) override
    {
        set(n).text = t;
        log << QStringLiteral("%1='%2'").arg(QLatin1String(n), t);
    }
    void setValue(const char *n, int v) override
    {
        set(n).value = v;
        log << QStringLiteral("%1#%2").arg(QLatin1String(n)).arg(v);
    }
    void setMinimum(const char *n, int v) override
    {
        // Limits are only logged: the stored value is not clamped to them.
        touched.insert(n);
        log << QStringLiteral("%1 min %2").arg(QLatin1String(n)).arg(v);
    }
    void setMaximum(const char *n, int v) override
    {
        touched.insert(n);
        // The maximum is logged in hexadecimal, so 127 reads "max 0x7f".
        log << QStringLiteral("%1 max 0x%2").arg(QLatin1String(n)).arg(v, 0, 16);
    }
    void setEnabled(const char *n, bool on) override
    {
        set(n).enabled = on;
        log << QStringLiteral("%1 %2").arg(QLatin1String(n), on ? QLatin1String("enabled") : QLatin1String("disabled"));
    }
    void setVisible(const char *n, bool on) override
    {
        touched.insert(n);
        log << QStringLiteral("%1 %2").arg(QLatin1String(n), on ? QLatin1String("shown") : QLatin1String("hidden"));
    }
    void fill(const char *n, const QStringList &items, const QString &current) override
    {
        Widget &w = set(n);
        w.items = items;
        // A text missing from the items falls back to index 0, and the log shows the text chosen:
        // filling a, b with current "c" logs 'a'.
        w.index = qMax(0, int(items.indexOf(current)));
        w.text = items.value(w.index);
        log << QStringLiteral("fill %1 '%2'").arg(QLatin1String(n), w.text);
    }
    // Only the call is logged; the form's widgets keep their state.
    void loadQuietly(const OptionBinding &row) override { log << QStringLiteral("load %1").arg(QLatin1String(row.widget)); }
    void storeShown(const OptionBinding &row, PParam &) override
    {
        log << QStringLiteral("store %1").arg(QLatin1String(row.widget));
    }
    void react(const char *reaction) override { log << QStringLiteral("react %1").arg(QLatin1String(reaction)); }

    QHash<QByteArray, Widget> widgets;
    QStringList log;
    // Every name a rule read or changed.
    mutable QSet<QByteArray> touched;

private:
    Widget get(const char *n) const
    {
        touched.insert(n);
        return widgets.value(n);
    }
    // Creates the widget if the name is new. The reference holds only until the next insertion
    // into the hash, so use it at once.
    Widget &set(const char *n)
    {
        touched.insert(n);
        return widgets[n];
    }
};

#endif
