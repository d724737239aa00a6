// PData's text export: the header and line of every output data format (walked from the
// column tables of textcolumns*.cpp), the ADC and calibration-report lines and the titles of
// the user-defined-data and VAPK recordings.
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"

#include "export/textcolumns.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/udditemlist.h"
#include "udd/vapkitemlist.h"

namespace {


TextContext textContext(const PParam *p)
{
    TextContext c;
    if (!p)
        return c;
    c.programType = p->u8(ParamOffset::programType);
    c.hBarMode = p->u8(ParamOffset::h_bar_mode);
    c.extInfo = p->isExtInfoEnabled();
    c.hssRes = p->isHssResEnabled();
    c.waveData = p->hasWaveData();
    return c;
}

} // namespace

namespace {

// The packet formats print their decoded items; the others walk their column table.
template <typename ItemsText, typename VapkText, typename Columns>
void appendText(const PData &p, QString &out, ItemsText uddText, VapkText vapkText, Columns columns)
{
    const int format = p.outputDataFormat();
    if (format == odfUDD) {
        if (p.uddItems())
            out += uddText(*p.uddItems());
    } else if (format == odfVAPK) {
        if (p.vapkItems())
            out += vapkText(*p.vapkItems());
    } else if (const TextFormat *f = findTextFormat(format)) {
        columns(*f, textContext(p.param()));
    }
}

} // namespace

void PData::appendTextHeader(QString &out) const
{
    appendText(*this, out, uddNamesText, vapkNamesText,
               [&](const TextFormat &f, const TextContext &c) { ::appendTextHeader(out, f, c); });
}

void PData::appendTextData(QString &out) const
{
    appendText(*this, out, uddValuesText, vapkValuesText,
               [&](const TextFormat &f, const TextContext &c) { ::appendTextLine(out, f, currentData, c); });
}

QString PData::getTextHeader() const
{
    QString s;
    appendTextHeader(s);
    return s;
}

QString PData::getTextData() const
{
    QString s;
    appendTextData(s);
    return s;
}

QString PData::getAdcTextHeader() const
{
    static const char *const kTitles[] = {"Gyro_X", "Gyro_Y", "Gyro_Z", "Acc_X", "Acc_Y", "Acc_Z",
                                          "Magn_X", "Magn_Y", "Magn_Z", "Temperature", "Zero"};
    QString s;
    for (const char *t : kTitles)
        TextCell::title(s, t, 12);
    return s;
}

QString PData::getAdcTextData() const
{
    const P_Data &d = currentData;
    // The ADC record stores the zero word before the multiplexed word; the text turns them round.
    const qint64 values[] = {d.rawGyro[0], d.rawGyro[1], d.rawGyro[2], d.rawAcc[0],  d.rawAcc[1], d.rawAcc[2],
                             d.rawMag[0],  d.rawMag[1],  d.rawMag[2],  d.slowWordRaw, d.adcZero};
    QString s;
    for (qint64 v : values)
        TextCell::integer(s, v, 12);
    return s;
}

QString PData::getClbReportTextData() const
{
    const P_Data &d = currentData;
    QString s;
    for (double v : {d.heading, d.pitch, d.roll})
        TextCell::fixed(s, v, 15, 2);
    // The record is packed: its arrays are read element by element, never bound by reference.
    for (int i = 0; i < 3; ++i)
        TextCell::fixed(s, d.gyro[i], 15, 4);
    for (int i = 0; i < 3; ++i)
        TextCell::fixed(s, d.acc[i], 15, 6);
    for (int i = 0; i < 3; ++i)
        TextCell::fixed(s, d.mag[i], 15, 1);
    TextCell::integer(s, qint16(d.shock), 15);
    TextCell::integer(s, qint16(d.shot), 15);
    TextCell::fixed(s, (d.temperature + d.accTemperatureYZ[0] + d.accTemperatureYZ[1]) / 3.0, 15, 1);
    TextCell::fixed(s, d.vinp, 15, 3);
    TextCell::blanks(s, 5);
    TextCell::binary(s, d.uswLow, 8);
    TextCell::blanks(s, 1);
    TextCell::binary(s, d.uswHigh, 8);
    return s;
}

QString PData::getUDDTextTitle() const
{
    const int n = m_uddItems ? m_uddItems->count() : 0;
    return QStringLiteral("User Defined Data: %1 %2").arg(n).arg(m_uddItems ? uddIdsText(*m_uddItems) : QString());
}

QString PData::getVAPKTextTitle() const
{
    return QString();
}
