#ifndef MGLSHAPES_H
#define MGLSHAPES_H

class MglFile;

// The program's own two models: a square plate the device stands on and an arrow-shaped body
// that turns with the device. Both lie in a frame with x to the right, y forward and z up, and
// are tilted 60 degrees towards the eye, so the operator looks at them from behind and above.
// Heading turns about -z (clockwise seen from above), pitch about x (nose up), roll about y
// (right side down).
namespace MglShapes {

MglFile plate();
MglFile arrow();

} // namespace MglShapes

#endif // MGLSHAPES_H
