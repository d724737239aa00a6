#ifndef UDDITEMCHECK_H
#define UDDITEMCHECK_H

// Small fixture shared by the item tests: the record fields by name, a patterned record that
// shows every write, and a check that an item wrote exactly the expected fields.

#include "decoding/p_data.h"
#include "params/programtypes.h"
#include "udd/udd_variable.h"
#include "udd/udditemfactory.h"

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtTest/QTest>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace udditemcheck {

struct Expect
{
    QString field;
    double value;
};
using Expects = QVector<Expect>;

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A text right-aligned in a column of blanks.
inline QString col(const QString &text, int width = 20)
{
    return QString(qMax(0, width - int(text.size())), QLatin1Char(' ')) + text;
}

// Each text right-aligned in a column of 20 blanks, joined without separators.
inline QString cols(const QStringList &texts)
{
    QString out;
    for (const QString &t : texts)
        out += col(t);
    return out;
}

inline P_Data patterned()
{
    P_Data d;
    std::memset(static_cast<void *>(&d), 0x5A, sizeof d);
    return d;
}

inline bool sameBytes(const P_Data &a, const P_Data &b)
{
    return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), sizeof a) == 0;
}

enum class Kind { Double, U8, U16, I32 };

struct FieldAt
{
    const char *name;
    std::size_t offset;
    Kind kind;
};

#define UDDCHECK_F(member, kind) {#member, offsetof(P_Data, member), Kind::kind}
#define UDDCHECK_A(member, i)                                                                  \
    {#member "[" #i "]", offsetof(P_Data, member) + (i) * sizeof(double), Kind::Double}

// The record fields the items of these tests write, as the record lays them out.
inline const FieldAt *fieldTable(int &count)
{
    static const FieldAt kTable[] = {
        UDDCHECK_F(heading, Double), UDDCHECK_F(pitch, Double), UDDCHECK_F(roll, Double),
        UDDCHECK_A(quaternion, 0), UDDCHECK_A(quaternion, 1), UDDCHECK_A(quaternion, 2),
        UDDCHECK_A(quaternion, 3),
        UDDCHECK_A(gyro, 0), UDDCHECK_A(gyro, 1), UDDCHECK_A(gyro, 2),
        UDDCHECK_A(gyroFiltered, 0), UDDCHECK_A(gyroFiltered, 1), UDDCHECK_A(gyroFiltered, 2),
        UDDCHECK_A(acc, 0), UDDCHECK_A(acc, 1), UDDCHECK_A(acc, 2),
        UDDCHECK_A(mag, 0), UDDCHECK_A(mag, 1), UDDCHECK_A(mag, 2), UDDCHECK_F(magModulus, Double),
        UDDCHECK_F(usw, U16), UDDCHECK_F(uswHigh, U8), UDDCHECK_F(uswLow, U8),
        UDDCHECK_F(uswState, U8),
        UDDCHECK_F(vinp, Double), UDDCHECK_F(vdd, Double), UDDCHECK_F(temperature, Double),
        UDDCHECK_F(latitude, Double), UDDCHECK_F(longitude, Double), UDDCHECK_F(height, Double),
        UDDCHECK_F(velEast, Double), UDDCHECK_F(velNorth, Double), UDDCHECK_F(velUp, Double),
        UDDCHECK_F(baroPressure, Double), UDDCHECK_F(baroHeight, Double),
        UDDCHECK_F(diffPressure, Double),
        UDDCHECK_F(heave, Double), UDDCHECK_F(surge, Double), UDDCHECK_F(sway, Double),
        UDDCHECK_F(heaveVelocity, Double), UDDCHECK_F(surgeVelocity, Double),
        UDDCHECK_F(swayVelocity, Double), UDDCHECK_F(hsWave, Double),
        UDDCHECK_F(gpsImuTime, Double), UDDCHECK_F(gpsTime, Double),
        UDDCHECK_F(gpsTimeRound, I32),
        UDDCHECK_F(gpsHours, U8), UDDCHECK_F(gpsMinutes, U8), UDDCHECK_F(gpsSeconds, U8),
        UDDCHECK_F(gpsDSeconds, U16), UDDCHECK_F(gpsMonth, U8), UDDCHECK_F(gpsDay, U8),
        UDDCHECK_F(gpsYear, U16),
        UDDCHECK_F(staticPressure, I32), UDDCHECK_F(dynamicPressure, Double),
        UDDCHECK_F(staticToTotalPressure, Double), UDDCHECK_F(pressureAltitude, Double),
        UDDCHECK_F(baroCorrectedAltitude, Double), UDDCHECK_F(calibratedAirspeed, Double),
        UDDCHECK_F(trueAirspeed, Double), UDDCHECK_F(machNumber, Double),
        UDDCHECK_F(trueAngleOfAttack, Double), UDDCHECK_F(rateOfClimb, Double),
        UDDCHECK_A(windSpeed, 0), UDDCHECK_A(windSpeed, 1), UDDCHECK_A(windSpeed, 2),
        UDDCHECK_F(airDensity, Double), UDDCHECK_F(outsideAirTemperature, Double),
    };
    count = int(sizeof kTable / sizeof kTable[0]);
    return kTable;
}

#undef UDDCHECK_F
#undef UDDCHECK_A

inline const FieldAt *findField(const QString &name)
{
    int count = 0;
    const FieldAt *table = fieldTable(count);
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(table[i].name))
            return &table[i];
    }
    return nullptr;
}

inline std::size_t widthOf(Kind kind)
{
    switch (kind) {
    case Kind::Double: return sizeof(double);
    case Kind::U8: return 1;
    case Kind::U16: return 2;
    case Kind::I32: return 4;
    }
    return 0;
}

inline double readField(const P_Data &d, const FieldAt &f)
{
    const char *p = reinterpret_cast<const char *>(&d) + f.offset;
    switch (f.kind) {
    case Kind::Double: { double v; std::memcpy(&v, p, sizeof v); return v; }
    case Kind::U8: { quint8 v; std::memcpy(&v, p, sizeof v); return v; }
    case Kind::U16: { quint16 v; std::memcpy(&v, p, sizeof v); return v; }
    case Kind::I32: { qint32 v; std::memcpy(&v, p, sizeof v); return v; }
    }
    return 0.0;
}

// Equal to a few units in the last place: the expectations are decimal numbers worked by
// hand, the values products of binary doubles.
inline bool close(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::fabs(actual - expected) <= 1e-12 * qMax(1.0, std::fabs(expected));
}

// Empty when the record after the item differs from the one before it in exactly the
// expected fields, each holding its expected value; else what went wrong.
inline QString recordMismatch(const P_Data &before, const P_Data &after, const Expects &expects)
{
    P_Data wanted = before;
    for (const Expect &e : expects) {
        const FieldAt *f = findField(e.field);
        if (!f)
            return QStringLiteral("no field %1 in the fixture").arg(e.field);
        const double actual = readField(after, *f);
        if (!close(actual, e.value)) {
            return QStringLiteral("%1 is %2, expected %3")
                .arg(e.field)
                .arg(actual, 0, 'g', 17)
                .arg(e.value, 0, 'g', 17);
        }
        std::memcpy(reinterpret_cast<char *>(&wanted) + f->offset,
                    reinterpret_cast<const char *>(&after) + f->offset, widthOf(f->kind));
    }
    if (!sameBytes(wanted, after))
        return QStringLiteral("fields beyond the expected ones changed");
    return QString();
}

// Makes the item of the id through the factory over a patterned record and checks its
// record fields and both texts.
inline void checkItem(quint8 id, const QByteArray &bytes, const Expects &expects,
                      const QString &name, const QString &value, const PParam *params = nullptr)
{
    const P_Data before = patterned();
    P_Data record = before;
    const UddItemFactory factory(&record, params, ptTELV);
    const std::unique_ptr<UDD_Variable> item(factory.create(id, bytes));
    QVERIFY(item);
    QCOMPARE(int(item->id()), int(id));
    const QString mismatch = recordMismatch(before, record, expects);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(item->nameText(), name);
    QCOMPARE(item->valueText(), value);
}

} // namespace udditemcheck

Q_DECLARE_METATYPE(udditemcheck::Expects)

#endif // UDDITEMCHECK_H
