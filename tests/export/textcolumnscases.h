#ifndef TEXTCOLUMNSCASES_H
#define TEXTCOLUMNSCASES_H

// The fixture of the text-column tests: a parameter record with the switches a layout depends
// on, a decoded record set field by field, and one case = a title and the exact cell that
// must end under it, so title, form and alignment are checked together.
#include "decoding/pdata.h"
#include "decoding/pdatafields.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVector>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace textcolumnscases {

struct Conditions
{
    int programType = 117;
    int hBarMode = 0;
    int extInfo = 0;
    int hssRes = 0;
    int hsWave = 0;
};

struct Fixture
{
    PParam param;
    PData data{&param, nullptr};

    Fixture(int format, const Conditions &c)
    {
        param.setU8(ParamOffset::outputDataFormat, quint8(format));
        param.setU8(ParamOffset::programType, quint8(c.programType));
        param.setU8(ParamOffset::h_bar_mode, quint8(c.hBarMode));
        param.setU8(ParamOffset::ext_info, quint8(c.extInfo));
        param.setU8(ParamOffset::HSS_res, quint8(c.hssRes));
        param.setU8(ParamOffset::Hs_wave, quint8(c.hsWave));
    }

    // One field value: the field, the element and the value.
    struct Assignment
    {
        const PDataField *field;
        int index;
        double value;
    };

    // "name=value;name[index]=value": record fields by their own names; false for a name the
    // record lacks or an element past its count.
    static bool parse(const QString &assignments, QVector<Assignment> &out)
    {
        out.clear();
        for (const QString &a : assignments.split(';', Qt::SkipEmptyParts)) {
            static const QRegularExpression re(QStringLiteral("^(\\w+)(?:\\[(\\d+)\\])?=(.+)$"));
            const auto m = re.match(a);
            if (!m.hasMatch())
                return false;
            const PDataField *f = findPDataField(m.captured(1).toLatin1().constData());
            const int index = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            if (!f || index >= f->count)
                return false;
            const double v = m.captured(3) == QLatin1String("nan") ? std::nan("") : m.captured(3).toDouble();
            out.append(Assignment{f, index, v});
        }
        return true;
    }

    bool set(const QVector<Assignment> &assignments)
    {
        for (const Assignment &a : assignments) {
            const PDataField *f = a.field;
            const double v = a.value;
            char *at = reinterpret_cast<char *>(&data.currentData) + f->offset + a.index * pDataFieldTypeSize(f->type);
            switch (f->type) {
            case PDataFieldType::F64: { const double x = v; std::memcpy(at, &x, 8); break; }
            case PDataFieldType::F32: { const float x = float(v); std::memcpy(at, &x, 4); break; }
            case PDataFieldType::U8: { const quint8 x = quint8(qint64(v)); std::memcpy(at, &x, 1); break; }
            case PDataFieldType::U16: { const quint16 x = quint16(qint64(v)); std::memcpy(at, &x, 2); break; }
            case PDataFieldType::I32: { const qint32 x = qint32(qint64(v)); std::memcpy(at, &x, 4); break; }
            default: return false;
            }
        }
        return true;
    }

    bool set(const QString &assignments)
    {
        QVector<Assignment> parsed;
        return parse(assignments, parsed) && set(parsed);
    }
};

// The header and line widths of a format under every combination of the switches (hBarModes
// for h_bar_mode), with the zero record and again with typical values in it. Each combination
// has its own fixture; the values are parsed once, and the messages are made only on failure.
inline void checkWidths(int format, int headerWidth, int lineWidth, std::initializer_list<int> hBarModes,
                        const QString &typicalValues)
{
    QVector<Fixture::Assignment> typical;
    QVERIFY2(Fixture::parse(typicalValues, typical), qPrintable(typicalValues));
    for (int ext : {0, 1}) {
        for (int pt : {60, 96, 117, 222}) {
            for (int hbar : hBarModes) {
                for (int hss : {0, 1}) {
                    for (int wave : {0, 1}) {
                        Fixture f(format, Conditions{pt, hbar, ext, hss, wave});
                        const auto where = [&] {
                            return QStringLiteral("ext_info %1, type %2, h_bar_mode %3, HSS_res %4, Hs_wave %5")
                                .arg(ext).arg(pt).arg(hbar).arg(hss).arg(wave);
                        };
                        const qsizetype header = f.data.getTextHeader().size();
                        if (header != headerWidth)
                            QFAIL(qPrintable(where() + ": header " + QString::number(header)));
                        const qsizetype line = f.data.getTextData().size();
                        if (line != lineWidth)
                            QFAIL(qPrintable(where() + ": line " + QString::number(line)));
                        QVERIFY(f.set(typical));
                        if (f.data.getTextData().size() != lineWidth)
                            QFAIL(qPrintable(where() + ": typical values"));
                    }
                }
            }
        }
    }
}

// Where a title ends in the header; -1 when it is not a whole title there.
inline int titleEnd(const QString &header, const QString &title)
{
    const QRegularExpression re(QStringLiteral("(?<!\\S)%1(?!\\S)").arg(QRegularExpression::escape(title)));
    const auto m = re.match(header);
    return m.hasMatch() ? int(m.capturedEnd()) : -1;
}

inline void addCaseColumns()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("extInfo");
    QTest::addColumn<int>("hssRes");
    QTest::addColumn<int>("hsWave");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cell");    // the text that ends under the title
    QTest::addColumn<QString>("absent");  // a title the header must not hold
}

inline void runCase()
{
    QFETCH(int, format);
    QFETCH(int, programType);
    QFETCH(int, hBarMode);
    QFETCH(int, extInfo);
    QFETCH(int, hssRes);
    QFETCH(int, hsWave);
    QFETCH(QString, fields);
    QFETCH(QString, title);
    QFETCH(QString, cell);
    QFETCH(QString, absent);
    Fixture f(format, Conditions{programType, hBarMode, extInfo, hssRes, hsWave});
    QVERIFY2(f.set(fields), qPrintable(fields));
    const QString header = f.data.getTextHeader();
    const QString line = f.data.getTextData();
    const int end = titleEnd(header, title);
    QVERIFY2(end > 0, qPrintable(title + " not in " + header));
    QVERIFY(end >= cell.size());
    QCOMPARE(line.mid(end - int(cell.size()), int(cell.size())), cell);
    // The cell is whole: a blank or the line's start before it.
    QVERIFY(end == cell.size() || line.at(end - int(cell.size()) - 1) == QLatin1Char(' ') || cell.startsWith(' '));
    if (!absent.isEmpty())
        QVERIFY2(titleEnd(header, absent) < 0, qPrintable(absent + " in " + header));
}

#define CASE(name, format, pt, hbar, ext, hss, wave, fields, title, cell, absent)                          \
    QTest::newRow(name) << format << pt << hbar << ext << hss << wave << QString(fields) << QString(title)  \
                        << QString(cell) << QString(absent)

} // namespace textcolumnscases

#endif // TEXTCOLUMNSCASES_H
