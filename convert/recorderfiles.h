#ifndef RECORDERFILES_H
#define RECORDERFILES_H

#include <QtCore/QString>

// Files of the device's internal recorder turned into text beside them, as "{folder}/{base}-
// {suffix}.txt": a calibration file (".cd1" and the like, exactly 352008 bytes) becomes 22000
// lines of codes and field values; a parameters file (".cp1" and the like, 38 or 60 bytes)
// becomes its named values. A file of any other size is refused. The text appears whole or
// not at all: a refused file writes nothing and leaves an earlier text as it was. On false
// *error, when given, names the file and says why.
bool convertRecorderCdxToTxt(const QString &fileName, QString *error = nullptr);
bool convertRecorderCpxToTxt(const QString &fileName, QString *error = nullptr);

// The text of each, for the tests and for callers that hold the bytes; empty for a refused size.
QString recorderCalibrationText(const QByteArray &bytes);
QString recorderParametersText(const QByteArray &bytes);

// "{folder}/{base}-{suffix}.txt" of an input.
QString recorderTextFileName(const QString &fileName);

#endif // RECORDERFILES_H
