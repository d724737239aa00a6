#ifndef FILECONVERSIONS_H
#define FILECONVERSIONS_H

#include <QtCore/QString>
#include <QtCore/QStringList>

// The conversions of parameter files, test reports and the recorder's files: each file of a
// request is converted in the calling thread into one file beside it.
enum class FileConversion {
    AmdToPrm,            // a test report read back into "{base}.prm"
    PrmToAmd,            // a parameter file's test report "{base}.amd"
    PrmToHdr,            // a parameter file's address dump "{base}.hdr"
    RecorderCalibration, // "{base}-{suffix}.txt", see recorderfiles.h
    RecorderParameters,  // "{base}-{suffix}.txt"
};

// The file a conversion writes for an input.
QString fileConversionOutput(FileConversion conversion, const QString &fileName);

// Converts every file of a request, one after the other; a failed file does not keep the later
// ones from being converted. A request one of whose outputs would land on a file it reads, or
// on a file another of its outputs lands on, is refused whole before anything is written.
// programType stands in for the type of a parameter file that names none. Returns one
// sentence a failed file, naming it and saying why (or the one refusal); empty when every
// file was converted.
QStringList convertFilesBeside(FileConversion conversion, const QStringList &files, quint8 programType);

#endif // FILECONVERSIONS_H
