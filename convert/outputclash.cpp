/*
 * Finds the first output in a conversion request that would land on a file the request reads or an
 * earlier output claims, and words the refusal. findOutputClash() collects the inputs of the whole
 * request, then claims outputs one by one under the same kind of key. Its result carries the names
 * involved, from which reason() picks one of four sentences; an empty result means no clash.
 */
#include "convert/outputclash.h"

#include "support/plainfile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace {

QString trConverter(const char *text)
{
    return QCoreApplication::translate("PConverter", text);
}

struct Named
{
    QString name;
    QString source;
};

// Compares spelling after making both paths absolute and clean, without resolving links:
// "/a/./x.txt" equals "/a/x.txt", but a link and its target differ.
bool sameName(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

QString OutputClash::reason() const
{
    if (!isClash())
        return QString();
    if (replacesInput && sameName(output, other))
        return trConverter("%1: its output %2 would replace an input file: %2 is read by this request.")
            .arg(source, output);
    if (replacesInput)
        return trConverter("%1: its output %2 would replace an input file: %2 and the input %3 are both %4.")
            .arg(source, output, other, file);
    if (sameName(output, other))
        return trConverter("%1: its output %2 is written by another file of this request: %3 writes it too.")
            .arg(source, output, otherSource);
    return trConverter("%1: its output %2 is written by another file of this request: %2 and the output %3 of %4 "
                       "are both %5.")
        .arg(source, output, other, otherSource, file);
}

OutputClash findOutputClash(const QList<ConversionFiles> &request)
{
    QHash<QString, Named> inputs;
    for (const ConversionFiles &f : request) {
        for (const QString &read : f.reads) {
            const QString key = sameFileKey(read);
            // The first file to read an input is the one kept as its source.
            if (!inputs.contains(key))
                inputs.insert(key, Named{read, f.source});
        }
    }

    QHash<QString, Named> claimed;
    for (const ConversionFiles &f : request) {
        for (const QString &out : f.writes) {
            // A file's own inputs count too, as does an earlier output of the same file.
            const QString key = sameFileKey(out);
            const auto input = inputs.constFind(key);
            const auto earlier = claimed.constFind(key);
            if (input == inputs.constEnd() && earlier == claimed.constEnd()) {
                claimed.insert(key, Named{out, f.source});
                continue;
            }
            // A match with an input takes precedence over one with an earlier output.
            const bool replacesInput = input != inputs.constEnd();
            const Named &other = replacesInput ? *input : *earlier;
            OutputClash clash;
            clash.source = f.source;
            clash.output = out;
            clash.other = other.name;
            clash.otherSource = other.source;
            clash.file = resolvedFileName(other.name);
            clash.replacesInput = replacesInput;
            return clash;
        }
    }
    return OutputClash();
}
