#ifndef MGLFILE_H
#define MGLFILE_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <array>

class QIODevice;

// One material of a model file: four colours sharing one alpha, and a shininess.
struct MglMaterial
{
    std::array<float, 3> ambient{};
    std::array<float, 3> diffuse{};
    std::array<float, 3> specular{};
    std::array<float, 3> emission{};
    float alpha = 1.0f;
    float shininess = 0.0f;
    // The last two bytes of the record, read and kept but meaning nothing.
    std::array<quint8, 2> spare{};

    // OpenGL's own default material, used where a file names a material it does not hold.
    static MglMaterial openGlDefault();
};

struct MglVec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct MglVec2
{
    float s = 0.0f;
    float t = 0.0f;
};

// Indices into the vertex, normal and texture-coordinate lists, one per corner.
struct MglTriangle
{
    std::array<qint16, 3> vertex{};
    std::array<qint16, 3> normal{};
    std::array<qint16, 3> texture{};
};

// A run of triangles in file order drawn with one material.
struct MglGroup
{
    qint16 material = 0;
    qint16 count = 0;
};

// One corner as it is drawn: normal, texture coordinate and vertex.
struct MglCorner
{
    MglVec3 normal;
    MglVec2 texture;
    MglVec3 vertex;
};

// Triangles drawn with one material: three corners a triangle.
struct MglBatch
{
    MglMaterial material;
    QList<MglCorner> corners;
};

// A ".mgl" 3D model file: little-endian, no header word, read from start to end: scale, three
// fixed rotations, materials, triangles, vertices, normals, texture coordinates, material
// groups and a translation. Counts are unsigned 16-bit, indices signed 16-bit.
class MglFile
{
public:
    MglFile();

    // A file that cannot be opened or ends inside a section leaves the whole model empty, at
    // scale 100 with the identity axes and no rotation or translation: half a model read from
    // a cut file would be drawn from whatever the counts promised.
    bool load(const QString &fileName);
    bool read(QIODevice *device);
    // The file form; written whole or not at all.
    QByteArray toBytes() const;
    bool save(const QString &fileName);
    QString errorString() const { return m_error; }

    // The triangles as they are drawn, material by material. The file is not trusted: a
    // triangle with an index outside its list is left out, a material index outside the
    // materials draws with OpenGL's default material, and triangles past the last group keep
    // the last group's material (the default one when there is no group).
    QList<MglBatch> batches() const;
    int triangleCountDrawn() const;

    void clear();

    qint16 scale = 100;                     // hundredths
    std::array<qint16, 3> angles{};         // degrees, rotation 0, 1, 2
    std::array<std::array<qint8, 3>, 3> axes{}; // axis of rotation 0, 1, 2
    QList<MglMaterial> materials;
    QList<MglTriangle> triangles;
    QList<MglVec3> vertices;
    QList<MglVec3> normals;
    QList<MglVec2> textureCoordinates;
    QList<MglGroup> groups;
    MglVec3 translation;

private:
    QString m_error;
};

#endif // MGLFILE_H
