// Writes the program's two model files, configs/base.mgl and configs/model.mgl, into a folder:
//   mglwrite <folder>
// The shapes are built in code, so the files can be made again whenever the format or the
// shapes change.

#include "panels/mglfile.h"
#include "panels/mglshapes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Usage: mglwrite <folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        err << "No folder " << args.at(1) << "\n";
        return 1;
    }
    MglFile base = MglShapes::plate();
    MglFile model = MglShapes::arrow();
    if (!base.save(folder.filePath(QStringLiteral("base.mgl")))) {
        err << base.errorString() << "\n";
        return 1;
    }
    if (!model.save(folder.filePath(QStringLiteral("model.mgl")))) {
        err << model.errorString() << "\n";
        return 1;
    }
    return 0;
}
