// The one-file conversions: the request checked for outputs that land on its inputs or on one
// another, then each file read into a fresh parameter record (or as the recorder's bytes) and
// written beside itself, whole or not at all.
#include "convert/fileconversions.h"

#include "convert/outputclash.h"
#include "convert/recorderfiles.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "params/paramfields.h"
#include "support/plainfile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace {

QString trConverter(const char *text)
{
    return QCoreApplication::translate("PConverter", text);
}

// "{folder}/{complete base name}{suffix}": beside the source.
QString besideSource(const QString &fileName, const char *suffix)
{
    const QFileInfo fi(fileName);
    return QStringLiteral("%1/%2").arg(fi.absolutePath(), fi.completeBaseName()) + QLatin1String(suffix);
}

// A parameter file of the device block alone names no program type, and the reports' layouts
// follow the type: without one the report would be written empty. The program's own type
// stands in for it.
bool loadParameterFile(PParam &param, const QString &fileName, quint8 programType, QString *why)
{
    if (!param.load(fileName)) {
        const QString refusal = plainFileRefusal(fileName);
        *why = refusal.isEmpty()
                   ? trConverter("%1 cannot be read as a parameter file (of 3072 or 2048 bytes).").arg(fileName)
                   : refusal;
        return false;
    }
    if (param.programType() == ptNone)
        param.setU8(ParamOffset::programType, programType);
    return true;
}

bool convertOne(FileConversion conversion, const QString &fileName, quint8 programType, QString *why)
{
    const QString output = fileConversionOutput(conversion, fileName);
    PParam param;
    switch (conversion) {
    case FileConversion::AmdToPrm: {
        if (!param.loadTestReport(fileName, why))
            return false;
        QString reason;
        if (param.save(output, &reason))
            return true;
        *why = trConverter("Cannot write %1: %2").arg(output, reason);
        return false;
    }
    case FileConversion::PrmToAmd:
        return loadParameterFile(param, fileName, programType, why) && param.saveTestReport(output, why);
    case FileConversion::PrmToHdr:
        return loadParameterFile(param, fileName, programType, why) && param.saveAddressDump(output, why);
    case FileConversion::RecorderCalibration:
        return convertRecorderCdxToTxt(fileName, why);
    case FileConversion::RecorderParameters:
        return convertRecorderCpxToTxt(fileName, why);
    }
    return false;
}

} // namespace

QString fileConversionOutput(FileConversion conversion, const QString &fileName)
{
    switch (conversion) {
    case FileConversion::AmdToPrm:
        return besideSource(fileName, ".prm");
    case FileConversion::PrmToAmd:
        return besideSource(fileName, ".amd");
    case FileConversion::PrmToHdr:
        return besideSource(fileName, ".hdr");
    case FileConversion::RecorderCalibration:
    case FileConversion::RecorderParameters:
        return recorderTextFileName(fileName);
    }
    return QString();
}

QStringList convertFilesBeside(FileConversion conversion, const QStringList &files, quint8 programType)
{
    // Nothing is written while one output would land on a file the request reads or writes.
    QList<ConversionFiles> request;
    for (const QString &file : files)
        request << ConversionFiles{file, {file}, {fileConversionOutput(conversion, file)}};
    const OutputClash clash = findOutputClash(request);
    if (clash.isClash())
        return {clash.reason()};

    QStringList failed;
    for (const QString &file : files) {
        QString why;
        if (!convertOne(conversion, file, programType, &why))
            failed << (why.isEmpty() ? file : why);
    }
    return failed;
}
