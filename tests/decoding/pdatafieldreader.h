#ifndef PDATAFIELDREADER_H
#define PDATAFIELDREADER_H

// Test helper: a field of a decoded record by its name, so that fixtures can list the fields
// they expect as (name, value) rows.

#include "decoding/p_data.h"
#include "pdatatestutil.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <cmath>

using FieldChecks = QList<QPair<QString, double>>;

// The field "name" or the element "name[i]" as a double; NaN for a name P_Data does not have.
inline double pDataFieldValue(const P_Data &d, const QString &fieldName)
{
    return pDataValue(d, fieldName);
}

// The first field that differs from its expected value (relative 1e-12, or 1e-12 near 0), as
// a sentence; empty when all match.
inline QString pDataFieldMismatch(const P_Data &d, const FieldChecks &checks)
{
    for (const auto &check : checks) {
        const double value = pDataFieldValue(d, check.first);
        const double tolerance = 1e-12 * qMax(1.0, std::fabs(check.second));
        if (!(std::fabs(value - check.second) <= tolerance))
            return QStringLiteral("%1 is %2, not %3").arg(check.first).arg(value, 0, 'g', 17).arg(check.second, 0, 'g', 17);
    }
    return QString();
}

#endif // PDATAFIELDREADER_H
