// The ".mgl" model file read field by field, what is drawn of a file that does not hold
// together, and the matrices of a frame of the 3D view, all without OpenGL.

#include "panels/mglfile.h"
#include "panels/mglshapes.h"
#include "panels/modelframe.h"
#include "tests/common/oddfiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A small model written with a stream of its own: one triangle set of two materials.
struct Sample
{
    // The buffer in sampleFile() writes straight into this array, so its position is also the
    // offset in the finished file.
    QByteArray bytes;
    // Offsets where each section starts, for cutting the file inside it.
    QList<QPair<QString, int>> sections;
};

using Edit = std::function<void(QDataStream &, const QString &section)>;

// Writes the format by hand instead of through MglFile::toBytes(), so that a mistake shared by
// reader and writer cannot hide. The result is 296 bytes: 26 up to the end of the axes, 118 for
// the materials, 56 for the triangles, 50 for the vertices, 14 for the normals, 10 each for
// texture coordinates and groups, 12 for the translation.
Sample sampleFile(const Edit &edit = {})
{
    Sample s;
    QBuffer buffer(&s.bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // Both settings must come before the first value. QDataStream starts out big-endian and writes
    // floats as eight-byte doubles, and the file has little-endian numbers of four bytes.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Called before the first byte of a section is written, so an offset plus one falls inside
    // that section.
    const auto mark = [&](const char *name) { s.sections.append({QString::fromLatin1(name), int(buffer.pos())}); };
    mark("scale");
    out << qint16(250);
    mark("angles");
    out << qint16(10) << qint16(-20) << qint16(30);
    mark("axes");
    // High bytes set on purpose: only the low byte counts, as a signed number.
    out << qint16(0x0100) << qint16(0x0200) << qint16(0x0001);
    // The low byte of 0x03FF is 0xFF, which is -1 as a signed number. The axis reads as -1, 0, 0.
    out << qint16(0x03FF) << qint16(0) << qint16(0);
    out << qint16(0) << qint16(1) << qint16(0);
    mark("materials");
    out << quint16(2);
    for (int m = 0; m < 2; ++m) {
        // Gives each colour component a number of its own: material 1 runs from 1.01 to 1.12, so
        // two swapped components or a shift by one show up in readsEveryField().
        for (int i = 0; i < 12; ++i)
            out << float(m + (i + 1) / 100.0);
        // Shininess 64 and 65 serve as the names of the two materials when the tests look at
        // batches. The two different bytes at the end show whether the spare bytes keep their
        // order.
        out << float(0.5 + m) << float(64 + m) << quint8(0xAB) << quint8(0xCD);
    }
    mark("triangles");
    out << quint16(3);
    // Nine numbers per triangle: three vertex, three normal and three texture indices. The last
    // two are all 0 because the sample has one normal and one texture coordinate.
    const qint16 tris[3][9] = {{0, 1, 2, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 0, 0, 0}, {0, 2, 3, 0, 0, 0, 0, 0, 0}};
    for (const auto &t : tris)
        for (qint16 v : t)
            out << v;
    if (edit)
        edit(out, QStringLiteral("after triangles"));
    mark("vertices");
    out << quint16(4);
    // Only the last vertex has a z other than 0, so 0.5 identifies it among the corners of a
    // batch.
    const float verts[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    for (const auto &v : verts)
        out << v[0] << v[1] << v[2];
    mark("normals");
    out << quint16(1) << 0.0f << 0.0f << 1.0f;
    mark("texture coordinates");
    out << quint16(1) << 0.25f << 0.75f;
    mark("groups");
    // The count of groups, then pairs of material index and triangle count: one triangle with
    // material 1, two with material 0. Taking the materials in file order instead of by index
    // would be noticed.
    out << quint16(2) << qint16(1) << qint16(1) << qint16(0) << qint16(2);
    mark("translation");
    out << 0.5f << -0.25f << 2.0f;
    return s;
}

// The file of the sample with its triangles replaced.
QByteArray withTriangles(const QList<std::array<qint16, 9>> &triangles, const QList<QPair<qint16, qint16>> &groups)
{
    // Starts from the sample read back in, so the vertices, normals, texture coordinates and
    // materials stay valid and only the triangles and groups change.
    MglFile f;
    QBuffer in;
    QByteArray bytes = sampleFile().bytes;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    // An empty array is itself refused by the reader, so a failure here also fails the QVERIFY in
    // triangles().
    if (!f.read(&in))
        return {};
    f.triangles.clear();
    for (const auto &t : triangles) {
        MglTriangle tri;
        for (int k = 0; k < 3; ++k) {
            // The same order as in the file: t[0] to t[2] are vertices, t[3] to t[5] normals, t[6]
            // to t[8] texture coordinates.
            tri.vertex[k] = t[k];
            tri.normal[k] = t[3 + k];
            tri.texture[k] = t[6 + k];
        }
        f.triangles.append(tri);
    }
    f.groups.clear();
    for (const auto &g : groups)
        f.groups.append(MglGroup{g.first, g.second});
    return f.toBytes();
}

// Hands on the reader's verdict and leaves the contents and the error text in f for the caller to
// examine.
bool readBytes(MglFile &f, const QByteArray &bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return f.read(&in);
}

// The state a refused file must leave: scale 100, no turn, the axes x, y and z, and nothing to
// draw. A failed QCOMPARE returns from this helper only; the test is marked as failed but the
// caller runs on.
void verifyEmptyDefaults(const MglFile &f)
{
    QCOMPARE(f.scale, qint16(100));
    QCOMPARE(f.angles, (std::array<qint16, 3>{0, 0, 0}));
    QCOMPARE(f.axes[0], (std::array<qint8, 3>{1, 0, 0}));
    QCOMPARE(f.axes[1], (std::array<qint8, 3>{0, 1, 0}));
    QCOMPARE(f.axes[2], (std::array<qint8, 3>{0, 0, 1}));
    QCOMPARE(f.translation.x, 0.0f);
    QCOMPARE(f.translation.y, 0.0f);
    QCOMPARE(f.translation.z, 0.0f);
    QVERIFY(f.batches().isEmpty());
}

// Compares with an absolute tolerance of 0.00001 per coordinate, since sines and cosines do not
// give exact zeros. A NaN makes every comparison false and so counts as not near.
bool near(const std::array<float, 3> &v, float x, float y, float z)
{
    return std::abs(v[0] - x) < 1e-5f && std::abs(v[1] - y) < 1e-5f && std::abs(v[2] - z) < 1e-5f;
}

P_Data record(double h, double p, double r, quint8 mask)
{
    P_Data d;
    // Clears the whole record, so that just the four fields set below can influence the result.
    std::memset(&d, 0, sizeof d);
    d.heading = h;
    d.pitch = p;
    d.roll = r;
    d.slowSlotMask = mask;
    return d;
}

} // namespace

// The reading tests work on byte arrays or temporary files, the frame tests on matrices and plain
// values. Each test makes its own MglFile, so none depends on another having run.
class TstMglModel : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryField();
    void cutShort_data();
    void cutShort();
    void missingFile();
    void namedFiles_data();
    void namedFiles();
    void readsInPieces();
    void triangles_data();
    void triangles();
    void shippedModels();
    void viewport_data();
    void viewport();
    void turnsAboutTheFileAxes_data();
    void turnsAboutTheFileAxes();
    void cameraSeesTheUnitSquare();
    void attitude_data();
    void attitude();
};

void TstMglModel::readsEveryField()
{
    MglFile f;
    QVERIFY(readBytes(f, sampleFile().bytes));
    QCOMPARE(f.scale, qint16(250));
    QCOMPARE(f.angles, (std::array<qint16, 3>{10, -20, 30}));
    // Written as 0x0100, 0x0200 and 0x0001: a reader that used the full 16 bits would see 256 and
    // 512 in the first two places.
    QCOMPARE(f.axes[0], (std::array<qint8, 3>{0, 0, 1}));
    QCOMPARE(f.axes[1], (std::array<qint8, 3>{-1, 0, 0}));
    QCOMPARE(f.axes[2], (std::array<qint8, 3>{0, 1, 0}));
    QCOMPARE(f.materials.size(), 2);
    const MglMaterial &m1 = f.materials.at(1);
    // Material m holds m + n/100 for the n-th of its twelve numbers: ambient 1 to 3, diffuse 4 to
    // 6, specular 7 to 9, emission 10 to 12. So the second diffuse value of material 1 is 1.05.
    QCOMPARE(m1.ambient[0], 1.01f);
    QCOMPARE(m1.diffuse[1], 1.05f);
    QCOMPARE(m1.specular[2], 1.09f);
    QCOMPARE(m1.emission[2], 1.12f);
    QCOMPARE(m1.alpha, 1.5f);
    QCOMPARE(m1.shininess, 65.0f);
    QCOMPARE(m1.spare[0], quint8(0xAB));
    QCOMPARE(f.triangles.size(), 3);
    QCOMPARE(f.triangles.at(1).vertex, (std::array<qint16, 3>{1, 2, 3}));
    QCOMPARE(f.vertices.size(), 4);
    QCOMPARE(f.vertices.at(3).z, 0.5f);
    QCOMPARE(f.normals.size(), 1);
    QCOMPARE(f.normals.at(0).z, 1.0f);
    QCOMPARE(f.textureCoordinates.size(), 1);
    QCOMPARE(f.textureCoordinates.at(0).t, 0.75f);
    QCOMPARE(f.groups.size(), 2);
    QCOMPARE(f.groups.at(1).count, qint16(2));
    QCOMPARE(f.translation.x, 0.5f);
    QCOMPARE(f.translation.y, -0.25f);
    QCOMPARE(f.translation.z, 2.0f);

    // Group 0 draws the first triangle with material 1, group 1 the other two with material 0.
    const QList<MglBatch> b = f.batches();
    QCOMPARE(b.size(), 2);
    // Shininess 65 belongs to material 1, which the first group names.
    QCOMPARE(b.at(0).material.shininess, 65.0f);
    QCOMPARE(b.at(0).corners.size(), 3);
    QCOMPARE(b.at(1).material.shininess, 64.0f);
    QCOMPARE(b.at(1).corners.size(), 6);
    // Corner 2 is the third corner of triangle 1, 2, 3 and therefore vertex 3, the one with z 0.5.
    QCOMPARE(b.at(1).corners.at(2).vertex.z, 0.5f);
    QCOMPARE(b.at(1).corners.at(2).texture.s, 0.25f);

    // The writer gives back the same bytes, but for the axes' unused high bytes.
    const int axesEnd = 2 + 3 * 2 + 9 * 2;
    // Skips the first 2 + 6 + 18 = 26 bytes, because the writer need not repeat 0x0100 where the
    // reader kept a 0.
    QCOMPARE(f.toBytes().mid(axesEnd), sampleFile().bytes.mid(axesEnd));
    // The comparison above does not cover the start of the file; equal sizes show that it takes up
    // the same number of bytes.
    QCOMPARE(f.toBytes().size(), sampleFile().bytes.size());
}

void TstMglModel::cutShort_data()
{
    QTest::addColumn<int>("length");
    // The angles start at offset 2, for example, so their row keeps 3 bytes: the whole scale and
    // half of the first angle.
    const Sample s = sampleFile();
    // A cut inside each section, one byte past its start, and a cut at the last byte.
    for (const auto &section : s.sections)
        QTest::newRow(qPrintable(section.first)) << section.second + 1;
    QTest::newRow("empty") << 0;
    // Keeps 295 of 296 bytes. Everything but the last float is complete, and the file must be
    // refused all the same.
    QTest::newRow("last byte missing") << int(s.bytes.size()) - 1;
}

void TstMglModel::cutShort()
{
    QFETCH(int, length);
    MglFile f;
    QVERIFY(!readBytes(f, sampleFile().bytes.left(length)));
    QVERIFY(!f.errorString().isEmpty());
    // What was read before the cut must not remain: in most rows the scale of 250 has already been
    // read, and 100 is expected.
    verifyEmptyDefaults(f);
}

void TstMglModel::missingFile()
{
    QTemporaryDir dir;
    MglFile f;
    // The temporary directory is new and empty, so the name cannot exist in it.
    QVERIFY(!f.load(dir.filePath(QStringLiteral("none.mgl"))));
    QVERIFY(f.errorString().contains(QStringLiteral("none.mgl")));
    verifyEmptyDefaults(f);
}

void TstMglModel::namedFiles_data()
{
    // The shared helper supplies the columns as well as the rows; namedFiles() fetches them by the
    // names "kind" and "taken", which have to match.
    oddfiles::addRows();
}

// Whatever the operator puts in place of a model file: refused at once with its reason, the
// model left empty; a link to a model is the model.
void TstMglModel::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.mgl"));
    QVERIFY(oddfiles::make(oddfiles::Kind(kind), path, sampleFile().bytes));
    MglFile f;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(f.load(path), taken);
    // Opening a pipe for reading normally waits until someone writes to it, so the kind of file
    // has to be found out before it is opened. The same limit catches reading through a huge
    // sparse file.
    QVERIFY(clock.elapsed() < 1000);
    if (taken) {
        QCOMPARE(f.scale, qint16(250));
        QCOMPARE(f.toBytes().size(), sampleFile().bytes.size());
        // The checks below are for refused files only.
        return;
    }
    verifyEmptyDefaults(f);
    QVERIFY(f.errorString().contains(path));
    // The path must be in the message for every refused kind; the full wording is fixed for two of
    // them. 16777216 bytes are 16 times 1024 times 1024.
    switch (oddfiles::Kind(kind)) {
    case oddfiles::Kind::Sparse:
        QCOMPARE(f.errorString(), path + QStringLiteral(" is larger than 16777216 bytes."));
        break;
    case oddfiles::Kind::Fifo:
        QCOMPARE(f.errorString(), path + QStringLiteral(" is not a plain file (a pipe, a socket or a device)."));
        break;
    default:
        break;
    }
}

// A device that tells the largest piece it was asked for.
class AskingDevice : public QIODevice
{
public:
    explicit AskingDevice(const QByteArray &bytes) : m_bytes(bytes) {}
    qint64 largestAsk = 0;

protected:
    // Delivers what is left, up to maxSize, and moves on by that amount. At the end n is 0 and
    // nothing is copied.
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Notes the size asked for, before it is reduced to what is left; the small number
        // delivered would hide a huge request.
        largestAsk = qMax(largestAsk, maxSize);
        const qint64 n = qMin<qint64>(maxSize, m_bytes.size() - m_pos);
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    // A sequential device has no known length or seekable position, so the reader cannot size its
    // requests by the file. It is also why the device counts its own m_pos.
    bool isSequential() const override { return true; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// Qt sizes its buffer by the request: a small model must not cost the largest one's memory.
void TstMglModel::readsInPieces()
{
    AskingDevice device(sampleFile().bytes);
    // Unbuffered makes QIODevice pass the reader's requests on. Otherwise readData() would be
    // asked for blocks of Qt's own buffer size.
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    MglFile f;
    QVERIFY2(f.read(&device), qPrintable(f.errorString()));
    QCOMPARE(f.scale, qint16(250));
    // 64 KiB, against the 16 MiB a model file may have.
    QVERIFY(device.largestAsk <= 64 * 1024);
}

using Triangles = QList<std::array<qint16, 9>>;
using Groups = QList<QPair<qint16, qint16>>;
// QTest::addColumn() and QFETCH need the types registered. The aliases are needed because a macro
// would split the template arguments at their commas.
Q_DECLARE_METATYPE(Triangles)
Q_DECLARE_METATYPE(Groups)

void TstMglModel::triangles_data()
{
    // The sample has 4 vertices, 1 normal, 1 texture coordinate and materials of shininess 64
    // and 65; OpenGL's default material has shininess 0.
    QTest::addColumn<Triangles>("tris");
    // Each group is a pair of material index and number of triangles.
    QTest::addColumn<Groups>("groups");
    // The length of this list is also the expected number of batches.
    QTest::addColumn<QList<int>>("drawn");      // triangles drawn per batch
    QTest::addColumn<QList<float>>("shininess"); // material per batch
    const std::array<qint16, 9> good{0, 1, 2, 0, 0, 0, 0, 0, 0};
    // With four vertices the last valid index is 3, so 4 is the first one outside. Just that
    // triangle is dropped, and its neighbours on both sides are drawn.
    QTest::newRow("vertex index past the list")
        << Triangles{good, {0, 1, 4, 0, 0, 0, 0, 0, 0}, good} << Groups{{0, 3}} << QList<int>{2} << QList<float>{64};
    QTest::newRow("negative vertex index")
        << Triangles{{-1, 1, 2, 0, 0, 0, 0, 0, 0}, good} << Groups{{0, 2}} << QList<int>{1} << QList<float>{64};
    QTest::newRow("normal index past the list")
        << Triangles{good, {0, 1, 2, 0, 1, 0, 0, 0, 0}} << Groups{{1, 2}} << QList<int>{1} << QList<float>{65};
    QTest::newRow("texture index past the list")
        << Triangles{{0, 1, 2, 0, 0, 0, 0, 0, 32767}, good} << Groups{{1, 2}} << QList<int>{1} << QList<float>{65};
    // Both 2, one past the end, and -1 give a batch with the default material; the triangles are
    // drawn and not dropped.
    QTest::newRow("material index past the materials")
        << Triangles{good, good} << Groups{{2, 1}, {-1, 1}} << QList<int>{1, 1} << QList<float>{0, 0};
    // The groups cover two triangles out of three. The third joins the batch of the last group,
    // which makes 1 and 2.
    QTest::newRow("triangles past the groups keep the last material")
        << Triangles{good, good, good} << Groups{{0, 1}, {1, 1}} << QList<int>{1, 2} << QList<float>{64, 65};
    QTest::newRow("no groups at all") << Triangles{good, good} << Groups{} << QList<int>{2} << QList<float>{0};
    // Such groups give no batch and use up no triangles, so both triangles are left for the third
    // group.
    QTest::newRow("empty and negative groups are passed over")
        << Triangles{good, good} << Groups{{0, 0}, {0, -5}, {1, 2}} << QList<int>{2} << QList<float>{65};
    // The first batch exists with no triangles in it. If the dropped triangle did not count, the
    // good one would slip into the first group and get shininess 64 instead of 65.
    QTest::newRow("a skipped triangle still uses up its group")
        << Triangles{{9, 9, 9, 0, 0, 0, 0, 0, 0}, good} << Groups{{0, 1}, {1, 1}} << QList<int>{0, 1}
        << QList<float>{64, 65};
}

void TstMglModel::triangles()
{
    QFETCH(Triangles, tris);
    QFETCH(Groups, groups);
    QFETCH(QList<int>, drawn);
    QFETCH(QList<float>, shininess);
    MglFile f;
    // The triangles travel through the bytes, so the reader has to accept bad indices; they are
    // sorted out in batches(), not while reading.
    QVERIFY(readBytes(f, withTriangles(tris, groups)));
    const QList<MglBatch> b = f.batches();
    // Must come before the loop, which uses the index of one list on the others.
    QCOMPARE(b.size(), drawn.size());
    for (int i = 0; i < b.size(); ++i) {
        QCOMPARE(int(b.at(i).corners.size()), 3 * drawn.at(i));
        QCOMPARE(b.at(i).material.shininess, shininess.at(i));
    }
}

void TstMglModel::shippedModels()
{
    // The files of configs/ are the writer's shapes, and every triangle of them is drawn.
    for (const auto &[name, shape] : {qMakePair(QStringLiteral("base.mgl"), MglShapes::plate()),
                                      qMakePair(QStringLiteral("model.mgl"), MglShapes::arrow())}) {
        QFile file(QStringLiteral(TELV_SOURCE_DIR "/configs/") + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        // Byte for byte, so a change to MglShapes or to the writer also requires the files in
        // configs/ to be written again.
        QCOMPARE(file.readAll(), shape.toBytes());
        MglFile f;
        QVERIFY(f.load(file.fileName()));
        QVERIFY(f.triangles.size() >= 12);
        // Equal counts mean that no triangle was dropped for an index outside its list.
        QCOMPARE(f.triangleCountDrawn(), int(f.triangles.size()));
        QCOMPARE(f.scale, qint16(100));
    }
}

// The expected rectangle is the largest square that fits, centred: for 400 by 300 the side is 300
// and the left margin (400 - 300) / 2 = 50.
void TstMglModel::viewport_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("wide") << QSize(400, 300) << QRect(50, 0, 300, 300);
    QTest::newRow("tall") << QSize(300, 400) << QRect(0, 50, 300, 300);
    // (401 - 300) / 2 is 50.5, so 50 pixels are left free on the left and 51 on the right.
    QTest::newRow("odd margin rounds down") << QSize(401, 300) << QRect(50, 0, 300, 300);
    QTest::newRow("square") << QSize(250, 250) << QRect(0, 0, 250, 250);
    // A window without any area must give an empty rectangle and no negative size.
    QTest::newRow("collapsed") << QSize(0, 0) << QRect(0, 0, 0, 0);
}

void TstMglModel::viewport()
{
    QFETCH(QSize, window);
    QFETCH(QRect, expected);
    QCOMPARE(ModelFrame::viewport(window.width(), window.height()), expected);
}

void TstMglModel::turnsAboutTheFileAxes_data()
{
    // Scale 250 and the axes z, x, y: heading turns about z, pitch about x, roll about y; x and
    // y come out 2.5 times larger, z as it is. A vertex is turned by roll, then pitch, then
    // heading.
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("r");
    QTest::addColumn<QVector3D>("in");
    QTest::addColumn<QVector3D>("out");
    // The factor is 250 / 100 = 2.5 for x and y.
    QTest::newRow("level") << 0.0 << 0.0 << 0.0 << QVector3D(1, 1, 1) << QVector3D(2.5f, 2.5f, 1);
    QTest::newRow("heading 90 about z") << 90.0 << 0.0 << 0.0 << QVector3D(1, 0, 0) << QVector3D(0, 2.5f, 0);
    // The scale applies after the turn: y turns into z and stays 1. Scaling first would give 2.5.
    QTest::newRow("pitch 90 about x") << 0.0 << 90.0 << 0.0 << QVector3D(0, 1, 0) << QVector3D(0, 0, 1);
    QTest::newRow("roll 90 about y") << 0.0 << 0.0 << 90.0 << QVector3D(0, 0, 1) << QVector3D(2.5f, 0, 0);
    // In the other order heading would first turn the vertex to -x, which pitch about x leaves
    // alone, and the result would be -2.5, 0, 0.
    QTest::newRow("pitch before heading") << 90.0 << 90.0 << 0.0 << QVector3D(0, 1, 0) << QVector3D(0, 0, 1);
    // In the other order pitch would first turn the vertex to -y, which roll about y leaves alone,
    // and the result would be 0, -2.5, 0.
    QTest::newRow("roll before pitch") << 0.0 << 90.0 << 90.0 << QVector3D(0, 0, 1) << QVector3D(2.5f, 0, 0);
}

void TstMglModel::turnsAboutTheFileAxes()
{
    QFETCH(double, h);
    QFETCH(double, p);
    QFETCH(double, r);
    QFETCH(QVector3D, in);
    QFETCH(QVector3D, out);
    MglFile f;
    f.scale = 250;
    // Axis 0 is used for heading, 1 for pitch and 2 for roll. An order other than x, y, z shows
    // that the file's axes are used and not fixed ones.
    f.axes = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    const ModelPlacement placement = ModelPlacement::fromFile(f);
    ModelAttitude a;
    a.heading = h;
    a.pitch = p;
    a.roll = r;
    const auto v = ModelFrame::turned(placement, a).map(in.x(), in.y(), in.z());
    QVERIFY2(near(v, out.x(), out.y(), out.z()), qPrintable(QStringLiteral("%1 %2 %3").arg(v[0]).arg(v[1]).arg(v[2])));
}

void TstMglModel::cameraSeesTheUnitSquare()
{
    // Ten units away with a field of view of 10 degrees, the edge of the picture is
    // 10 tan 5 degrees = 0.8749 units from the centre.
    const ModelMatrix m = ModelFrame::projection() * ModelFrame::view();
    // The depth is compared with itself, so this checks x and y only: the origin is in the middle
    // of the picture.
    QVERIFY(near(m.map(0, 0, 0), 0, 0, m.map(0, 0, 0)[2]));
    const float edge = float(10.0 * std::tan(qDegreesToRadians(5.0)));
    const auto top = m.map(0, edge, 0);
    // The 1 is the edge after division by the distance: 0.8749 / tan 5 degrees is 10, and 10 / 10
    // is 1. The wider tolerance allows for the rounding of two float matrices.
    QVERIFY(std::abs(top[1] - 1.0f) < 1e-4f);
    const auto right = m.map(edge, 0, 0);
    // The same length reaches the edge sideways too, so the projection is for a square picture, as
    // viewport() provides.
    QVERIFY(std::abs(right[0] - 1.0f) < 1e-4f);
    // The origin lies between the near and the far plane.
    QVERIFY(top[2] > -1.0f && top[2] < 1.0f);
}

// The record is the same in each row: heading 100, pitch 5, roll -3, with an alignment heading of
// 30.
void TstMglModel::attitude_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("fromAlignment");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("r");
    QTest::newRow("format 13") << 13 << 127 << false << 100.0 << 5.0 << -3.0;
    QTest::newRow("format 73 negates pitch") << 73 << 127 << false << 100.0 << -5.0 << -3.0;
    QTest::newRow("format 48 negates pitch") << 48 << 127 << false << 100.0 << -5.0 << -3.0;
    // 100 - 30 = 70; pitch and roll are not touched by the alignment.
    QTest::newRow("alignment heading taken off") << 13 << 127 << true << 70.0 << 5.0 << -3.0;
    // 127 has the seven low bits set and 126 lacks the lowest. One missing bit is enough to keep
    // the model level.
    QTest::newRow("slow data incomplete") << 13 << 126 << false << 0.0 << 0.0 << 0.0;
    // 63 lacks bit 6. The heading must be 0 and not -30, so the alignment is not taken off
    // incomplete data.
    QTest::newRow("incomplete with alignment") << 13 << 63 << true << 0.0 << 0.0 << 0.0;
}

void TstMglModel::attitude()
{
    QFETCH(int, format);
    QFETCH(int, mask);
    QFETCH(bool, fromAlignment);
    QFETCH(double, h);
    QFETCH(double, p);
    QFETCH(double, r);
    const ModelAttitude a =
        ModelFrame::modelAttitude(record(100.0, 5.0, -3.0, quint8(mask)), format, fromAlignment, 30.0);
    QCOMPARE(a.heading, h);
    QCOMPARE(a.pitch, p);
    QCOMPARE(a.roll, r);
}

QTEST_MAIN(TstMglModel)
#include "tst_mglmodel.moc"
