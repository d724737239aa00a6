#ifndef FORMCONFORMANCE_H
#define FORMCONFORMANCE_H

// What the sensors and correction options forms must hold, written from their descriptions
// and not from the .ui files: each row one widget or layout, or one spin-box family.

#include <QList>
#include <QString>
#include <QStringList>

namespace formconformance {

// A family row names its members with a placeholder: %M a 3 x 3 matrix (00 .. 22, row by row),
// %V a vector (0, 1, 2), %C two rows of three (00 .. 12).
struct Row
{
    const char *name;
    const char *cls;
    int decimals = -1; // spin boxes only; -1: not a spin box
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    const char *text = nullptr; // label, button or check-box text, group title; null: not checked
};

QStringList expand(const QString &name);
const QList<Row> &sensorsRows();
const QList<Row> &correctionRows();

} // namespace formconformance

#endif
