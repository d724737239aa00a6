/*
 * Turns the device's packed calibration records into text for the response panel and the Zone 3D
 * record, and judges whether a result may be accepted. The functions keep no state between calls:
 * each works from its arguments alone. Float arrays of the state and position records are copied
 * out with memcpy first, because members of a packed record need not be aligned. The Zone 3D
 * record is built in order: ZoneHeaderLines before the run starts, ZonePositionLine after a
 * position that completed normally, ZoneResultLines after Finish.
 */
#include "plugins/embedded/embresponse.h"

#include "plugins/common/vistrelservices.h"
#include "support/numeric.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Formats with printf and puts the locale's separator in place of the point; used only where
// every '.' of the result is a decimal point.
template<typename... A>
QString fmt(const char *format, A... args)
{
    // A longer result is cut at 255 characters instead of overrunning the buffer. The arguments
    // pass through C varargs, so their types must match the format exactly.
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return withLocalePoint(QString::fromLatin1(buf));
}

// Two upper-case hex digits with a leading zero: the 2D kind, 33, gives "21", the same digits as
// its start command.
QString hex2(quint8 v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString EmbFixed(double value, int decimals, int width)
{
    // printf takes the width before the precision, the reverse of this function's parameter order.
    return fmt("%*.*f", width, decimals, value);
}

QDate EmbDateOfDays(double days)
{
    // floor drops the time of day and also rounds down before day 0: 2.75 is 1 January 1900, and
    // -0.5 is 29 December 1899.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
}

// Gives whole days only; QDate::daysTo returns 0 for an invalid date, which reads as the base date
// itself.
double EmbDaysOfDate(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

QString EmbShortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QStringList ClbStateLines(const TClbStatePayload &s, bool usedPts)
{
    QStringList lines;
    lines << QStringLiteral("ClbType    = ") + hex2(s.ClbType);
    lines << QStringLiteral("UsedPos    = %1").arg(s.UsedPos);
    // The field width of -9 pads the name on the right, so the equals sign lines up with the other
    // labels. The "%U" that the first arg may insert is no place marker, so the second arg still
    // finds only %2.
    lines << QStringLiteral("%1  = %2")
                 .arg(usedPts ? QStringLiteral("%UsedPts") : QStringLiteral("Reserved"), -9)
                 .arg(s.UsedPts);
    lines << QStringLiteral("Success    = %1").arg(s.Success);
    float m[3][3];
    std::memcpy(m, s.Tm_c, sizeof m);
    lines << QStringLiteral("Tm_c       = ") + fmt("%8.5f %8.5f %8.5f", double(m[0][0]), double(m[0][1]), double(m[0][2]));
    // The 13 blanks equal the length of the "Tm_c       = " label and set rows two and three under
    // the first.
    for (int r = 1; r < 3; ++r)
        lines << QStringLiteral("             ") + fmt("%8.5f %8.5f %8.5f", double(m[r][0]), double(m[r][1]), double(m[r][2]));
    float h[3];
    std::memcpy(h, s.Hm0, sizeof h);
    lines << QStringLiteral("Hm0        = ") + fmt("%7.2f %7.2f %7.2f", double(h[0]), double(h[1]), double(h[2]));
    lines << QString();
    return lines;
}

// Acceptable starts false, so each early return is a refusal with its reason. The device's own
// failure is tested first and is therefore the reason given even when the numbers are bad too.
TClbStateVerdict ClbStateVerdict(const TClbStatePayload &s)
{
    TClbStateVerdict v;
    float m[3][3], h[3];
    std::memcpy(m, s.Tm_c, sizeof m);
    std::memcpy(h, s.Hm0, sizeof h);
    bool finite = true;
    for (const float *f = &m[0][0]; f != &m[0][0] + 9; ++f)
        finite = finite && std::isfinite(*f);
    for (float f : h)
        finite = finite && std::isfinite(f);
    // A free function has no tr() of its own. The context string is part of the lookup key, so
    // changing it would lose the existing translations.
    const auto tr = [](const char *text) { return QCoreApplication::translate("ClbStateVerdict", text); };
    if (s.Success == 0 || s.Success == 255) {
        v.Text = tr("The device reports that the calibration failed (Success = %1): it cannot be accepted.")
                     .arg(s.Success);
        return v;
    }
    if (!finite) {
        v.Text = tr("The device's result holds values that are not numbers: it cannot be accepted.");
        return v;
    }
    // The work is done in double: the largest single, about 3.4e38, cubed is about 4e115 and still
    // fits.
    double a[3][3];
    double scale = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = double(m[i][j]);
            scale = std::max(scale, std::fabs(a[i][j]));
        }
    // Expansion along the first row. The determinant grows with the cube of the elements, so the
    // limit below uses the cube of the largest one: 0.01 times the identity has determinant 1e-6
    // against a limit of 1e-12 and passes, while an all-zero matrix compares 0 with 0 and is
    // refused.
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                       - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                       + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Singular to the precision of the singles the device sends.
    if (!(std::fabs(det) > 1e-6 * scale * scale * scale)) {
        v.Text = tr("The device's matrix Tm_c cannot be inverted: it cannot be accepted.");
        return v;
    }
    v.Acceptable = true;
    v.Text = tr("The device reports that the calibration succeeded (Success = %1).").arg(s.Success);
    return v;
}

QStringList ClbPositionLines(const TClbPositionPayload &p, bool is2D2T)
{
    QStringList lines;
    lines << QStringLiteral("ClbType    = ") + hex2(p.ClbType);
    lines << QStringLiteral("CurrPos    = %1").arg(p.CurrPos);
    // The same byte is shown under either name; only the label depends on the kind of run.
    lines << (is2D2T ? QStringLiteral("%UsedPts   = %1") : QStringLiteral("RemPos     = %1")).arg(p.RemPos);
    lines << QStringLiteral("Success    = %1").arg(p.Success);
    float a[3], g[3];
    std::memcpy(a, p.Angles, sizeof a);
    std::memcpy(g, p.Mags, sizeof g);
    lines << QStringLiteral("Angles     = ") + fmt("%10.4f %10.4f %10.4f", double(a[0]), double(a[1]), double(a[2]));
    lines << QStringLiteral("Mags       = ") + fmt("%10.4f %10.4f %10.4f", double(g[0]), double(g[1]), double(g[2]));
    quint16 usw;
    std::memcpy(&usw, &p.USW, sizeof usw);
    lines << QStringLiteral("USW        = ") + WordToBitString(usw);
    lines << QString();
    return lines;
}

// Data shorter than a full block gives an empty list, without even the closing empty line; bytes
// beyond the block are ignored.
QStringList ClbRawDataLines(const QByteArray &raw, bool vg3d)
{
    QStringList lines;
    if (raw.size() < kClbRawDataSize)
        return lines;
    const char *base = raw.constData();
    // Both layouts fill the same 352000 bytes: 17600 points of 20 bytes, or 22000 of 16. A wrong
    // vg3d would therefore pass the size check and misread the points.
    const int count = vg3d ? kClbRawPointVG3DCount : kClbRawPointCount;
    lines.reserve(count + 1);
    char buf[128];
    for (int i = 0; i < count; ++i) {
        if (vg3d) {
            TClbRawPointVG3D p;
            // Point i starts at i times the record size, so VG3D point 2 is read from byte 40.
            std::memcpy(&p, base + i * int(sizeof p), sizeof p);
            std::snprintf(buf, sizeof buf, "%5d %6u %6d %6d %10.5f %10.5f %10.5f", i, unsigned(p.N), int(p.A),
                          int(p.B), double(p.V[0]), double(p.V[1]), double(p.V[2]));
        } else {
            TClbRawPoint p;
            std::memcpy(&p, base + i * int(sizeof p), sizeof p);
            std::snprintf(buf, sizeof buf, "%5d %6d %6d %10.5f %10.5f %10.5f", i, int(p.A), int(p.B),
                          double(p.V[0]), double(p.V[1]), double(p.V[2]));
        }
        lines << withLocalePoint(QString::fromLatin1(buf));
    }
    lines << QString();
    return lines;
}

QStringList StartReportLines(const TStartReport &r, const TKRYParamPayload &block)
{
    // Several thresholds are read by byte offset from the start of the block, so these offsets
    // must follow any change in the layout of TKRYParamPayload.
    const auto *b = reinterpret_cast<const quint8 *>(&block);
    float al[3];
    std::memcpy(al, block.AlAngles, sizeof al);
    qint32 cut;
    std::memcpy(&cut, b + 466, sizeof cut);
    quint16 inclination, success;
    std::memcpy(&inclination, b + 684, sizeof inclination);
    std::memcpy(&success, b + 708, sizeof success);
    QStringList lines;
    lines << QStringLiteral("Latitude               = ") + EmbFixed(double(r.Latitude), 2);
    lines << QStringLiteral("Longitude              = ") + EmbFixed(double(r.Longitude), 2);
    lines << QStringLiteral("Altitude               = ") + EmbFixed(double(r.Altitude), 2);
    lines << QStringLiteral("Date                   = ") + EmbShortDate(r.Date);
    lines << QStringLiteral("RHor                   = ") + EmbFixed(double(r.Wmm.H), 4);
    lines << QStringLiteral("RX                     = ") + EmbFixed(double(r.Wmm.X), 4);
    lines << QStringLiteral("RY                     = ") + EmbFixed(double(r.Wmm.Y), 4);
    lines << QStringLiteral("RZ                     = ") + EmbFixed(double(r.Wmm.Z), 4);
    lines << QStringLiteral("Mdec                   = ") + EmbFixed(double(r.Mdec), 2);
    lines << QStringLiteral("Alignment angles       = ") + fmt("%.2f   %.2f   %.2f", double(al[0]), double(al[1]), double(al[2]));
    lines << QStringLiteral("Cut threshold          = %1").arg(cut);
    // Stored in hundredths: 250 is shown as 2.5.
    lines << QStringLiteral("Inclination threshold  = ") + EmbFixed(inclination / 100.0, 1);
    lines << QStringLiteral("Success threshold      = %1").arg(success);
    // Stored in tenths: a byte of 25 is shown as 2.5.
    lines << QStringLiteral("H-filter time constant = ") + EmbFixed(b[920] / 10.0, 1);
    lines << QStringLiteral("Pitch/Roll threshold   = %1").arg(b[921]);
    lines << QStringLiteral("Zone azimuth min       = %1").arg(b[922]);
    lines << QStringLiteral("Zone pitch min         = %1").arg(b[923]);
    lines << QStringLiteral("Zone centre threshold  = %1").arg(b[924]);
    return lines;
}

QStringList ZoneHeaderLines(const TWmmInput &in, const TWmmResult &res, const TKRYParamPayload &block)
{
    float al[3];
    std::memcpy(al, block.AlAngles, sizeof al);
    QStringList lines;
    lines << QStringLiteral("Coordinates");
    // The date is appended outside fmt, which would turn the points of a date such as 31.12.2020
    // into decimal separators. Semicolons part the fields, so a decimal comma does not split a
    // number.
    lines << fmt("%.2f;%.2f;%.2f;", double(in.Latitude), double(in.Longitude), double(in.Altitude))
                 + EmbShortDate(EmbDateOfDays(double(in.Date)));
    lines << QString() << QStringLiteral("WMM");
    // The vertical component is written with its sign reversed, unlike RZ in the start report: 45
    // becomes -45.00.
    lines << fmt("%.2f;%.2f", double(res.H), double(-res.Z));
    lines << QString() << QStringLiteral("Magnetic declination");
    lines << fmt("%.2f", double(res.D));
    lines << QString() << QStringLiteral("AlAngles");
    lines << fmt("%.2f;%.2f;%.2f", double(al[0]), double(al[1]), double(al[2]));
    lines << QString() << QStringLiteral("Outputs");
    // These names must keep the order of the seven values that ZonePositionLine writes.
    lines << QStringLiteral("Heading;Pitch;Roll;MagX;MagY;MagZ;Success");
    return lines;
}

QString ZonePositionLine(const TClbPositionPayload &p, float mdec)
{
    float a[3], g[3];
    std::memcpy(a, p.Angles, sizeof a);
    std::memcpy(g, p.Mags, sizeof g);
    // The declination is added to the heading alone, so 90 with a declination of 8.5 is written as
    // 98.500; ClbPositionLines shows the device's heading unchanged.
    return fmt("%.3f;%.3f;%.3f;%.7f;%.7f;%.7f;%d", double(a[0] + mdec), double(a[1]), double(a[2]), double(g[0]),
               double(g[1]), double(g[2]), int(p.Success));
}

QStringList ZoneResultLines(const TClbStatePayload &s)
{
    float m[3][3], h[3];
    std::memcpy(m, s.Tm_c, sizeof m);
    std::memcpy(h, s.Hm0, sizeof h);
    QStringList lines;
    // The leading empty line parts the result from the position lines before it.
    lines << QString() << QStringLiteral("\u2116%1").arg(s.UsedPos) << QStringLiteral("Tm_c");
    for (int r = 0; r < 3; ++r)
        lines << fmt("%.7f;%.7f;%.7f", double(m[r][0]), double(m[r][1]), double(m[r][2]));
    lines << QString() << QStringLiteral("Hm0");
    lines << fmt("%.3f;%.3f;%.3f", double(h[0]), double(h[1]), double(h[2]));
    return lines;
}
