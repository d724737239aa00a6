#ifndef MODELFRAME_H
#define MODELFRAME_H

#include "decoding/p_data.h"

#include <QtCore/QRect>
#include <QtCore/QtGlobal>

#include <array>

class MglFile;

// A 4 x 4 matrix in OpenGL's column-major order, ready for glLoadMatrixf.
struct ModelMatrix
{
    std::array<float, 16> m{};

    static ModelMatrix identity();
    // Each operation multiplies on the right, as the fixed-function calls of the same name do.
    ModelMatrix operator*(const ModelMatrix &o) const;
    ModelMatrix translated(float x, float y, float z) const;
    ModelMatrix scaled(float x, float y, float z) const;
    ModelMatrix rotated(float degrees, float x, float y, float z) const;

    // The point (x, y, z, 1) mapped, with the fourth coordinate divided out.
    std::array<float, 3> map(float x, float y, float z) const;
    float at(int row, int column) const { return m[column * 4 + row]; }
};

// Where a model file places its model: translation, scale in x and y, three fixed rotations
// about three axes, which also serve as the axes of heading, pitch and roll.
struct ModelPlacement
{
    float translation[3] = {0, 0, 0};
    float scale = 1.0f;
    float angles[3] = {0, 0, 0};
    float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static ModelPlacement fromFile(const MglFile &file);
};

struct ModelAttitude
{
    double heading = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
};

// The pure parts of a frame of the 3D model view and of the cockpit.
namespace ModelFrame {

// The largest centred square of a w x h window.
QRect viewport(int w, int h);

// A field of view of 10 degrees, square, near plane 1, far plane 100.
ModelMatrix projection();
// The eye at (0, 0, 10) looking at the origin, y up.
ModelMatrix view();

// Translation, scale (x and y only), fixed rotations 0, 1, 2.
ModelMatrix placed(const ModelPlacement &p);
// The same, then heading, pitch and roll about the placement's axes 0, 1, 2.
ModelMatrix turned(const ModelPlacement &p, const ModelAttitude &a);

// The angles an output record shows: zero unless the record carries all slow data (mask 127),
// pitch negated for formats 48 and 73. The 3D view then takes the alignment heading off.
ModelAttitude attitude(const P_Data &output, int format);
ModelAttitude modelAttitude(const P_Data &output, int format, bool headingFromAlignment, double alignmentHeading);

} // namespace ModelFrame

#endif // MODELFRAME_H
