// The font scaler, the hexadecimal spin box, the tab, stack and combo helpers and the address texts.

#include "plot/fontscaler.h"
#include "widgets/hexspinbox.h"
#include "widgets/prompts.h"
#include "widgets/widgetfunctions.h"
#include "widgets/widgetindex.h"
#include "support/ipaddress.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include <map>

namespace {

// Lets the tests reach the protected conversions of the box.
class OpenHexSpinBox : public HexSpinBox
{
public:
    using HexSpinBox::textFromValue;
    using HexSpinBox::validate;
    using HexSpinBox::valueFromText;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. The two names must change together, and so must the
// column names and types that QFETCH reads back.
class TstSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void fontFit_data();
    void fontFit();
    void fontScalerIsOneInstance();
    void hexText_data();
    void hexText();
    void hexValidation_data();
    void hexValidation();
    void tabFunctions();
    void removeStacked_data();
    void removeStacked();
    void comboBoxes();
    void widgetIndex_data();
    void widgetIndex();
    void stringToIpAddress_data();
    void stringToIpAddress();
    void ipAddressToString_data();
    void ipAddressToString();
    void addressValidator_data();
    void addressValidator();
    void saveNameTakesTheFiltersSuffix_data();
    void saveNameTakesTheFiltersSuffix();
};

void TstSmallWidgets::fontFit_data()
{
    // Line heights by point size; a size not listed measures its own point size (fits all).
    QTest::addColumn<QList<int>>("tooHigh"); // point size, height pairs
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("fitted");
    QTest::newRow("everything fits") << QList<int>{} << 14 << 14;
    // The result is 12 although 13 pt is not listed and would measure a fitting 13 px, so this row
    // also fixes that the search goes down two points at a time: 14, then 12.
    QTest::newRow("14 pt 23 px, 12 pt fits 22") << QList<int>{14, 23, 12, 22} << 14 << 12;
    QTest::newRow("14 and 12 too high, 10 fits") << QList<int>{14, 30, 12, 23} << 14 << 10;
    QTest::newRow("130 pt at 200 px, 128 fits 192") << QList<int>{130, 200, 128, 192} << 130 << 128;
    QTest::newRow("10 pt stays at its limit") << QList<int>{10, 16} << 10 << 10;
    // The size -1 is no point size but a marker that fontFit() reads as "every size measures 1000
    // px", so the search has to end at its floor.
    QTest::newRow("never fits: floor of 1 pt") << QList<int>{-1, 1000} << 20 << 1;
}

// The measuring function is passed in, so the outcome depends on the row's made-up heights and not
// on the fonts installed on the machine.
void TstSmallWidgets::fontFit()
{
    QFETCH(QList<int>, tooHigh);
    QFETCH(int, nominal);
    QFETCH(int, fitted);
    std::map<int, int> heights;
    bool always = false;
    // The list is flat, size then height: {14, 23, 12, 22} becomes 14 -> 23 and 12 -> 22. The
    // bound i + 1 keeps the read of the height inside the list and lets an empty list pass.
    for (int i = 0; i + 1 < tooHigh.size(); i += 2) {
        if (tooHigh[i] < 0)
            always = true;
        heights[tooHigh[i]] = tooHigh[i + 1];
    }
    int calls = 0;
    // The lambda holds calls, always and heights by reference, so they are declared before the
    // scaler and outlive it.
    FontScaler scaler(nullptr, nullptr, [&](int size) {
        ++calls;
        if (always)
            return 1000;
        const auto it = heights.find(size);
        return it == heights.end() ? size : it->second;
    });
    QCOMPARE(scaler.size(nominal), fitted);
    // One query is expected to have measured at least kCount times, not just for the size asked.
    QVERIFY(calls >= FontScaler::kCount);
    // Other nominal sizes fit at once in these cases (their height is their size).
    if (!always)
        QCOMPARE(scaler.size(16), 16);
}

// The first caller's parent is the one kept; a later call gets the same object and its own parent
// is ignored. The parent check needs this to be the first call of instance() in the run, which is
// why fontFit() constructs its scaler directly.
void TstSmallWidgets::fontScalerIsOneInstance()
{
    QObject a, b;
    FontScaler *first = FontScaler::instance(&a);
    QCOMPARE(FontScaler::instance(&b), first);
    QCOMPARE(first->parent(), &a);
}

// Text converts only if a lower-case x splits it into exactly two parts and the second is
// hexadecimal, as in 0x7ff = 7*256 + 15*16 + 15 = 2047. Anything else gives 0, the same value as a
// real 0x0.
void TstSmallWidgets::hexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("0x1A") << "0x1A" << 26;
    QTest::newRow("lower digits") << "0x7ff" << 2047;
    QTest::newRow("no x") << "1A" << 0;
    QTest::newRow("three parts") << "0x1x2" << 0;
    QTest::newRow("upper X does not split") << "0X1A" << 0;
    QTest::newRow("not hexadecimal") << "0xZZ" << 0;
}

void TstSmallWidgets::hexText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    OpenHexSpinBox box;
    QCOMPARE(box.valueFromText(text), value);
    // Shown as 0x and upper-case digits.
    QCOMPARE(box.textFromValue(0), QStringLiteral("0x0"));
    // These checks do not depend on the row. They show that digits come out in upper case without
    // padding, although valueFromText() takes lower-case digits too.
    QCOMPARE(box.textFromValue(127), QStringLiteral("0x7F"));
    QCOMPARE(box.textFromValue(2047), QStringLiteral("0x7FF"));
}

// The maximum sets how many characters may be typed, not which values pass. With 255, 0x0FF is
// refused for its fifth character though its value is in range; with 127, 0xFF is accepted though
// it is 255.
void TstSmallWidgets::hexValidation_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // The states are kept as int, so the column needs no metatype for QValidator::State;
    // hexValidation() casts the result to match.
    const int ok = QValidator::Acceptable, bad = QValidator::Invalid;
    QTest::newRow("255: 0xFF fits 4") << 255 << "0xFF" << ok;
    QTest::newRow("255: 5 characters refused") << 255 << "0x0FF" << bad;
    QTest::newRow("2047: 0x7FF fits 6") << 2047 << "0x7FF" << ok;
    QTest::newRow("2047: 7 characters refused") << 2047 << "0x007FF" << bad;
    QTest::newRow("29-bit: 10 characters") << 536870911 << "0x1FFFFFFF" << ok;
    QTest::newRow("above the maximum passes") << 127 << "0xFF" << ok;
    QTest::newRow("upper X refused") << 2047 << "0X1A" << bad;
}

void TstSmallWidgets::hexValidation()
{
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(int, state);
    OpenHexSpinBox box;
    // The maximum has to be set before validate(), since the permitted length follows from it.
    box.setMaximum(maximum);
    // validate() takes the text and the cursor position by reference, so both must be variables.
    int pos = 0;
    QCOMPARE(int(box.validate(text, pos)), state);
}

void TstSmallWidgets::tabFunctions()
{
    QTabWidget tabs;
    // Without tabs the current index is -1, for which QTabWidget gives an empty text, and the
    // empty name is expected to match that.
    QVERIFY(isCurrentTab(&tabs, QString()));
    QVERIFY(!isCurrentTab(&tabs, QStringLiteral("Serial")));
    tabs.addTab(new QLabel, QStringLiteral("Serial"));
    tabs.addTab(new QLabel, QStringLiteral("Ethernet"));
    // A second tab of the same name, at index 2, makes the next check prove that the first match
    // wins.
    tabs.addTab(new QLabel, QStringLiteral("Serial"));
    QCOMPARE(tabIndex(&tabs, QStringLiteral("Serial")), 0);
    // Names are compared with regard to case.
    QCOMPARE(tabIndex(&tabs, QStringLiteral("serial")), -1);
    QVERIFY(tabExists(&tabs, QStringLiteral("Ethernet")));
    QVERIFY(!tabExists(&tabs, QStringLiteral("CAN")));
    QVERIFY(setCurrentTab(&tabs, QStringLiteral("Ethernet")));
    QCOMPARE(tabs.currentIndex(), 1);
    QVERIFY(isCurrentTab(&tabs, QStringLiteral("Ethernet")));
    // A name that is not found returns false and leaves the current tab where it was, at index 1.
    QVERIFY(!setCurrentTab(&tabs, QStringLiteral("CAN")));
    QCOMPARE(tabs.currentIndex(), 1);
}

void TstSmallWidgets::removeStacked_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("left");
    QTest::newRow("keep the second") << 1 << 1;
    QTest::newRow("keep the first") << 0 << 1;
    // Valid indexes are 0 to 2, so 3 and -1 name no page; in both cases nothing is removed and all
    // three pages stay.
    QTest::newRow("keep equal to the count") << 3 << 3;
    QTest::newRow("negative") << -1 << 3;
}

void TstSmallWidgets::removeStacked()
{
    QFETCH(int, keep);
    QFETCH(int, left);
    QStackedWidget stack;
    // QPointer turns null when its widget is deleted, which is how the loop further down can tell
    // a removed page from a deleted one.
    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < 3; ++i) {
        pages << new QLabel(QString::number(i));
        stack.addWidget(pages.last());
    }
    removeStackedWidgetsExcept(&stack, keep);
    QCOMPARE(stack.count(), left);
    // Only the rows that leave one page have a keep that is a valid index; pages.at(3) or
    // pages.at(-1) would be out of range.
    if (left == 1)
        QCOMPARE(stack.widget(0), pages.at(keep).data());
    // Taken out, not deleted.
    for (const auto &p : pages)
        QVERIFY(!p.isNull());
    // Pages that still have a parent are deleted with the stack at the end of the test. Only those
    // left without one must be deleted here.
    for (const auto &p : pages)
        if (!p->parent())
            delete p.data();
}

// One box serves all steps, and each fill replaces the entries of the one before, so the order of
// the steps matters.
void TstSmallWidgets::comboBoxes()
{
    QComboBox box;
    fillComboBox({"4800", "9600", "115200"}, QStringLiteral("9600"), &box);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.currentText(), QStringLiteral("9600"));
    // A text that is not in the list selects the first entry.
    fillComboBox({"4800", "9600"}, QStringLiteral("57600"), &box);
    QCOMPARE(box.currentIndex(), 0);
    box.setCurrentIndex(1);
    // refillComboBox() is given no text to select; it keeps the box's current one, 9600, as long
    // as the new list has it.
    refillComboBox({"115200", "9600", "4800"}, &box);
    QCOMPARE(box.currentText(), QStringLiteral("9600"));
    // 9600 is gone from this list, so the choice falls back to the first entry.
    refillComboBox({"115200"}, &box);
    QCOMPARE(box.currentText(), QStringLiteral("115200"));
    fillComboBox({}, QStringLiteral("x"), &box);
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentIndex(), -1);
}

void TstSmallWidgets::widgetIndex_data()
{
    // The tree of the case:
    //   root
    //     first ("outer")
    //       deep ("twice"), deepOnly ("deepOnly")
    //       helper (a plain object, "plain")
    //     second ("twice")
    //     helper2 (a plain object, "plain")
    //     third ("outer")
    //       plainWidget ("plain")
    // A level's children are searched before their subtrees, and only widgets count.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // the found widget's label, "" none
    // "deep" comes earlier in a plain depth-first walk, but "second" sits directly under the root
    // and wins.
    QTest::newRow("one at the first level and one deeper") << "twice" << "second";
    // "first" and "third" share this name on one level; the one created earlier is found.
    QTest::newRow("two at the first level") << "outer" << "first";
    QTest::newRow("only deep") << "deepOnly" << "deepOnly";
    QTest::newRow("plain objects do not count") << "plain" << "plainWidget";
    QTest::newRow("no such name") << "missing" << "";
}

void TstSmallWidgets::widgetIndex()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QWidget root;
    // Object names repeat in this tree, so each widget also carries a unique label to tell which
    // one was found. The parent owns the new widget.
    const auto widget = [](QWidget *parent, const char *label, const char *objectName) {
        auto *w = new QWidget(parent);
        w->setObjectName(QLatin1String(objectName));
        w->setProperty("label", QLatin1String(label));
        return w;
    };
    QWidget *first = widget(&root, "first", "outer");
    widget(first, "deep", "twice");
    widget(first, "deepOnly", "deepOnly");
    (new QObject(first))->setObjectName(QStringLiteral("plain"));
    widget(&root, "second", "twice");
    (new QObject(&root))->setObjectName(QStringLiteral("plain"));
    widget(widget(&root, "third", "outer"), "plainWidget", "plain");

    const WidgetIndex index(&root);
    QWidget *w = index.find(name);
    // find() gives null for an unknown name, so the label is read only when there is a widget.
    QCOMPARE(w ? w->property("label").toString() : QString(), found);
    // The same as a search of the tree for that one name.
    QCOMPARE(w, root.findChild<QWidget *>(name));
}

void TstSmallWidgets::stringToIpAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("10.0.0.1") << "10.0.0.1" << true << "10.0.0.1";
    QTest::newRow("255.255.255.255") << "255.255.255.255" << true << "255.255.255.255";
    QTest::newRow("three parts") << "1.2.3" << false << "9.9.9.9";
    QTest::newRow("five parts") << "1.2.3.4.5" << false << "9.9.9.9";
    // Three good parts come before the bad one, yet the array must stay as it was: nothing may be
    // stored until all four parts have passed.
    QTest::newRow("above 255") << "1.2.3.256" << false << "9.9.9.9";
    QTest::newRow("empty part") << "1..2.3" << false << "9.9.9.9";
    QTest::newRow("letters") << "1.2.3.x" << false << "9.9.9.9";
    QTest::newRow("negative") << "1.2.3.-4" << false << "9.9.9.9";
}

void TstSmallWidgets::stringToIpAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    // The nines are a marker; a refused text must leave them standing, so its rows expect 9.9.9.9.
    unsigned char address[4] = {9, 9, 9, 9};
    // The :: is needed because the test slot of the same name hides the free function inside this
    // class.
    QCOMPARE(::stringToIpAddress(text, address), ok);
    const unsigned char none[4] = {1, 1, 1, 1};
    QCOMPARE(::ipAddressToString(address, none), stored);
}

void TstSmallWidgets::ipAddressToString_data()
{
    QTest::addColumn<QList<int>>("octets");
    QTest::addColumn<QString>("text");
    QTest::newRow("all zero: the default") << QList<int>{0, 0, 0, 0} << "192.168.0.100";
    // One octet other than zero is enough to keep the address; the defaults step in only when all
    // four are zero.
    QTest::newRow("10.0.0.0 stays") << QList<int>{10, 0, 0, 0} << "10.0.0.0";
    QTest::newRow("no leading zeros") << QList<int>{1, 20, 3, 40} << "1.20.3.40";
}

void TstSmallWidgets::ipAddressToString()
{
    QFETCH(QList<int>, octets);
    QFETCH(QString, text);
    // Braces do not allow narrowing from int, hence the casts. Each row must supply four octets.
    const unsigned char a[4] = {quint8(octets[0]), quint8(octets[1]), quint8(octets[2]), quint8(octets[3])};
    const unsigned char defaults[4] = {192, 168, 0, 100};
    QCOMPARE(::ipAddressToString(a, defaults), text);
}

void TstSmallWidgets::addressValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("full address") << "192.168.0.100" << true;
    // The octet pattern ends in an empty alternative, so a missing octet is fully acceptable and
    // not merely an unfinished input.
    QTest::newRow("empty octet while typing") << "192.168..1" << true;
    // The alternatives starting with 2 reach 249 and 255, and the first one takes three digits
    // only after a leading 0 or 1, so 256 fits none.
    QTest::newRow("256") << "192.168.0.256" << false;
    QTest::newRow("three octets") << "192.168.0" << false;
    QTest::newRow("leading zeros 001") << "001.2.3.4" << true;
}

void TstSmallWidgets::addressValidator()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(ipv4OctetPattern, QStringLiteral("(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5]|)"));
    // The outer braces matter: with parentheses this line would declare a function instead of a
    // validator.
    QRegularExpressionValidator v{QRegularExpression(ipv4AddressPattern())};
    int pos = 0;
    // Only Acceptable counts as a match; Intermediate, the state of a text that could still be
    // completed, counts as false.
    QCOMPARE(v.validate(text, pos) == QValidator::Acceptable, matches);
}

// A name typed without a suffix in a save dialog whose filter names one is the file of that
// suffix, and the dialog asks before it replaces that file, not the one typed.
void TstSmallWidgets::saveNameTakesTheFiltersSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("present"); // a file lying in the folder before, or none
    QTest::addColumn<QString>("saved");   // empty: refused at the question
    const QString prm = QStringLiteral("Parameter file (*.prm)");
    QTest::newRow("no suffix") << "day1" << prm << "" << "day1.prm";
    QTest::newRow("no suffix, that file there") << "day1" << prm << "day1.prm" << "";
    // The existing file is day1, but day1.prm is what gets written, so no question is asked.
    QTest::newRow("no suffix, a file of the name typed there") << "day1" << prm << "day1" << "day1.prm";
    QTest::newRow("a suffix typed") << "day1.txt" << prm << "" << "day1.txt";
    QTest::newRow("a suffix in capitals typed") << "day1.PRM" << prm << "" << "day1.PRM";
    // With two suffixes to choose from, none is added.
    QTest::newRow("two suffixes in the filter") << "day1" << "Files (*.prm *.bin)" << "" << "day1";
    // Qt's dialog adds no suffix to a name with a dot in it: a trailing dot is no suffix.
    QTest::newRow("a trailing dot") << "day1." << prm << "" << "day1.prm";
    QTest::newRow("a trailing dot, that file there") << "day1." << prm << "day1.prm" << "";
    // Both dots are dropped before the suffix is added, so this name also meets the existing
    // day1.prm.
    QTest::newRow("two trailing dots, that file there") << "day1.." << prm << "day1.prm" << "";
}

void TstSmallWidgets::saveNameTakesTheFiltersSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, present);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!present.isEmpty()) {
        QFile f(dir.filePath(present));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Answers as the operator would: the name typed once, No to a question to replace a file,
    // then Cancel.
    bool typedOnce = false;
    QString question;
    QTimer operatorHand;
    // getSaveFileName() blocks in the dialog's event loop, so a repeating timer plays the
    // operator. Each tick looks at the topmost modal window; a tick before the dialog is up finds
    // none and does nothing.
    connect(&operatorHand, &QTimer::timeout, this, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(top)) {
            question = box->text();
            // No leads back to the file dialog, where the next tick finds typedOnce set and
            // cancels, which ends the blocked call.
            box->button(QMessageBox::No)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(top)) {
            if (typedOnce) {
                dialog->reject();
                return;
            }
            // Set before the name box is looked up: QVERIFY leaves only this lambda, and the next
            // tick then cancels the dialog instead of trying for ever.
            typedOnce = true;
            // Typed into the name box: selectFile() leaves a box that has the focus as it is,
            // and whether the dialog has it yet depends on how fast the machine is.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(dir.filePath(typed));
            // accept() may open the question in an event loop of its own. Queued, it runs after
            // this handler has returned, so the timer can tick again and answer.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    // The timer has to run before the call below, which does not return until the dialog is
    // closed.
    operatorHand.start(20);
    const QString name = Prompts::instance()->getSaveFileName(nullptr, QStringLiteral("Save"), dir.filePath(QString()),
                                                              filter);
    QCOMPARE(name, saved.isEmpty() ? QString() : dir.filePath(saved));
    // A refusal must come from a question naming day1.prm, even where day1 or "day1." was typed; a
    // saved name must have come without any question.
    if (saved.isEmpty())
        QVERIFY2(question.contains(QStringLiteral("day1.prm")), qPrintable(question));
    else
        QCOMPARE(question, QString());
}

// The widgets need the QApplication that this macro creates. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstSmallWidgets)
#include "tst_smallwidgets.moc"
