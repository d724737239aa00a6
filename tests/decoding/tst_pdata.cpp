/*
 * Holds the packed P_Data record and its field table to each other, so that a field added, widened
 * or moved on one side alone is caught. The table is walked in order to show that its fields fill
 * the record without gaps, chosen offsets are compared with hand-worked ones, and the lookup is
 * tried with good and bad names. The last test sends a record through QVariant, which needs the
 * meta type registered first.
 */
#include "decoding/p_data.h"
#include "decoding/pdatafields.h"

#include <QtTest/QTest>

#include <cstring>

class TstPData : public QObject
{
    Q_OBJECT

private slots:
    void sizeIsTheSumOfTheFields();
    void fieldsFollowEachOther();
    void fieldOffsets_data();
    void fieldOffsets();
    void everyFieldFoundByItsName();
    void unknownNames_data();
    void unknownNames();
    void metaType();
};

// The record is the packed sequence of its fields: the table must add up to the record.
void TstPData::sizeIsTheSumOfTheFields()
{
    int sum = 0;
    for (int i = 0; i < pDataFieldCount(); ++i)
        sum += pDataFields()[i].count * pDataFieldTypeSize(pDataFields()[i].type);
    // The literal is needed beside sizeof: a table and a struct changed together would still agree
    // with each other.
    QCOMPARE(sum, 6687);
    QCOMPARE(int(sizeof(P_Data)), sum);
}

void TstPData::fieldsFollowEachOther()
{
    int next = 0;
    for (int i = 0; i < pDataFieldCount(); ++i) {
        const PDataField &f = pDataFields()[i];
        // No gap and no overlap: heading at 18 with 8 bytes requires the next entry at 26.
        QVERIFY2(f.offset == next, f.name);
        QVERIFY2(f.count >= 1, f.name);
        next = f.offset + f.count * pDataFieldTypeSize(f.type);
    }
    QCOMPARE(next, int(sizeof(P_Data)));
}

// Offsets worked by hand from the field widths, block by block.
void TstPData::fieldOffsets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("bytes");
    QTest::newRow("first flag") << "runFlag" << 0 << 1;
    QTest::newRow("packet counter after five flags") << "packetCount" << 5 << 4;
    QTest::newRow("alignment flag") << "begsetReceived" << 17 << 1;
    QTest::newRow("attitude starts") << "heading" << 18 << 8;
    QTest::newRow("quaternion") << "quaternion" << 90 << 32;
    QTest::newRow("inertial sensors start") << "rawGyro" << 122 << 12;
    QTest::newRow("status starts") << "usw" << 343 << 2;
    QTest::newRow("slow data starts") << "slowSlotIndex" << 377 << 1;
    QTest::newRow("fire counter") << "fireCounter" << 496 << 4;
    QTest::newRow("navigation starts") << "newGps" << 524 << 1;
    QTest::newRow("GNSS starts") << "gnssLat" << 621 << 8;
    QTest::newRow("derived offsets start") << "gnssNorthOffset" << 719 << 8;
    QTest::newRow("heave starts") << "heave" << 831 << 8;
    QTest::newRow("aiding starts") << "odometer" << 1103 << 8;
    QTest::newRow("wave spectrum") << "waveSpectrum" << 1931 << 4096;
    QTest::newRow("air data starts") << "staticPressure" << 6532 << 4;
    // Ends the record: 6679 + 8 = 6687.
    QTest::newRow("last field") << "triskelRateB" << 6679 << 8;
}

void TstPData::fieldOffsets()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, bytes);
    const PDataField *f = findPDataField(name.toLatin1().constData());
    QVERIFY(f);
    QCOMPARE(int(f->offset), offset);
    QCOMPARE(f->count * pDataFieldTypeSize(f->type), bytes);
}

// The first field of a name is the one found, whichever field is asked for.
void TstPData::everyFieldFoundByItsName()
{
    for (int i = 0; i < pDataFieldCount(); ++i) {
        const PDataField *field = &pDataFields()[i];
        const PDataField *found = findPDataField(field->name);
        QVERIFY2(found, field->name);
        QCOMPARE(QLatin1String(found->name), QLatin1String(field->name));
        // The search stops at the first match, so the result may lie before entry i; no entry
        // ahead of it may bear the same name.
        for (const PDataField *f = pDataFields(); f != found; ++f)
            QVERIFY2(std::strcmp(f->name, field->name) != 0, field->name);
    }
}

void TstPData::unknownNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("prefix of a name") << QByteArray("head");
    QTest::newRow("name and more") << QByteArray("headingX");
    QTest::newRow("trailing blank") << QByteArray("heading ");
    QTest::newRow("other case") << QByteArray("Heading");
    QTest::newRow("no such field") << QByteArray("noSuchField");
}

void TstPData::unknownNames()
{
    QFETCH(QByteArray, name);
    // The lookup must match whole names and their case: "head" and "headingX" share their first
    // letters with heading and must still give null.
    QVERIFY(!findPDataField(name.constData()));
}

void TstPData::metaType()
{
    QVERIFY(registerPDataMetaType() > 0);
    // Lookup by name finds the type only once it is registered, hence the call above.
    const QMetaType type = QMetaType::fromName("P_Data");
    QVERIFY(type.isValid());
    QCOMPARE(type.sizeOf(), 6687);

    P_Data d = zeroPData();
    d.heading = 12.5;
    d.waveSpectrum[31][7][1] = -3.0;
    const QVariant v = QVariant::fromValue(d);
    const P_Data back = v.value<P_Data>();
    // heading starts at byte 18, off an 8-byte boundary; double() gives QCOMPARE an aligned copy
    // to refer to instead of the packed member.
    QCOMPARE(double(back.heading), 12.5);
    QCOMPARE(double(back.waveSpectrum[31][7][1]), -3.0);
}

QTEST_GUILESS_MAIN(TstPData)
#include "tst_pdata.moc"
