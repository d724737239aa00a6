#pragma once

#include <QDate>
#include <QString>

// The date at which the geomagnetic model's field is taken for a device block's model date
// (`Mdec_date`): the magnetic calibration and the Embedded module's window both take it here.
//
// Far from its epoch the model's secular terms run away: a block without a date (0, as a fresh
// block has) would be given the field of some 2,000 years ago, several times the Earth's. So a
// block date the model's years do not cover gives way to the run's date, and a run's date past
// them to the nearest day they cover; the note says which date was taken and why.

// A coefficient set holds for five years from its epoch.
constexpr double kWmmModelYears = 5.0;

struct WmmModelDate
{
    QDate date;     // the date the field is taken at
    QString reason; // empty when it is the block's own date; else why the block's was not taken

    enum class Use { Now, Done };
    // "<reason>: the field of <date> is used." (Now: a window about to use it) or "... was used."
    // (Done: a result that used it); empty when the block's own date is taken.
    QString note(Use use) const;
};

// Whether the model of that epoch covers the date.
bool wmmCoversDate(const QDate &date, double epoch);

// blockYear: the block's `Mdec_date` as stored; blockDate: it as a calendar date by the caller's
// conversion (invalid when it gives none); runDate: the date of the run (today, for a window).
WmmModelDate wmmModelDate(float blockYear, const QDate &blockDate, const QDate &runDate, double epoch);
