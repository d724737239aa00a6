#ifndef TACCURACYRESULTSFILE_H
#define TACCURACYRESULTSFILE_H

#include <QString>
#include <QStringList>

class TAccuracyStore;

// The accuracy results file: one text line of 26 fixed-width fields per device and run, in the
// operator's locale, lines ended by CR LF, appended as runs finish; a reload reads them back.
class TAccuracyResultsFile
{
public:
    // One record: the device and indexes, the checking point's angles of the three types, and
    // the quantities 0-5, 9-14 and 18-23 of the result store, in file order.
    struct TRecord {
        QString Name;
        int Point = 0, Temper = 0, Device = 0;
        qint32 ValueCanter = 10101;
        float Angles[3] = {};
        float Values[18] = {};
    };
    static const int kQuantityOfValue[18];

    // The record of (p, t, d) as the store holds it now, with the reference angles its results
    // were measured against.
    static TRecord FromStore(const TAccuracyStore &store, const QString &name, int p, int t, int d);
    // Writes the record's quantities, reference angles and tilter setting into the store, marks
    // the point done and adds it to the position list. The point keeps its own angles; one not
    // in use takes the record's and comes into use.
    static void ToStore(const TRecord &record, TAccuracyStore &store);

    // The line of a record. Blanks in the name would split it into two fields when the line is
    // read back, so they become "_"; an empty name is written "NoName". A value that fills its
    // field gets a blank before it, so the line always reads back.
    static QString FormatRecord(const TRecord &record);
    // Reads a line back; false with a sentence naming the line (lineNumber, from 1) when a field
    // is missing or not a number, or an index lies outside 0-15, 0-3, 0-15.
    static bool ParseRecord(const QString &line, int lineNumber, TRecord &record, QString &error);

    // Appends whole lines; on a failed write the file is cut back to what it held before.
    static bool AppendLines(const QString &path, const QStringList &lines, QString &error);
    // The lines of a file, without their ends; false with a sentence when it cannot be read, is
    // no plain file or is larger than any results file.
    static bool ReadLines(const QString &path, QStringList &lines, QString &error);
};

#endif
