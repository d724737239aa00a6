#ifndef OPTIONHOOKFIXTURE_H
#define OPTIONHOOKFIXTURE_H

// One step of one hook of an options dialog's hook table, run against a form of plain values
// (optionformfixture.h) and a record set up in a few words:
//   "Field=value"    a block or program-area field's first element, "Field.3=value" its fourth
//   "firmware=text"  the device information's version text
//   "portName=text"  the link's serial port name
//   "@key=value"     the context's state before the step
// The case gives what the step leaves in the record (the same words), the context's state
// ("key=value") and the form's log.

#include "optionformfixture.h"

#include "options/optionhook.h"
#include "params/plinksettings.h"
#include "params/pparam.h"

#include <QtTest>

#include <memory>

struct HookCase
{
    const char *name;
    const char *hook;
    const char *step; // "load", "after" or "store"
    const char *record;
    const char *form;
    const char *recordAfter;
    const char *state;
    const char *log;
};

inline const ParamField *hookFixtureField(const QString &name)
{
    const QByteArray latin = name.toLatin1();
    const ParamField *f = PParam::blockField(latin.constData());
    return f ? f : PParam::programField(latin.constData());
}

// A token's field and element: "Field" or "Field.3".
inline const ParamField *hookFixtureElement(const QString &token, int *element)
{
    const QString name = token.section(QLatin1Char('.'), 0, 0).trimmed();
    *element = token.contains(QLatin1Char('.')) ? token.section(QLatin1Char('.'), 1).toInt() : 0;
    return hookFixtureField(name);
}

inline void setUpHookRecord(PParam &p, const QString &setup)
{
    for (const QString &token : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = token.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = token.section(QLatin1Char('='), 1);
        if (name.startsWith(QLatin1Char('@')))
            continue;
        if (name == QLatin1String("firmware")) {
            p.setText(ParamOffset::deviceInfo + DeviceInfoOffset::firmwareVersion, 40, value);
            continue;
        }
        if (name == QLatin1String("portName")) {
            PLinkSettings link = PLinkSettings::read(p);
            link.portName = value;
            link.writeSerial(p);
            continue;
        }
        int element = 0;
        const ParamField *f = hookFixtureElement(name, &element);
        QVERIFY2(f, qPrintable(name));
        p.setFieldValue(*f, element, value.toDouble());
    }
}

inline const OptionHook *findHookIn(const OptionHookTable &table, const char *widget)
{
    for (const OptionHook &h : table)
        if (qstrcmp(h.widget, widget) == 0)
            return &h;
    return nullptr;
}

// Runs the case's step of the hook of the table that completes the binding table's row.
inline void runHookCase(const OptionHookTable &hooks, const OptionBindingTable &bindings, quint8 programType,
                        const HookCase &c)
{
    const OptionHook *h = findHookIn(hooks, c.hook);
    QVERIFY2(h, c.hook);
    const OptionBinding *row = bindings.find(c.hook);
    QVERIFY2(row, c.hook);
    auto p = std::make_unique<PParam>();
    p->setU8(ParamOffset::programType, programType);
    setUpHookRecord(*p, QString::fromLatin1(c.record));
    FakeOptionForm f(QString::fromLatin1(c.form));
    BindingContext context = BindingContext::of(p.get());
    for (const QString &token : QString::fromLatin1(c.record).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (token.trimmed().startsWith(QLatin1Char('@')))
            context.state.insert(token.trimmed().mid(1).section(QLatin1Char('='), 0, 0),
                                 token.section(QLatin1Char('='), 1).toInt());
    const OptionHookCall call{f, *row, *h, context};
    const QByteArray step(c.step);
    if (step == "load") {
        QVERIFY(h->load);
        h->load(call, *p);
    } else if (step == "after") {
        QVERIFY(h->after);
        h->after(call, *p);
    } else {
        QVERIFY(h->store);
        h->store(call, *p);
    }
    QCOMPARE(f.logText(), QString::fromLatin1(c.log));
    for (const QString &token : QString::fromLatin1(c.recordAfter).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = token.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = token.section(QLatin1Char('='), 1);
        if (name == QLatin1String("portName")) {
            QCOMPARE(PLinkSettings::read(*p).portName, value);
            continue;
        }
        int element = 0;
        const ParamField *field = hookFixtureElement(name, &element);
        QVERIFY2(field, qPrintable(name));
        QCOMPARE(p->fieldValue(*field, element), value.toDouble());
    }
    for (const QString &token : QString::fromLatin1(c.state).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QCOMPARE(context.state.value(token.section(QLatin1Char('='), 0, 0)).toInt(), token.section(QLatin1Char('='), 1).toInt());
}

// Each hook completes a row of the binding table, only one hook a row, and has a rule.
inline void checkHooksCompleteRows(const OptionHookTable &hooks, const OptionBindingTable &bindings)
{
    QSet<QByteArray> seen;
    for (const OptionHook &h : hooks) {
        QVERIFY2(bindings.find(h.widget), h.widget);
        QVERIFY2(!seen.contains(h.widget), h.widget);
        seen.insert(h.widget);
        QVERIFY2(h.load || h.after || h.store, h.widget);
        QVERIFY2(h.rule && *h.rule, h.widget);
    }
}

inline void checkEveryHookHasACase(const OptionHookTable &hooks, const HookCase *cases, int caseCount)
{
    for (const OptionHook &h : hooks) {
        bool found = false;
        for (int i = 0; i < caseCount; ++i)
            found = found || qstrcmp(cases[i].hook, h.widget) == 0;
        QVERIFY2(found, h.widget);
    }
}

#endif
