#include "panels/mglshapes.h"

#include "panels/mglfile.h"

#include <QtCore/QPointF>

#include <cmath>

namespace {

struct Rgb
{
    float r, g, b;
};

MglMaterial material(Rgb colour, float shininess)
{
    MglMaterial m;
    m.ambient = {colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f};
    m.diffuse = {colour.r, colour.g, colour.b};
    m.specular = {0.3f, 0.3f, 0.3f};
    m.emission = {0.0f, 0.0f, 0.0f};
    m.alpha = 1.0f;
    m.shininess = shininess;
    return m;
}

// Placement shared by both models: tilted towards the eye about x, the attitude axes of the
// frame above.
MglFile placedModel()
{
    MglFile f;
    f.scale = 100;
    f.angles = {0, -60, 0};
    f.axes = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    f.textureCoordinates.append(MglVec2());
    return f;
}

qint16 addVertex(MglFile &f, float x, float y, float z)
{
    f.vertices.append(MglVec3{x, y, z});
    return qint16(f.vertices.size() - 1);
}

qint16 addNormal(MglFile &f, float x, float y, float z)
{
    const float len = std::sqrt(x * x + y * y + z * z);
    f.normals.append(MglVec3{x / len, y / len, z / len});
    return qint16(f.normals.size() - 1);
}

void addTriangle(MglFile &f, qint16 a, qint16 b, qint16 c, qint16 normal)
{
    MglTriangle t;
    t.vertex = {a, b, c};
    t.normal = {normal, normal, normal};
    t.texture = {0, 0, 0};
    f.triangles.append(t);
}

// A flat outline (counter-clockwise seen from above) made solid between two heights: the top
// from the given triangles of the outline's points, then the bottom and the sides.
// Returns the number of top triangles; the rest follow them.
int extrude(MglFile &f, const QList<QPointF> &outline, const QList<std::array<int, 3>> &topTriangles, float bottom,
            float top)
{
    const int n = int(outline.size());
    QList<qint16> up, down;
    for (const QPointF &p : outline) {
        up.append(addVertex(f, float(p.x()), float(p.y()), top));
        down.append(addVertex(f, float(p.x()), float(p.y()), bottom));
    }
    const qint16 upNormal = addNormal(f, 0, 0, 1);
    const qint16 downNormal = addNormal(f, 0, 0, -1);
    for (const auto &t : topTriangles)
        addTriangle(f, up[t[0]], up[t[1]], up[t[2]], upNormal);
    for (const auto &t : topTriangles)
        addTriangle(f, down[t[0]], down[t[2]], down[t[1]], downNormal);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const QPointF d = outline[j] - outline[i];
        const qint16 side = addNormal(f, float(d.y()), float(-d.x()), 0);
        addTriangle(f, down[i], down[j], up[j], side);
        addTriangle(f, down[i], up[j], up[i], side);
    }
    return int(topTriangles.size());
}

} // namespace

namespace MglShapes {

MglFile plate()
{
    MglFile f = placedModel();
    const QList<QPointF> square = {{-0.7, -0.7}, {0.7, -0.7}, {0.7, 0.7}, {-0.7, 0.7}};
    const int topCount = extrude(f, square, {{0, 1, 2}, {0, 2, 3}}, -0.29f, -0.25f);
    f.materials.append(material({0.62f, 0.66f, 0.70f}, 20.0f));
    f.materials.append(material({0.30f, 0.33f, 0.36f}, 10.0f));
    f.groups.append(MglGroup{0, qint16(topCount)});
    f.groups.append(MglGroup{1, qint16(f.triangles.size() - topCount)});
    return f;
}

MglFile arrow()
{
    MglFile f = placedModel();
    const QList<QPointF> outline = {{-0.12, -0.5}, {0.12, -0.5}, {0.12, 0.05}, {0.3, 0.05},
                                    {0.0, 0.5},    {-0.3, 0.05}, {-0.12, 0.05}};
    // The shaft as two triangles, the head as one.
    const int topCount = extrude(f, outline, {{0, 1, 2}, {0, 2, 6}, {5, 3, 4}}, -0.05f, 0.05f);
    f.materials.append(material({0.95f, 0.45f, 0.10f}, 40.0f));
    f.materials.append(material({0.55f, 0.22f, 0.05f}, 10.0f));
    f.groups.append(MglGroup{0, qint16(topCount)});
    f.groups.append(MglGroup{1, qint16(f.triangles.size() - topCount)});
    return f;
}

} // namespace MglShapes
