/*
 * Reads a binary 3D model into the lists of an MglFile, writes those lists back in the same
 * layout, and turns them into batches of corners to draw. Reading goes through a Cursor that only
 * moves forward, so the order of the take calls is the file layout, and the put calls in toBytes
 * must keep the same order. Indices are stored as they come and are checked only when batches
 * builds its output. Input that ends early leaves the cleared model and an error text.
 */
#include "panels/mglfile.h"

#include "support/plainfile.h"

#include <QtCore/QBuffer>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <cstring>

namespace {

// The largest file the counts allow, with room: every count is 16-bit.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
constexpr qint64 kReadPiece = 64 * 1024;

// Reads little-endian values from the front of a byte array; once a read runs past the end,
// every later read fails too.
class Cursor
{
public:
    explicit Cursor(const QByteArray &bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }

    template <typename T>
    T take()
    {
        // Compares the bytes left with the size needed before touching the data. With 3 bytes
        // left, a 4-byte take fails, and m_ok then keeps a following 2-byte take from picking up
        // the leftover bytes as if they were its own.
        if (!m_ok || m_bytes.size() - m_pos < qsizetype(sizeof(T))) {
            m_ok = false;
            return T{};
        }
        T v = qFromLittleEndian<T>(m_bytes.constData() + m_pos);
        m_pos += sizeof(T);
        return v;
    }

    float takeFloat()
    {
        // The byte order is settled on the integer, then the bits are copied into the float
        // unchanged. After a failed read the bits are zero, which gives 0.0.
        const quint32 bits = take<quint32>();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    // Held by reference, so the byte array must outlive the cursor.
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

class Writer
{
public:
    // Callers name T themselves because it sets how many bytes go out: an axis component is a
    // qint8 in memory but is put as a qint16.
    template <typename T>
    void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        m_bytes.append(b, sizeof(T));
    }
    void putFloat(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        put<quint32>(bits);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

void takeColour(Cursor &c, std::array<float, 3> &colour)
{
    for (float &v : colour)
        v = c.takeFloat();
}

void putColour(Writer &w, const std::array<float, 3> &colour)
{
    for (float v : colour)
        w.putFloat(v);
}

MglVec3 takeVec3(Cursor &c)
{
    MglVec3 v;
    v.x = c.takeFloat();
    v.y = c.takeFloat();
    v.z = c.takeFloat();
    return v;
}

void putVec3(Writer &w, const MglVec3 &v)
{
    w.putFloat(v.x);
    w.putFloat(v.y);
    w.putFloat(v.z);
}

template <typename T>
bool inList(qint16 index, const QList<T> &list)
{
    // The lower bound needs its own test: an index of -1 is also less than the list's size.
    return index >= 0 && index < list.size();
}

} // namespace

MglMaterial MglMaterial::openGlDefault()
{
    MglMaterial m;
    m.ambient = {0.2f, 0.2f, 0.2f};
    m.diffuse = {0.8f, 0.8f, 0.8f};
    m.specular = {0.0f, 0.0f, 0.0f};
    m.emission = {0.0f, 0.0f, 0.0f};
    m.alpha = 1.0f;
    m.shininess = 0.0f;
    return m;
}

MglFile::MglFile()
{
    clear();
}

// Leaves m_error alone, so read can empty the model after a failure and set the message next to
// it.
void MglFile::clear()
{
    scale = 100;
    angles = {0, 0, 0};
    axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    materials.clear();
    triangles.clear();
    vertices.clear();
    normals.clear();
    textureCoordinates.clear();
    groups.clear();
    translation = MglVec3();
}

bool MglFile::load(const QString &fileName)
{
    clear();
    QByteArray bytes;
    if (!readPlainFile(fileName, kMaxFileSize, &bytes, &m_error))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!read(&buffer)) {
        // The message from read has no file name, since read knows only the device. Passing both
        // texts to one arg call fills them in a single pass, so a file name that contains "%2" is
        // left as it is.
        m_error = QStringLiteral("%1: %2").arg(fileName, m_error);
        return false;
    }
    return true;
}

bool MglFile::read(QIODevice *device)
{
    clear();
    m_error.clear();
    // Qt sizes its buffer by the request before it reads: a read of the bound would take
    // 16 MiB for every model, so the bytes come in pieces up to what the device holds.
    QByteArray bytes;
    while (bytes.size() < kMaxFileSize) {
        const QByteArray piece = device->read(qMin<qint64>(kReadPiece, kMaxFileSize - bytes.size()));
        // An empty piece ends the loop both at the end of the data and on a read error. If that
        // cuts the model short, the cursor notices below.
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    Cursor c(bytes);

    scale = c.take<qint16>();
    for (qint16 &a : angles)
        a = c.take<qint16>();
    // Each component takes two bytes in the file, of which the low one is kept as a signed value:
    // 0xFFFF becomes 0xFF and so -1, while 0x0100 becomes 0.
    for (auto &axis : axes)
        for (qint8 &v : axis)
            v = qint8(quint8(c.take<qint16>() & 0xFF));

    const int materialCount = c.take<quint16>();
    // Testing ok() here stops a cut file at the first record that runs short, rather than looping
    // up to 65535 times on zeros. That partial record is still appended, but the clear at the end
    // removes it.
    for (int i = 0; i < materialCount && c.ok(); ++i) {
        MglMaterial m;
        takeColour(c, m.ambient);
        takeColour(c, m.diffuse);
        takeColour(c, m.specular);
        takeColour(c, m.emission);
        m.alpha = c.takeFloat();
        m.shininess = c.takeFloat();
        // These two bytes complete a record of 58 bytes, after fourteen floats. Leaving them out
        // would shift everything that follows.
        m.spare[0] = c.take<quint8>();
        m.spare[1] = c.take<quint8>();
        materials.append(m);
    }

    const int triangleCount = c.take<quint16>();
    for (int i = 0; i < triangleCount && c.ok(); ++i) {
        // Nine indices, 18 bytes in all. They cannot be checked yet, because the lists they point
        // into come later in the file.
        MglTriangle t;
        for (qint16 &v : t.vertex)
            v = c.take<qint16>();
        for (qint16 &v : t.normal)
            v = c.take<qint16>();
        for (qint16 &v : t.texture)
            v = c.take<qint16>();
        triangles.append(t);
    }

    const int vertexCount = c.take<quint16>();
    for (int i = 0; i < vertexCount && c.ok(); ++i)
        vertices.append(takeVec3(c));
    const int normalCount = c.take<quint16>();
    for (int i = 0; i < normalCount && c.ok(); ++i)
        normals.append(takeVec3(c));
    const int textureCount = c.take<quint16>();
    for (int i = 0; i < textureCount && c.ok(); ++i) {
        MglVec2 v;
        v.s = c.takeFloat();
        v.t = c.takeFloat();
        textureCoordinates.append(v);
    }
    const int groupCount = c.take<quint16>();
    for (int i = 0; i < groupCount && c.ok(); ++i) {
        MglGroup g;
        g.material = c.take<qint16>();
        g.count = c.take<qint16>();
        groups.append(g);
    }
    translation = takeVec3(c);

    // One check is enough, because a failed take keeps the cursor failed. Bytes left over after
    // the translation are ignored.
    if (!c.ok()) {
        clear();
        m_error = QStringLiteral("the model file ends early");
        return false;
    }
    return true;
}

// Mirrors read section by section. Counts go out as 16 bits, so each list may hold at most 65535
// entries for the result to read back.
QByteArray MglFile::toBytes() const
{
    Writer w;
    w.put<qint16>(scale);
    for (qint16 a : angles)
        w.put<qint16>(a);
    // The sign is extended into the second byte: -1 goes out as FF FF, and read gets -1 back from
    // the low byte.
    for (const auto &axis : axes)
        for (qint8 v : axis)
            w.put<qint16>(v);
    w.put<quint16>(quint16(materials.size()));
    for (const MglMaterial &m : materials) {
        putColour(w, m.ambient);
        putColour(w, m.diffuse);
        putColour(w, m.specular);
        putColour(w, m.emission);
        w.putFloat(m.alpha);
        w.putFloat(m.shininess);
        w.put<quint8>(m.spare[0]);
        w.put<quint8>(m.spare[1]);
    }
    w.put<quint16>(quint16(triangles.size()));
    for (const MglTriangle &t : triangles) {
        for (qint16 v : t.vertex)
            w.put<qint16>(v);
        for (qint16 v : t.normal)
            w.put<qint16>(v);
        for (qint16 v : t.texture)
            w.put<qint16>(v);
    }
    w.put<quint16>(quint16(vertices.size()));
    for (const MglVec3 &v : vertices)
        putVec3(w, v);
    w.put<quint16>(quint16(normals.size()));
    for (const MglVec3 &v : normals)
        putVec3(w, v);
    w.put<quint16>(quint16(textureCoordinates.size()));
    for (const MglVec2 &v : textureCoordinates) {
        w.putFloat(v.s);
        w.putFloat(v.t);
    }
    w.put<quint16>(quint16(groups.size()));
    for (const MglGroup &g : groups) {
        w.put<qint16>(g.material);
        w.put<qint16>(g.count);
    }
    putVec3(w, translation);
    return w.bytes();
}

bool MglFile::save(const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // The result needs no test here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file in place.
    file.write(toBytes());
    if (!file.commit()) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// Walks the triangles once while stepping through the groups. With group counts 2, 0 and 3 and six
// triangles, the first batch gets two triangles, the empty group makes no batch, and the last
// batch gets three plus the one left over.
QList<MglBatch> MglFile::batches() const
{
    QList<MglBatch> out;
    int group = -1;
    int remaining = 0;
    for (const MglTriangle &t : triangles) {
        // The next group with triangles; past the last one the last material stays on.
        while (remaining <= 0 && group + 1 < groups.size()) {
            ++group;
            remaining = groups.at(group).count;
            if (remaining > 0) {
                const qint16 m = groups.at(group).material;
                MglBatch batch;
                batch.material = inList(m, materials) ? materials.at(m) : MglMaterial::openGlDefault();
                out.append(batch);
            }
        }
        // Counted before the index check, so a triangle that is left out still uses up its place
        // in the group and the later ones keep their material. Past the last group the value just
        // runs below zero.
        --remaining;
        // Reached only when no group has a positive count; otherwise the loop above has already
        // added a batch.
        if (out.isEmpty()) {
            MglBatch batch;
            batch.material = MglMaterial::openGlDefault();
            out.append(batch);
        }
        // All nine indices are checked before a corner is added, so a batch always holds whole
        // triangles. A batch whose triangles all fail stays in the list without corners.
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = valid && inList(t.vertex[k], vertices) && inList(t.normal[k], normals)
                    && inList(t.texture[k], textureCoordinates);
        if (!valid)
            continue;
        for (int k = 0; k < 3; ++k) {
            MglCorner corner;
            corner.normal = normals.at(t.normal[k]);
            corner.texture = textureCoordinates.at(t.texture[k]);
            corner.vertex = vertices.at(t.vertex[k]);
            out.last().corners.append(corner);
        }
    }
    return out;
}

// Builds the batches anew on each call, so it costs as much as batches itself.
int MglFile::triangleCountDrawn() const
{
    int n = 0;
    for (const MglBatch &b : batches())
        n += int(b.corners.size() / 3);
    return n;
}
