/*
 * Chooses the day whose geomagnetic field is used: the block's date, else the run's, else the
 * nearer end of the model's span. Coverage and clamping share one decimal-year conversion, so they
 * agree at the edges. The reason filled in on any fallback is what later makes the note non-empty.
 */
#include "protocol/wmmmodeldate.h"

#include "protocol/wmmsynthesis.h"
#include "support/numeric.h"

#include <QCoreApplication>

#include <cmath>

namespace {

const char *const kContext = "WmmModelDate";

double decimalYearOf(const QDate &date)
{
    return wmmDecimalYear(date.year(), date.month(), date.day());
}

} // namespace

bool wmmCoversDate(const QDate &date, double epoch)
{
    if (!date.isValid())
        return false;
    const double y = decimalYearOf(date);
    // Half-open: with epoch 2020.0, 31 December 2024 gives about 2024.999 and passes, 1 January
    // 2025 gives 2025.0 and fails.
    return y >= epoch && y < epoch + kWmmModelYears;
}

WmmModelDate wmmModelDate(float blockYear, const QDate &blockDate, const QDate &runDate, double epoch)
{
    WmmModelDate d;
    d.date = blockDate;
    if (wmmCoversDate(blockDate, epoch))
        return d;
    d.date = runDate;
    if (!wmmCoversDate(d.date, epoch)) {
        const QDate first = dateFromDecimalYear(float(epoch));
        // The end is excluded, hence the day taken off. An invalid run date reads as year 0, so it
        // takes the first day.
        d.date = decimalYearOf(d.date) < epoch ? first : first.addYears(int(kWmmModelYears)).addDays(-1);
    }
    // A value that is no number names no date either; "nan lies outside" would tell nothing.
    d.reason = blockYear == 0.0f || !std::isfinite(blockYear)
                   ? QCoreApplication::translate(kContext, "the device block names no model date")
                   : QCoreApplication::translate(kContext, "the device block's model date %1 lies outside the "
                                                           "geomagnetic model's years %2 to %3")
                         .arg(double(blockYear), 0, 'f', 2)
                         .arg(epoch, 0, 'f', 0)
                         .arg(epoch + kWmmModelYears, 0, 'f', 0);
    return d;
}

QString WmmModelDate::note(Use use) const
{
    if (reason.isEmpty())
        return QString();
    const QString when = date.toString(Qt::ISODate);
    // Both arguments go in at once, so a percent sign inside the reason is never taken for a
    // placeholder.
    return use == Use::Now ? QCoreApplication::translate(kContext, "%1: the field of %2 is used.").arg(reason, when)
                           : QCoreApplication::translate(kContext, "%1: the field of %2 was used.").arg(reason, when);
}
