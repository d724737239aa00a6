#include "tests/convert/readback.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <cstring>

namespace readback {

namespace {

Column f(const char *t, int off, Src s, double factor, int dec, Scale sc = Scale::One)
{
    return {t, off, s, factor, sc, dec, Kind::Fixed, 0};
}
Column i(const char *t, int off, Src s) { return {t, off, s, 1, Scale::One, 0, Kind::Int, 0}; }

QVector<Column> uswColumns(int at, int lowDelta, int highDelta)
{
    return {{"USW (L/H)", at, Src::U8, 1, Scale::One, 8, Kind::Bin, lowDelta},
            {nullptr, at + 1, Src::U8, 1, Scale::One, 8, Kind::Bin, highDelta}};
}

double raw(const QByteArray &r, const Column &c)
{
    const char *p = r.constData() + c.offset;
    switch (c.src) {
    case Src::U8: return quint8(*p);
    case Src::I16: { qint16 v; std::memcpy(&v, p, 2); return v; }
    case Src::U16: { quint16 v; std::memcpy(&v, p, 2); return v; }
    case Src::I32: { qint32 v; std::memcpy(&v, p, 4); return v; }
    case Src::U32: { quint32 v; std::memcpy(&v, p, 4); return v; }
    }
    return 0;
}

double value(const QByteArray &r, const Column &c, const Scales &s)
{
    double v = raw(r, c) * c.factor;
    switch (c.scale) {
    case Scale::DivGyro: v /= s.gyro; break;
    case Scale::DivAcc: v /= s.acc; break;
    case Scale::MulMag: v *= s.mag; break;
    case Scale::One: break;
    }
    return v;
}

} // namespace

const Format &format3()
{
    static const Format fmt{
        "format 3", 3, 34,
        QVector<Column>{f("Heading", 0, Src::U16, 0.01, 2), f("Pitch", 2, Src::I16, 0.01, 2), f("Roll", 4, Src::I16, 0.01, 2),
                        f("Rate_X", 6, Src::I16, 1, 4, Scale::DivGyro), f("Rate_Y", 8, Src::I16, 1, 4, Scale::DivGyro),
                        f("Rate_Z", 10, Src::I16, 1, 4, Scale::DivGyro), f("Acc_X", 12, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 14, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 16, Src::I16, 1, 6, Scale::DivAcc),
                        f("Magn_X", 18, Src::I16, 1, 1, Scale::MulMag), f("Magn_Y", 20, Src::I16, 1, 1, Scale::MulMag),
                        f("Magn_Z", 22, Src::I16, 1, 1, Scale::MulMag), i("Shock", 24, Src::I16), i("Shot", 26, Src::I16),
                        f("Temperature", 32, Src::I16, 0.1, 1), {"Vdd", 30, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(28, -2, 7)};
    return fmt;
}

const Format &format27()
{
    static const Format fmt{
        "format 27", 27, 30,
        QVector<Column>{f("Rate_X", 0, Src::I16, 1, 4, Scale::DivGyro), f("Rate_Y", 2, Src::I16, 1, 4, Scale::DivGyro),
                        f("Rate_Z", 4, Src::I16, 1, 4, Scale::DivGyro), f("Acc_X", 6, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 8, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 10, Src::I16, 1, 6, Scale::DivAcc),
                        f("Magn_X", 12, Src::I16, 1, 1, Scale::MulMag), f("Magn_Y", 14, Src::I16, 1, 1, Scale::MulMag),
                        f("Magn_Z", 16, Src::I16, 1, 1, Scale::MulMag),
                        {"P_Bar", 18, Src::U16, 2, Scale::One, 0, Kind::General, 0},
                        i("Reserved1", 20, Src::I16), i("Reserved2", 22, Src::I16), f("Temperature", 28, Src::I16, 0.1, 1),
                        {"Vinp", 26, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(24, -2, 7)};
    return fmt;
}

const Format &format77()
{
    static const Format fmt{
        "format 77", 77, 100,
        QVector<Column>{f("Heading", 0, Src::I32, 0.001, 3), f("Pitch", 4, Src::I32, 0.001, 3), f("Roll", 8, Src::I32, 0.001, 3),
                        f("Rate_X", 12, Src::I32, 1e-5, 5), f("Rate_Y", 16, Src::I32, 1e-5, 5), f("Rate_Z", 20, Src::I32, 1e-5, 5),
                        f("Acc_X", 24, Src::I32, 1e-6, 6), f("Acc_Y", 28, Src::I32, 1e-6, 6), f("Acc_Z", 32, Src::I32, 1e-6, 6),
                        f("Magn_X", 36, Src::I16, 10, 1), f("Magn_Y", 38, Src::I16, 10, 1), f("Magn_Z", 40, Src::I16, 10, 1),
                        i("Shock", 42, Src::I16), i("Shot", 44, Src::I16), f("Temperature", 50, Src::I16, 0.1, 1),
                        {"Vdd", 48, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(46, -2, 7)
            + QVector<Column>{f("Air_Speed", 52, Src::I16, 0.01, 2), f("N_Wind", 54, Src::I16, 0.01, 2),
                              f("E_Wind", 56, Src::I16, 0.01, 2), f("N_Wind_STD", 58, Src::U16, 0.01, 2),
                              f("E_Wind_STD", 60, Src::U16, 0.01, 2), f("Ext_Lat", 62, Src::I32, 1e-7, 7),
                              f("Ext_Long", 66, Src::I32, 1e-7, 7), f("Ext_Alt", 70, Src::I32, 0.001, 3),
                              f("Ext_Lat_STD", 74, Src::U16, 0.01, 2), f("Ext_Long_STD", 76, Src::U16, 0.01, 2),
                              f("Ext_Alt_STD", 78, Src::U16, 0.01, 2), f("Ext_Pos_Latency", 80, Src::U16, 0.001, 3),
                              f("Ext_Heading", 82, Src::U16, 0.01, 2), f("Ext_Heading_STD", 84, Src::U16, 0.01, 2),
                              f("Ext_Heading_Latency", 86, Src::U16, 0.001, 3),
                              {"New_Aiding_Data", 88, Src::U16, 1, Scale::One, 16, Kind::Bin, 0}}};
    return fmt;
}

const Format &uddTimeAttitudeSensorsStatus()
{
    // Count, six ids, then the items: time 4 bytes, attitude 6, gyro 6, accelerometer 6,
    // temperature 2, status word 2.
    static const Format fmt{
        "user-defined data", 46, 33,
        QVector<Column>{i("GPS_INS_Time_Round", 7, Src::U32), f("Heading", 11, Src::U16, 0.01, 2),
                        f("Pitch", 13, Src::I16, 0.01, 2), f("Roll", 15, Src::I16, 0.01, 2),
                        f("Gyro_X", 17, Src::I16, 1, 5, Scale::DivGyro), f("Gyro_Y", 19, Src::I16, 1, 5, Scale::DivGyro),
                        f("Gyro_Z", 21, Src::I16, 1, 5, Scale::DivGyro), f("Acc_X", 23, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 25, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 27, Src::I16, 1, 6, Scale::DivAcc),
                        f("Temperature", 29, Src::I16, 0.1, 1)}
            + uswColumns(31, -9, 0)};
    return fmt;
}

const Format &vapkGyroAccHr()
{
    static const Format fmt{
        "VAPK 0xAC", 74, 25,
        QVector<Column>{f("Gyro_X_HR", 1, Src::I32, 1e-5, 5), f("Gyro_Y_HR", 5, Src::I32, 1e-5, 5),
                        f("Gyro_Z_HR", 9, Src::I32, 1e-5, 5), f("Acc_X_HR", 13, Src::I32, 1e-6, 6),
                        f("Acc_Y_HR", 17, Src::I32, 1e-6, 6), f("Acc_Z_HR", 21, Src::I32, 1e-6, 6)}};
    return fmt;
}

Scales scalesOfParameterFile(const QByteArray &prm)
{
    auto u16 = [&](int off) { return double(quint8(prm.at(off)) | (quint8(prm.at(off + 1)) << 8)); };
    Scales s;
    if (prm.size() >= 2260) {
        s.gyro = u16(2254);
        s.acc = u16(2256);
        s.mag = u16(2258);
    }
    return s;
}

QString check(const Format &fmt, const Scales &scales, const QString &header, const QStringList &lines,
              const QVector<QByteArray> &records)
{
    // Title ends in the header; "USW (L/H)" is one title with a blank inside.
    static const QRegularExpression titleRe(QStringLiteral("USW \\(L/H\\)|\\S+"));
    QStringList titles;
    QVector<int> titleEnds;
    for (auto it = titleRe.globalMatch(header); it.hasNext();) {
        const auto m = it.next();
        titles << m.captured();
        titleEnds << int(m.capturedEnd());
    }
    QStringList expectedTitles;
    QVector<int> valueEnds;
    for (const Column &c : fmt.columns) {
        if (c.title)
            expectedTitles << QString::fromLatin1(c.title);
        const int t = int(expectedTitles.size()) - 1;
        valueEnds << (t >= 0 && t < titleEnds.size() ? titleEnds[t] + c.endDelta : -1);
    }
    if (titles != expectedTitles)
        return QStringLiteral("%1: titles %2, expected %3").arg(fmt.name, titles.join('|'), expectedTitles.join('|'));
    if (lines.size() != records.size())
        return QStringLiteral("%1: %2 lines for %3 records").arg(fmt.name).arg(lines.size()).arg(records.size());

    static const QRegularExpression valueRe(QStringLiteral("\\S+"));
    double voltage = 0;
    for (int r = 0; r < records.size(); ++r) {
        QStringList tokens;
        QVector<int> ends;
        for (auto it = valueRe.globalMatch(lines[r]); it.hasNext();) {
            const auto m = it.next();
            tokens << m.captured();
            ends << int(m.capturedEnd());
        }
        if (tokens.size() != fmt.columns.size())
            return QStringLiteral("%1 line %2: %3 values, expected %4: %5")
                .arg(fmt.name).arg(r + 1).arg(tokens.size()).arg(fmt.columns.size()).arg(lines[r]);
        for (int k = 0; k < fmt.columns.size(); ++k) {
            const Column &c = fmt.columns[k];
            const QString &tok = tokens[k];
            const QString where = QStringLiteral("%1 line %2 column %3 (%4)").arg(fmt.name).arg(r + 1).arg(k + 1).arg(tok);
            if (ends[k] != valueEnds[k])
                return where + QStringLiteral(": ends at %1, its title at %2").arg(ends[k]).arg(valueEnds[k]);
            double expected;
            if (c.kind == Kind::Voltage) {
                const quint16 w = quint16(raw(records[r], c));
                if ((w >> 14) == 0)
                    voltage = (w & 0x3FFF) / 100.0;
                else if ((w >> 14) == 1)
                    voltage = (w & 0x3FFF) / 1000.0;
                expected = voltage;
            } else {
                expected = value(records[r], c, scales);
            }
            bool ok = false;
            switch (c.kind) {
            case Kind::Bin: {
                const qulonglong v = tok.toULongLong(&ok, 2);
                if (!ok || tok.size() != c.decimals || double(v) != expected)
                    return where + QStringLiteral(": expected %1 in base 2").arg(expected);
                break;
            }
            case Kind::Int: {
                const qlonglong v = tok.toLongLong(&ok);
                if (!ok || double(v) != expected)
                    return where + QStringLiteral(": expected %1").arg(expected);
                break;
            }
            case Kind::General: {
                const double v = tok.toDouble(&ok);
                const double unit = expected == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 5);
                if (!ok || std::fabs(v - expected) > 0.5 * unit * 1.0000001)
                    return where + QStringLiteral(": expected %1").arg(expected, 0, 'g', 12);
                break;
            }
            case Kind::Fixed:
            case Kind::Voltage: {
                if (std::isnan(expected)) {
                    if (tok != QLatin1String("nan"))
                        return where + QStringLiteral(": expected nan");
                    break;
                }
                const double v = tok.toDouble(&ok);
                const int dot = int(tok.indexOf('.'));
                const int decimals = dot < 0 ? 0 : int(tok.size()) - dot - 1;
                // Half a unit of the last decimal, and a hair for the float fields' own rounding.
                const double half = 0.5 * std::pow(10.0, -c.decimals);
                if (!ok || decimals != c.decimals || std::fabs(v - expected) > half * 1.000001 + 1e-9)
                    return where + QStringLiteral(": expected %1").arg(expected, 0, 'f', c.decimals + 3);
                break;
            }
            }
        }
    }
    return QString();
}

} // namespace readback
