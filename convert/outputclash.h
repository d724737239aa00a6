#ifndef OUTPUTCLASH_H
#define OUTPUTCLASH_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// What one file of a conversion request reads and what it is to write, by the names the
// request gives them.
struct ConversionFiles
{
    QString source;     // the file chosen, named in a refusal
    QStringList reads;  // every file its conversion reads, the source among them
    QStringList writes; // every file it writes
};

// The first output of a request that lands on a file the request reads, or on a file that
// an earlier output of the request lands on. Names are taken by the file they end at: a link,
// a hard link, a linked or bind-mounted folder, a second mount, and an output named by a link
// to a file not there yet (a save file writes through it) all count as the file behind them.
struct OutputClash
{
    QString source;      // the file whose output clashes
    QString output;      // that output, as planned
    QString other;       // the input it would replace, or the earlier output it meets
    QString otherSource; // the file that reads or writes `other`
    QString file;        // the one file both names end at, as `other` resolves
    bool replacesInput = false;

    bool isClash() const { return !output.isEmpty(); }
    // The refusal: what would happen, then which names end at one file.
    QString reason() const;
};

// Checked before anything of the request is opened for writing; every file of the request
// is looked at, so that a clash further down the list is known before the first output.
OutputClash findOutputClash(const QList<ConversionFiles> &request);

#endif // OUTPUTCLASH_H
