/*
 * Checks which message types a CanMessageCatalog offers for a program type and which names it
 * gives them. The tests build a catalog from a program type code and query it both ways, from type
 * to name and from name to type. The offered list and the names are checked apart, since a type
 * can keep its name without being offered. Further tests change entries with add() and build a
 * catalog while a translator is installed.
 */
#include "params/programtypes.h"
#include "udd/canmessagecatalog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QTest>

using Types = QVector<quint8>;
Q_DECLARE_METATYPE(Types)

namespace {

const Types kAll{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// A translation of a few names of the context "QObject", as a loaded language file gives.
class GermanNames : public QTranslator
{
public:
    // Returns a null string for a text it does not know, which Qt takes as no translation, so the
    // source text is used; "Longitude" goes that way in translatedNames().
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        if (qstrcmp(sourceText, "Latitude") == 0)
            return QStringLiteral("Breite");
        if (qstrcmp(sourceText, "Altitude") == 0)
            return QStringLiteral("Höhe");
        return QString();
    }
    // A translator with no file loaded counts as empty by default, and installTranslator() returns
    // false for an empty one, which would fail the QVERIFY in translatedNames().
    bool isEmpty() const override { return false; }
};

} // namespace

class TstCanMessageCatalog : public QObject
{
    Q_OBJECT

private slots:
    void offeredTypes_data();
    void offeredTypes();
    void namesKeptWhenNotOffered();
    void lookups_data();
    void lookups();
    void addReplaces();
    void translatedNames();
};

void TstCanMessageCatalog::offeredTypes_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<Types>("offered");
    // In these rows the name of type 9 varies by program type. Solvane is not offered it, and its
    // lookup gives the same text as a type out of range.
    QTest::addColumn<QString>("type9");

    QTest::newRow("no program type") << 0 << kAll << "Altitude";
    QTest::newRow("IMU") << int(ptIMU) << kAll << "Altitude";
    QTest::newRow("INS") << int(ptINS) << kAll << "Altitude";
    QTest::newRow("Brevant") << int(ptBrevant) << kAll << "Altitude";
    QTest::newRow("TELV") << int(ptTELV) << kAll << "Altitude";
    QTest::newRow("WS") << int(ptWS) << Types{0, 1, 2, 3, 9, 10} << "Heave";
    QTest::newRow("MRU") << int(ptMRU) << Types{0, 1, 2, 3, 9, 10} << "Heave";
    QTest::newRow("Solvane") << int(ptSolvane) << Types{0, 1, 2, 3, 10} << "Not available";
    QTest::newRow("Tessary") << int(ptTessary) << Types{0, 1, 2, 3, 6, 9, 10} << "Altitude";
    QTest::newRow("Pelmar") << int(ptPelmar) << kAll << "Heave";
    QTest::newRow("Ondrel") << int(ptOndrel) << kAll << "Heave/Altitude";
    QTest::newRow("unknown code 255") << 255 << kAll << "Altitude";
}

void TstCanMessageCatalog::offeredTypes()
{
    QFETCH(int, programType);
    QFETCH(Types, offered);
    QFETCH(QString, type9);

    const CanMessageCatalog catalog{quint8(programType)};
    QCOMPARE(int(catalog.programType()), programType);
    QCOMPARE(int(catalog.firstType()), 0);
    QCOMPARE(int(catalog.lastType()), 12);
    QCOMPARE(catalog.availableMessages(), offered);
    QCOMPARE(catalog.messageName(9), type9);
    QCOMPARE(catalog.messageName(13), QStringLiteral("Not available"));
    QCOMPARE(catalog.messageName(255), QStringLiteral("Not available"));
}

void TstCanMessageCatalog::namesKeptWhenNotOffered()
{
    // The MRU edition is not offered the navigation messages but still knows their names.
    const CanMessageCatalog catalog(ptMRU);
    // The position in the list is the type number, so the order matters: "Latitude" stands at
    // index 8.
    const QStringList names{"Angular rates", "Accelerations", "Magnetic field", "Orientation",
                            "East velocity", "North velocity", "Vertical velocity", "Longitude",
                            "Latitude", "Heave", "Time information",
                            "Nav. solution accuracy", "GNSS info"};
    for (int type = 0; type <= 12; ++type)
        QCOMPARE(catalog.messageName(quint8(type)), names.at(type));
    // Type 8 is not in the list offered to MRU, {0, 1, 2, 3, 9, 10}, yet its name still leads to
    // it.
    QCOMPARE(catalog.messageId(QStringLiteral("Latitude")), 8);
}

void TstCanMessageCatalog::lookups_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");

    QTest::newRow("Latitude") << int(ptTELV) << "Latitude" << 8;
    QTest::newRow("first type") << int(ptTELV) << "Angular rates" << 0;
    QTest::newRow("last type") << int(ptTELV) << "GNSS info" << 12;
    QTest::newRow("no such name") << int(ptTELV) << "Pressure" << -1;
    QTest::newRow("case counts") << int(ptTELV) << "latitude" << -1;
    QTest::newRow("empty") << int(ptTELV) << "" << -1;
    QTest::newRow("Altitude for TELV") << int(ptTELV) << "Altitude" << 9;
    QTest::newRow("no Altitude for WS") << int(ptWS) << "Altitude" << -1;
    QTest::newRow("Heave for WS") << int(ptWS) << "Heave" << 9;
    QTest::newRow("Heave/Altitude for Ondrel") << int(ptOndrel) << "Heave/Altitude" << 9;
    // messageName(9) returns this text for Solvane, but it stands for a missing name and must not
    // lead back to type 9.
    QTest::newRow("Not available names nothing") << int(ptSolvane) << "Not available" << -1;
}

void TstCanMessageCatalog::lookups()
{
    QFETCH(int, programType);
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(CanMessageCatalog(quint8(programType)).messageId(name), type);
}

void TstCanMessageCatalog::addReplaces()
{
    CanMessageCatalog catalog(ptSolvane);
    // The third argument decides whether the type is offered: 1 puts type 9 into the list, in
    // numeric order between 3 and 10, while the 0 below takes type 0 out and still renames it.
    catalog.add(9, QStringLiteral("Depth"), 1);
    QCOMPARE(catalog.messageName(9), QStringLiteral("Depth"));
    QCOMPARE(catalog.availableMessages(), (Types{0, 1, 2, 3, 9, 10}));
    catalog.add(0, QStringLiteral("Rates"), 0);
    QCOMPARE(catalog.messageName(0), QStringLiteral("Rates"));
    QCOMPARE(catalog.messageId(QStringLiteral("Angular rates")), -1);
    QCOMPARE(catalog.availableMessages(), (Types{1, 2, 3, 9, 10}));
}

void TstCanMessageCatalog::translatedNames()
{
    GermanNames german;
    QVERIFY(QCoreApplication::installTranslator(&german));
    const CanMessageCatalog catalog(ptTELV);
    // The catalog takes its names while it is built, so the German ones outlast the translator.
    // Lookup then goes by the translated name: "Latitude" gives -1.
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(catalog.messageName(8), QStringLiteral("Breite"));
    QCOMPARE(catalog.messageName(9), QStringLiteral("Höhe"));
    QCOMPARE(catalog.messageName(7), QStringLiteral("Longitude"));
    QCOMPARE(catalog.messageId(QStringLiteral("Breite")), 8);
    QCOMPARE(catalog.messageId(QStringLiteral("Latitude")), -1);
}

// Creates the QCoreApplication that installTranslator() needs. The moc output is included below
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstCanMessageCatalog)
#include "tst_canmessagecatalog.moc"
