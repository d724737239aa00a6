/*
 * Turns fault texts such as "ack:delay=200*3" into TestDeviceFault records, turns records back
 * into such text, and builds the usage text of the actions. One table of action names serves all
 * three, so reading, describing and help agree on the spelling. Parsing works on a local record
 * that reaches the caller only once the whole text has been accepted. Faults can also be built
 * directly in code, without passing through text or its checks.
 */
#include "tests/testdevice/testdevicefault.h"

#include <QStringList>

namespace {

struct ActionName {
    const char *name;
    TestDeviceFault::Action action;
};

// Names must be lower case, because parse() lowers the typed action before comparing, and free of
// '=' and '*', which it cuts at first. The order here is the order of the lines in actionsHelp().
const ActionName kActions[] = {
    {"silence", TestDeviceFault::Action::Silence},
    {"delay", TestDeviceFault::Action::Delay},
    {"garble", TestDeviceFault::Action::GarbledSum},
    {"wrongword", TestDeviceFault::Action::WrongWord},
    {"wrongsize", TestDeviceFault::Action::WrongSize},
    {"type0", TestDeviceFault::Action::TypeZero},
    {"echo", TestDeviceFault::Action::Echo},
    {"split", TestDeviceFault::Action::Split},
    {"truncate", TestDeviceFault::Action::Truncate},
    {"noise", TestDeviceFault::Action::Noise},
    {"duplicate", TestDeviceFault::Action::Duplicate},
    {"stray", TestDeviceFault::Action::Stray},
    {"linger", TestDeviceFault::Action::Linger},
    {"noreport", TestDeviceFault::Action::NoReport},
    {"reportafter", TestDeviceFault::Action::ReportAfter},
    {"wrongid", TestDeviceFault::Action::WrongIdentifier},
    {"disconnect", TestDeviceFault::Action::Disconnect},
    {"hold", TestDeviceFault::Action::Hold},
};

// Reads decimal, or hexadecimal after 0x, and writes *v only on success, so a field passed in
// keeps its default when the text is bad. Base 10 is fixed, so "010" is ten and not octal eight.
bool toInt(const QString &s, int *v)
{
    bool ok = false;
    int x = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toInt(&ok, 16)
                                                                   : s.toInt(&ok, 10);
    if (ok)
        *v = x;
    return ok;
}

} // namespace

TestDeviceFault TestDeviceFault::make(Selector s, Action act, int count, int a, int b)
{
    TestDeviceFault f;
    f.selector = s;
    f.action = act;
    f.count = count;
    f.a = a;
    f.b = b;
    return f;
}

// Takes the same path as make() and then adds the code, which has a meaning only with
// Selector::Code.
TestDeviceFault TestDeviceFault::forCode(quint8 code, Action act, int count, int a, int b)
{
    TestDeviceFault f = make(Selector::Code, act, count, a, b);
    f.code = code;
    return f;
}

// Accepts <selector>:<action>[=a[,b]][*count]. "0x22:split=4,10*always" gives code 0x22, a = 4, b
// = 10 and count = -1. On failure *fault stays untouched and the reason goes to *error, which may
// be null; fault itself must point to a record.
bool TestDeviceFault::parse(const QString &text, TestDeviceFault *fault, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("fault \"%1\": %2").arg(text, why);
        return false;
    };
    TestDeviceFault f;
    QString rest = text.trimmed();
    int colon = rest.indexOf(QLatin1Char(':'));
    // Refuses a text without a colon (-1) as well as one with nothing before it (0).
    if (colon <= 0)
        return fail(QStringLiteral("expected <selector>:<action>"));
    const QString sel = rest.left(colon).toLower();
    rest = rest.mid(colon + 1);
    if (sel == QLatin1String("ack"))
        f.selector = Selector::Ack;
    else if (sel == QLatin1String("report"))
        f.selector = Selector::Report;
    else if (sel == QLatin1String("data"))
        f.selector = Selector::Data;
    else if (sel == QLatin1String("any"))
        f.selector = Selector::AnyReply;
    else {
        int code = 0;
        // A selector that is none of the words must be a command code that fits one byte; "0x22"
        // and "34" select the same one.
        if (!toInt(sel, &code) || code < 0 || code > 255)
            return fail(QStringLiteral("unknown selector"));
        f.selector = Selector::Code;
        f.code = quint8(code);
    }
    // The count stands last, so it is cut off before the arguments are looked at; otherwise
    // "delay=200*3" would leave "200*3" as a number and fail.
    int star = rest.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        const QString c = rest.mid(star + 1).toLower();
        rest = rest.left(star);
        // A negative count stands for no limit, and only this word yields it here: a typed number
        // must be at least 1.
        if (c == QLatin1String("always"))
            f.count = -1;
        else if (c == QLatin1String("once"))
            f.count = 1;
        else if (!toInt(c, &f.count) || f.count < 1)
            return fail(QStringLiteral("bad count"));
    }
    QString args;
    int eq = rest.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        args = rest.mid(eq + 1);
        rest = rest.left(eq);
    }
    const QString name = rest.toLower();
    bool known = false;
    for (const ActionName &a : kActions) {
        if (name == QLatin1String(a.name)) {
            f.action = a.action;
            known = true;
        }
    }
    if (!known)
        return fail(QStringLiteral("unknown action"));
    // Splitting an empty string would give one empty part, which toInt() refuses. The empty list
    // lets "silence" and "silence=" through with a and b at their defaults.
    const QStringList parts = args.isEmpty() ? QStringList() : args.split(QLatin1Char(','));
    if (parts.size() > 2)
        return fail(QStringLiteral("too many arguments"));
    if (parts.size() >= 1 && !toInt(parts[0], &f.a))
        return fail(QStringLiteral("bad argument"));
    if (parts.size() == 2) {
        // The arguments are not lowered, so this word is matched in lower case only. It takes the
        // place of b, which keeps its default.
        if (parts[1] == QLatin1String("starts"))
            f.withStarts = true;
        else if (!toInt(parts[1], &f.b))
            return fail(QStringLiteral("bad argument"));
    }
    *fault = f;
    return true;
}

// Writes both arguments and the count even where they were left out, in the form parse() reads:
// code 0x20 with split, a = 4, b = 10 and count 1 becomes "0x20:split=4,10*1". With withStarts
// set, b is not shown.
QString TestDeviceFault::describe() const
{
    QString sel;
    switch (selector) {
    case Selector::Code: sel = QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')); break;
    case Selector::Ack: sel = QStringLiteral("ack"); break;
    case Selector::Report: sel = QStringLiteral("report"); break;
    case Selector::Data: sel = QStringLiteral("data"); break;
    case Selector::AnyReply: sel = QStringLiteral("any"); break;
    }
    QString name;
    for (const ActionName &n : kActions)
        if (n.action == action)
            name = QLatin1String(n.name);
    return QStringLiteral("%1:%2=%3,%4%5").arg(sel, name).arg(a).arg(withStarts ? QStringLiteral("starts") : QString::number(b))
        .arg(count < 0 ? QStringLiteral("*always") : QStringLiteral("*%1").arg(count));
}

namespace {

// What each action does, in the words of a usage text; an action missing here is listed by name.
struct ActionHelp {
    TestDeviceFault::Action action;
    const char *arguments;
    const char *text;
};

// Entries are found by action, not by position, so their order is free.
const ActionHelp kActionHelp[] = {
    {TestDeviceFault::Action::Silence, "", "no reply"},
    {TestDeviceFault::Action::Delay, "=ms", "the reply after ms milliseconds"},
    {TestDeviceFault::Action::GarbledSum, "", "the frame's sum one too high"},
    {TestDeviceFault::Action::WrongWord, "[=w]", "the acknowledged word replaced by w (left out: another word)"},
    {TestDeviceFault::Action::WrongSize, "=n", "n bytes more (negative: fewer) before the sum, length and sum valid"},
    {TestDeviceFault::Action::TypeZero, "", "frame type 0, sum valid"},
    {TestDeviceFault::Action::Echo, "", "every host frame sent back as it came"},
    {TestDeviceFault::Action::Split, "=k,gap", "written in k-byte pieces, gap ms apart"},
    {TestDeviceFault::Action::Truncate, "=k", "only the first k bytes"},
    {TestDeviceFault::Action::Noise, "=n[,starts]", "n random bytes before the reply (starts: frame and sentence starts among them)"},
    {TestDeviceFault::Action::Duplicate, "", "sent twice"},
    {TestDeviceFault::Action::Stray, "=n", "n data packages of the last (or stray) format before the reply"},
    {TestDeviceFault::Action::Linger, "=n", "on the stop command 0xFE: n more data packages after it"},
    {TestDeviceFault::Action::NoReport, "", "the initial-alignment report never sent"},
    {TestDeviceFault::Action::ReportAfter, "=k", "the report after k data packages"},
    {TestDeviceFault::Action::WrongIdentifier, "=id", "frame identifier id, sum valid"},
    {TestDeviceFault::Action::Disconnect, "=n", "the first n bytes, then the link dropped"},
    {TestDeviceFault::Action::Hold, "", "held back and written with the next bytes in one piece"},
};

} // namespace

QString TestDeviceFault::actionsHelp()
{
    QString out;
    for (const ActionName &n : kActions) {
        QString form = QLatin1String(n.name);
        QString text;
        for (const ActionHelp &h : kActionHelp)
            if (h.action == n.action) {
                form += QLatin1String(h.arguments);
                text = QLatin1String(h.text);
            }
        // Pads the form to 20 characters so that the descriptions line up: "noise=n[,starts]" has
        // 16 and gets four spaces, then the separating one. A longer form would not be cut but
        // would push its text to the right.
        out += QLatin1String("    ") + (text.isEmpty() ? form : form.leftJustified(20) + QLatin1Char(' ') + text)
            + QLatin1Char('\n');
    }
    return out;
}
