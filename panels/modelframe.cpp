/*
 * Computes the matrices that place, turn and project a 3D model, and the angles an output record
 * gives it. Values from a model file go into a ModelPlacement; placed builds the fixed part of the
 * model matrix from it, and turned adds heading, pitch and roll. Each step multiplies on the
 * right, so the step written last acts on a point first. The functions keep no state and make no
 * OpenGL calls.
 */
#include "panels/modelframe.h"

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "panels/mglfile.h"

#include <QtCore/QtMath>

#include <cmath>

ModelMatrix ModelMatrix::identity()
{
    ModelMatrix r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

ModelMatrix ModelMatrix::operator*(const ModelMatrix &o) const
{
    ModelMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.m[col * 4 + row] = sum;
        }
    return r;
}

ModelMatrix ModelMatrix::translated(float x, float y, float z) const
{
    ModelMatrix t = identity();
    // Elements 12 to 14 are the top of the fourth column. The offset is measured in the current
    // frame: after a scale of 2, a step of 1 moves the point by 2.
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return *this * t;
}

ModelMatrix ModelMatrix::scaled(float x, float y, float z) const
{
    ModelMatrix s = identity();
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return *this * s;
}

ModelMatrix ModelMatrix::rotated(float degrees, float x, float y, float z) const
{
    const float len = std::sqrt(x * x + y * y + z * z);
    // No axis, no turn: a file's zero axis would otherwise fill the matrix with NaN.
    if (len == 0.0f || !std::isfinite(len))
        return *this;
    x /= len;
    y /= len;
    z /= len;
    const float a = float(qDegreesToRadians(double(degrees)));
    const float c = std::cos(a), s = std::sin(a), d = 1.0f - c;
    ModelMatrix r = identity();
    // Turns by the right-hand rule, stored column by column. For 90 degrees about z, element 0 is
    // 0 and element 1 is 1, so the point (1, 0, 0) goes to (0, 1, 0).
    r.m[0] = x * x * d + c;
    r.m[1] = y * x * d + z * s;
    r.m[2] = x * z * d - y * s;
    r.m[4] = x * y * d - z * s;
    r.m[5] = y * y * d + c;
    r.m[6] = y * z * d + x * s;
    r.m[8] = x * z * d + y * s;
    r.m[9] = y * z * d - x * s;
    r.m[10] = z * z * d + c;
    return *this * r;
}

std::array<float, 3> ModelMatrix::map(float x, float y, float z) const
{
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * x + at(row, 1) * y + at(row, 2) * z + at(row, 3);
    // A fourth coordinate of zero has no finite image; dividing by 1 keeps infinities out of the
    // result.
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

ModelPlacement ModelPlacement::fromFile(const MglFile &file)
{
    ModelPlacement p;
    p.translation[0] = file.translation.x;
    p.translation[1] = file.translation.y;
    p.translation[2] = file.translation.z;
    p.scale = float(file.scale) / 100.0f;
    for (int i = 0; i < 3; ++i) {
        p.angles[i] = file.angles[i];
        for (int k = 0; k < 3; ++k)
            p.axes[i][k] = file.axes[i][k];
    }
    return p;
}

namespace ModelFrame {

QRect viewport(int w, int h)
{
    // A window of 800 x 600 gives a square of 600 at (100, 0). A negative size gives an empty
    // square.
    const int side = qMax(0, qMin(w, h));
    return QRect((w - side) / 2, (h - side) / 2, side, side);
}

ModelMatrix projection()
{
    const double fovy = 10.0, aspect = 1.0, zNear = 1.0, zFar = 100.0;
    // About 11.43 for 10 degrees. With the eye 10 units away, the plane z = 0 is then visible to
    // about 0.87 on either side of the centre.
    const float f = float(1.0 / std::tan(qDegreesToRadians(fovy) / 2.0));
    ModelMatrix p;
    p.m[0] = float(f / aspect);
    p.m[5] = f;
    p.m[10] = float((zFar + zNear) / (zNear - zFar));
    // Makes the fourth coordinate the distance in front of the eye, which gives the perspective.
    // Element 15 must stay zero for this, so the matrix does not start from identity.
    p.m[11] = -1.0f;
    p.m[14] = float(2.0 * zFar * zNear / (zNear - zFar));
    return p;
}

ModelMatrix view()
{
    // Looking down -z from (0, 0, 10) with y up: the side vector is x, so the look-at
    // matrix is a plain step back along z.
    return ModelMatrix::identity().translated(0.0f, 0.0f, -10.0f);
}

ModelMatrix placed(const ModelPlacement &p)
{
    // The translation comes first and is therefore not scaled. The scale acts on the model after
    // its fixed rotations, so it changes width and height as seen by the eye but not depth.
    ModelMatrix m = ModelMatrix::identity()
                        .translated(p.translation[0], p.translation[1], p.translation[2])
                        .scaled(p.scale, p.scale, 1.0f);
    for (int i = 0; i < 3; ++i)
        m = m.rotated(p.angles[i], p.axes[i][0], p.axes[i][1], p.axes[i][2]);
    return m;
}

ModelMatrix turned(const ModelPlacement &p, const ModelAttitude &a)
{
    const double angle[3] = {a.heading, a.pitch, a.roll};
    ModelMatrix m = placed(p);
    // A point is rolled first, then pitched, then turned to its heading, and only after that
    // tilted by the fixed rotations. Changing the order would change the picture whenever more
    // than one angle is not zero.
    for (int i = 0; i < 3; ++i)
        m = m.rotated(float(angle[i]), p.axes[i][0], p.axes[i][1], p.axes[i][2]);
    return m;
}

ModelAttitude attitude(const P_Data &output, int format)
{
    ModelAttitude a;
    if (!output.isComplete())
        return a;
    a.heading = output.heading;
    a.pitch = output.pitch;
    a.roll = output.roll;
    if (format == odfABB_SmartWinchDriveOutput || format == odfPSMCC)
        a.pitch = -a.pitch;
    // A missing angle (NaN) would leave nothing to draw: it shows as level.
    for (double *v : {&a.heading, &a.pitch, &a.roll})
        if (!std::isfinite(*v))
            *v = 0.0;
    return a;
}

// Takes the alignment heading off the cleaned angles: 100 with an alignment of 30 shows 70. The
// result is not wrapped, as 10 less 30 gives -20, the same turn as 340.
ModelAttitude modelAttitude(const P_Data &output, int format, bool headingFromAlignment, double alignmentHeading)
{
    ModelAttitude a = attitude(output, format);
    // Without a complete record the model stays level and faces its own way: the alignment
    // heading is a correction of the device's heading, not an attitude of its own.
    if (output.isComplete() && headingFromAlignment && std::isfinite(alignmentHeading))
        a.heading -= alignmentHeading;
    return a;
}

} // namespace ModelFrame
