// The binding walker over a small widget tree: it loads in table order, and OK stores exactly
// what was changed; untouched widgets that are hidden, on a removed tab, or that clamped or
// rounded their value on loading leave the record's bytes alone.

#include "dialogs/optionbindingwalker.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const OptionBinding kRows[] = {
    {"fixed_ChB", "Fixed_data_rate", 0, BindConversion::Check},
    {"order_Hook", nullptr, 0, BindConversion::Hook},
    {"deviceType_CB", "DeviceType", 0, BindConversion::Index},
    {"period_SB", "f_out", 0, BindConversion::Value},
    {"ptnv_SB", "t_ia", 0, BindConversion::Value, BindFamily::all, BindFlag::StoreAlways},
    {"stdHBar_DSB", "STD_h_bar", 0, BindConversion::Scaled},
    {"roGps_DSB", "ro_gps", 0, BindConversion::Scaled},
    {"hiddenAxes_ChB", "Sensors_output_axes", 0, BindConversion::CheckInverted},
    {"removed_CB", "Altitude_var", 0, BindConversion::Index},
    {"removed_SB", "Fgps", 0, BindConversion::Value},
    {"insOnly_SB", "DiffPress_bandwidth", 0, BindConversion::Value, BindFamily::bit(ptINS)},
    {"removedRule_SB", "Frq_SYNHRO", 0, BindConversion::Value, BindFamily::all, BindFlag::StoreAlways},
};
const OptionBindingTable kTable{kRows, int(sizeof kRows / sizeof kRows[0])};

// Widgets in two tabs; the second tab is taken out as a program type would.
struct Tree
{
    QWidget root;
    QTabWidget *tabs;
    QWidget *kept;
    QWidget *dropped;
    template <typename W> W *add(QWidget *page, const char *name)
    {
        auto w = new W(page);
        w->setObjectName(QLatin1String(name));
        page->layout()->addWidget(w);
        return w;
    }
    Tree()
    {
        tabs = new QTabWidget(&root);
        kept = new QWidget;
        dropped = new QWidget;
        new QVBoxLayout(kept);
        new QVBoxLayout(dropped);
        tabs->addTab(kept, QStringLiteral("kept"));
        tabs->addTab(dropped, QStringLiteral("dropped"));
        add<QCheckBox>(kept, "fixed_ChB");
        auto type = add<QComboBox>(kept, "deviceType_CB");
        type->addItems({"a", "b", "c"});
        add<QSpinBox>(kept, "period_SB")->setRange(1, 200);
        add<QSpinBox>(kept, "ptnv_SB")->setRange(0, 100);
        auto hbar = add<QDoubleSpinBox>(kept, "stdHBar_DSB");
        hbar->setDecimals(1); // shows 0.29 as 0.3
        hbar->setRange(0, 2.55);
        auto ro = add<QDoubleSpinBox>(kept, "roGps_DSB");
        ro->setDecimals(2);
        ro->setRange(-100, 100);
        add<QCheckBox>(kept, "hiddenAxes_ChB")->hide();
        auto removed = add<QComboBox>(dropped, "removed_CB");
        removed->addItems({"x", "y"});
        add<QSpinBox>(dropped, "removed_SB")->setRange(0, 10);
        add<QSpinBox>(kept, "insOnly_SB")->setRange(0, 255);
        add<QSpinBox>(dropped, "removedRule_SB")->setRange(0, 10);
    }
};

QByteArray imageOf(const PParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
}

// A record with every byte set to a pattern that no widget here shows unchanged.
void fillPattern(PParam &p)
{
    for (int i = 0; i < kParamImageSize; ++i)
        p.image.data()[i] = quint8(i * 13 + 5);
    p.setU8(978, 0);           // Fixed_data_rate
    p.setU8(644, 9);           // DeviceType beyond the three items
    p.setU16(18, 500);         // f_out above the range
    p.setU16(20, 250);         // t_ia above the range
    p.setU8(1557, 29);         // STD_h_bar 0.29, shown with one decimal
    p.setI16(1570, -29);       // ro_gps[0]
    p.setU8(975, 7);           // Sensors_output_axes, hidden
    p.setU8(1490, 5);          // Altitude_var beyond the list, removed tab
    p.setU8(1588, 50);         // Fgps above the range, removed tab
    p.setU8(1153, 77);         // DiffPress_bandwidth, INS only
    p.setU8(1137, 200);        // Frq_SYNHRO above the range, a rule row on the removed tab
}

} // namespace

class TstOptionBindingWalker : public QObject
{
    Q_OBJECT

private slots:
    void findsEveryWidget();
    void untouchedKeepsBytes();
    void changesAreStored_data();
    void changesAreStored();
    void familyRowsBindOnlyTheirFamily();
    void hooksRunInOrder();
    void reactionChangeCountsAsEdit();
    void exclusion();
};

void TstOptionBindingWalker::findsEveryWidget()
{
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    QCOMPARE(walker.missingWidgets(), QStringList());
}

void TstOptionBindingWalker::untouchedKeepsBytes()
{
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    t.tabs->removeTab(1);
    PParam p;
    fillPattern(p);
    const BindingContext context{&p, quint8(ptTELV), ptTELV};
    walker.load(p, context);
    QCOMPARE(qobject_cast<QSpinBox *>(walker.widget("period_SB"))->value(), 200);
    QCOMPARE(qobject_cast<QDoubleSpinBox *>(walker.widget("stdHBar_DSB"))->value(), 0.3);
    QCOMPARE(qobject_cast<QComboBox *>(walker.widget("removed_CB"))->currentIndex(), 0);

    PParam stored;
    stored.image = p.image;
    walker.store(stored, context);
    QByteArray expected = imageOf(p);
    // Only the visible combo box keeps its fallback and the shown rule row stores what it shows;
    // the rule row on the removed tab keeps its bytes.
    expected[644] = 0;
    expected[20] = char(100);
    expected[21] = 0;
    const QByteArray got = imageOf(stored);
    for (int i = 0; i < kParamImageSize; ++i)
        if (got[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("byte %1: %2, expected %3").arg(i).arg(quint8(got[i])).arg(quint8(expected[i]))));
}

void TstOptionBindingWalker::changesAreStored_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("entered");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("check") << "fixed_ChB" << QVariant(true) << 978 << QByteArray("\x01");
    QTest::newRow("combo") << "deviceType_CB" << QVariant(2) << 644 << QByteArray("\x02");
    QTest::newRow("spin") << "period_SB" << QVariant(25) << 18 << QByteArray("\x19\x00", 2);
    QTest::newRow("scaled one decimal") << "stdHBar_DSB" << QVariant(2.3) << 1557 << QByteArray("\xE6");
    QTest::newRow("scaled signed") << "roGps_DSB" << QVariant(-1.29) << 1570 << QByteArray("\x7F\xFF");
    QTest::newRow("hidden but changed") << "hiddenAxes_ChB" << QVariant(true) << 975 << QByteArray("\x00", 1);
    QTest::newRow("removed but changed") << "removed_SB" << QVariant(3) << 1588 << QByteArray("\x03");
}

void TstOptionBindingWalker::changesAreStored()
{
    QFETCH(QString, widget);
    QFETCH(QVariant, entered);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    t.tabs->removeTab(1);
    PParam p;
    fillPattern(p);
    const BindingContext context{&p, quint8(ptTELV), ptTELV};
    walker.load(p, context);
    const QByteArray name = widget.toLatin1();
    const OptionBinding *row = kTable.find(name.constData());
    QVERIFY(!walker.isChanged(name.constData()));
    OptionBindingWalker::setWidgetValue(walker.widget(name.constData()), *row, entered, context);
    QVERIFY(walker.isChanged(name.constData()));
    walker.store(p, context);
    QCOMPARE(p.bytes(offset, stored.size()).toHex(), stored.toHex());
}

void TstOptionBindingWalker::familyRowsBindOnlyTheirFamily()
{
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    auto spin = qobject_cast<QSpinBox *>(walker.widget("insOnly_SB"));
    PParam p;
    fillPattern(p);
    walker.load(p, BindingContext{&p, quint8(ptTELV), ptTELV});
    QCOMPARE(spin->value(), 0);
    spin->setValue(9);
    walker.store(p, BindingContext{&p, quint8(ptTELV), ptTELV});
    QCOMPARE(p.u8(1153), quint8(77));

    walker.load(p, BindingContext{&p, quint8(ptINS), ptINS});
    QCOMPARE(spin->value(), 77);
    spin->setValue(9);
    walker.store(p, BindingContext{&p, quint8(ptINS), ptINS});
    QCOMPARE(p.u8(1153), quint8(9));
}

void TstOptionBindingWalker::hooksRunInOrder()
{
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    QStringList seen;
    auto box = qobject_cast<QCheckBox *>(walker.widget("fixed_ChB"));
    auto type = qobject_cast<QComboBox *>(walker.widget("deviceType_CB"));
    walker.setHooks(
        "order_Hook",
        [&](const OptionBinding &row) {
            seen << QStringLiteral("%1 after check %2, type %3").arg(row.widget).arg(box->isChecked()).arg(type->currentIndex());
        },
        [&](const OptionBinding &) { seen << QStringLiteral("store"); });
    walker.setAfterLoad("deviceType_CB",
                        [&](const OptionBinding &row) { seen << QStringLiteral("%1 %2").arg(row.widget).arg(type->currentIndex()); });
    PParam p;
    p.setU8(978, 1);
    p.setU8(644, 2);
    type->setCurrentIndex(1);
    walker.load(p, BindingContext{&p});
    QCOMPARE(seen, (QStringList{"order_Hook after check 1, type 1", "deviceType_CB 2"}));
    walker.store(p, BindingContext{&p});
    QCOMPARE(seen.last(), QStringLiteral("store"));
}

void TstOptionBindingWalker::reactionChangeCountsAsEdit()
{
    // A slot that follows the check box changes the combo box loaded before it: the change
    // is the dialog's rule and is stored, although the operator did not touch the box.
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    t.tabs->removeTab(1);
    auto removed = qobject_cast<QComboBox *>(walker.widget("removed_CB"));
    auto box = qobject_cast<QCheckBox *>(walker.widget("fixed_ChB"));
    QObject::connect(box, &QCheckBox::toggled, removed, [removed](bool on) { removed->setCurrentIndex(on ? 1 : 0); });
    PParam p;
    fillPattern(p);
    walker.load(p, BindingContext{&p});
    box->setChecked(true);
    walker.store(p, BindingContext{&p});
    QCOMPARE(p.u8(1490), quint8(1));
}

void TstOptionBindingWalker::exclusion()
{
    Tree t;
    OptionBindingWalker walker(&t.root, kTable);
    QWidget *onDropped = walker.widget("removed_SB");
    QWidget *onKept = walker.widget("period_SB");
    // A page that is not current is still shown.
    t.tabs->setCurrentIndex(0);
    t.root.show();
    QVERIFY(!OptionBindingWalker::isExcluded(onDropped, &t.root));
    QVERIFY(!OptionBindingWalker::isExcluded(onKept, &t.root));
    QVERIFY(OptionBindingWalker::isExcluded(walker.widget("hiddenAxes_ChB"), &t.root));
    t.tabs->removeTab(1);
    QVERIFY(OptionBindingWalker::isExcluded(onDropped, &t.root));
    t.tabs->hide();
    QVERIFY(OptionBindingWalker::isExcluded(onKept, &t.root));
}

QTEST_MAIN(TstOptionBindingWalker)
#include "tst_optionbindingwalker.moc"
