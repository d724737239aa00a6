// The GNSS receiver model chooser: its two fixed entries and which picks send a model.

#include "dialogs/gnssmodelchooser.h"

#include <QComboBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Translates "Cancel" and "Choose model" in every context, as a German language file might.
class GermanTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file calls itself empty. This one answers from code, so it
    // has to say otherwise to count as having translations.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        if (QByteArray(source) == "Cancel")
            return QStringLiteral("Abbrechen");
        if (QByteArray(source) == "Choose model")
            return QStringLiteral("Modell w\u00e4hlen");
        // A null string means "not translated", and Qt falls back to the source text.
        return QString();
    }
};

QStringList itemsOf(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// The models a chooser would have sent while its current entry changed, read as the devices
// options dialog reads it: the index it is told, the text of that entry.
struct SentModels
{
    QStringList sent;
    // The connection lives as long as the box and captures this object by address, so a SentModels
    // must stay in place while the box's index can still change.
    explicit SentModels(QComboBox *box)
    {
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [this, box](int index) {
            // An emptied box reports index -1, whose text is empty and so not a model.
            const QString text = box->itemText(index);
            if (isGnssModelChoice(text))
                sent << text;
        });
    }
};

} // namespace

class TstGnssModelChooser : public QObject
{
    Q_OBJECT

private slots:
    void fixedEntriesAreNotTranslated();
    void choice_data();
    void choice();
    void refill_data();
    void refill();
    void pickingSends_data();
    void pickingSends();
};

void TstGnssModelChooser::fixedEntriesAreNotTranslated()
{
    GermanTranslator german;
    QCoreApplication::installTranslator(&german);
    QCOMPARE(GNSSModelChooserPrompt, QStringLiteral("Choose model"));
    QCOMPARE(GNSSModelChooserCancel, QStringLiteral("Cancel"));
    QComboBox box;
    // Runs with the translator installed, so an entry passed through tr() would come out as
    // "Abbrechen". The box starts without items: the refill puts in both fixed entries itself.
    QVERIFY(refillGnssModelChooser(&box, {"OEM719"}));
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(itemsOf(box), QStringList({"Choose model", "Cancel", "OEM719"}));
}

void TstGnssModelChooser::choice_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("sends");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("prompt") << "Choose model" << false;
    QTest::newRow("cancel entry") << "Cancel" << false;
    // Only the exact text of a fixed entry is held back; another case or a trailing blank makes it
    // a model.
    QTest::newRow("cancel in small letters") << "cancel" << true;
    QTest::newRow("prompt in capitals") << "CHOOSE MODEL" << true;
    QTest::newRow("cancel with a blank") << "Cancel " << true;
    QTest::newRow("a model") << "OEM729" << true;
    QTest::newRow("a model of letters and digits") << "D2LR0RCCR" << true;
}

void TstGnssModelChooser::choice()
{
    QFETCH(QString, entry);
    QFETCH(bool, sends);
    QCOMPARE(isGnssModelChoice(entry), sends);
}

void TstGnssModelChooser::refill_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<bool>("refilled");
    QTest::addColumn<QStringList>("after");
    const QStringList fresh{"Choose model"};
    QTest::newRow("fresh chooser, two models") << fresh << QStringList{"OEM719", "cancel"} << true
                                               << QStringList{"Choose model", "Cancel", "OEM719", "cancel"};
    // No models means nothing to offer: the refill returns false and does not even add "Cancel".
    QTest::newRow("fresh chooser, no model") << fresh << QStringList() << false << fresh;
    const QStringList filled{"Choose model", "Cancel", "A", "B"};
    QTest::newRow("filled chooser, new list") << filled << QStringList{"C"} << true
                                              << QStringList{"Choose model", "Cancel", "C"};
    QTest::newRow("filled chooser, no model") << filled << QStringList() << false << filled;
    // Models are appended as given, without dropping those that repeat a fixed entry.
    QTest::newRow("models named like the fixed entries") << fresh << QStringList{"Cancel", "Choose model"} << true
        << QStringList{"Choose model", "Cancel", "Cancel", "Choose model"};
}

// A refill lands on the prompt and sends nothing; an empty list leaves the chooser alone.
void TstGnssModelChooser::refill()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, models);
    QFETCH(bool, refilled);
    QFETCH(QStringList, after);
    QComboBox box;
    box.addItems(before);
    // Starts on the last entry, so that landing on the prompt is a move: the filled chooser goes
    // from index 3, "B", to 0.
    box.setCurrentIndex(before.size() - 1);
    const int current = box.currentIndex();
    // Attached only now, as the selection of "B" above would otherwise be recorded as sent.
    SentModels sent(&box);
    QCOMPARE(refillGnssModelChooser(&box, models), refilled);
    QCOMPARE(itemsOf(box), after);
    QCOMPARE(box.currentIndex(), refilled ? 0 : current);
    QVERIFY2(sent.sent.isEmpty(), qPrintable(sent.sent.join(QLatin1Char(','))));
}

void TstGnssModelChooser::pickingSends_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<QStringList>("sent");
    // The chooser holds "Choose model", "Cancel", "OEM719", "cancel", "Cancel".
    QTest::newRow("cancel entry") << 1 << QStringList();
    QTest::newRow("a model") << 2 << QStringList{"OEM719"};
    QTest::newRow("cancel in small letters") << 3 << QStringList{"cancel"};
    // The text decides, not the index: a model named exactly like the cancel entry cannot be sent.
    QTest::newRow("a model named Cancel") << 4 << QStringList();
}

void TstGnssModelChooser::pickingSends()
{
    QFETCH(int, pick);
    QFETCH(QStringList, sent);
    QComboBox box;
    box.addItem(GNSSModelChooserPrompt);
    // Attached before the refill, so a model sent while filling would show up in the final
    // comparison too.
    SentModels models(&box);
    QVERIFY(refillGnssModelChooser(&box, {"OEM719", "cancel", "Cancel"}));
    // The index counts the two fixed entries: 2 is the first model, "OEM719".
    box.setCurrentIndex(pick);
    // Back to the prompt sends nothing either.
    box.setCurrentIndex(0);
    QCOMPARE(models.sent, sent);
}

// The test class is defined in this .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TstGnssModelChooser)
#include "tst_gnssmodelchooser.moc"
