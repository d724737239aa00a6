// 3D model files (".mgl"): whatever the file holds, the reader stays inside its bound and the
// drawing inside its lists; a model it takes, written and read back, gives the same bytes.
// The whole input is the file.

#include "fuzz/fuzzsupport.h"

#include "panels/mglfile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::inputFile(data, size, QStringLiteral("fuzz.mgl"));
    MglFile model;
    if (!model.load(path)) {
        fuzz::check(model.materials.isEmpty() && model.triangles.isEmpty() && model.scale == 100,
                    "a refused file leaves the model empty");
        return 0;
    }
    (void)model.batches();
    (void)model.triangleCountDrawn();
    QByteArray once = model.toBytes();
    QBuffer buffer(&once);
    buffer.open(QIODevice::ReadOnly);
    MglFile back;
    fuzz::check(back.read(&buffer), "a written model reads back");
    fuzz::check(back.toBytes() == once, "written, read and written again, a model gives the same bytes");
    return 0;
}
