#ifndef EMBRESPONSE_H
#define EMBRESPONSE_H

#include "plugins/embedded/embclbtypes.h"
#include "plugins/embedded/wmm2020.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The texts of the calibration: the response panel's lines for the device's state, position
// and raw points and for the start of a run, and the lines of the Zone 3D record. Numbers
// carry the decimal separator of the operator's locale (QLocale()).

// printf's "%*.*f" with the locale's decimal separator. Unlike the program's fixedText, an
// exact tie rounds to the even digit (1.25 to one decimal is 1.2), as the module's texts
// always have.
QString EmbFixed(double value, int decimals, int width = 0);
// The calendar date of a day number counted from 30 December 1899, and back.
QDate EmbDateOfDays(double days);
double EmbDaysOfDate(const QDate &date);
// The date in the locale's short format.
QString EmbShortDate(const QDate &date);

// Each list ends with the empty line that follows the record in the response.
QStringList ClbStateLines(const TClbStatePayload &state, bool usedPts);
// The device's verdict on a result it computed, in words: whether a calibration may be
// accepted and why not. The device's Success byte 0 or 255 says it failed; a matrix or offset
// that is not a number, or a matrix that cannot be inverted, is no calibration whatever the
// byte says.
struct TClbStateVerdict {
    bool Acceptable = false;
    QString Text;
};
TClbStateVerdict ClbStateVerdict(const TClbStatePayload &state);

QStringList ClbPositionLines(const TClbPositionPayload &position, bool is2D2T);
QStringList ClbRawDataLines(const QByteArray &raw, bool vg3d);

// The place, model and block values reported when a run starts.
struct TStartReport {
    float Latitude = 0;
    float Longitude = 0;
    float Altitude = 0;
    QDate Date;
    TWmmResult Wmm{};
    float Mdec = 0; // the declination in use
};
QStringList StartReportLines(const TStartReport &report, const TKRYParamPayload &block);

// The Zone 3D record: header, one line a position completed normally, the result.
QStringList ZoneHeaderLines(const TWmmInput &input, const TWmmResult &result, const TKRYParamPayload &block);
QString ZonePositionLine(const TClbPositionPayload &position, float mdec);
QStringList ZoneResultLines(const TClbStatePayload &state);

#endif
