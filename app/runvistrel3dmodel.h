#ifndef RUNVISTREL3DMODEL_H
#define RUNVISTREL3DMODEL_H

#include "panels/modelframe.h"

#include <QImage>
#include <QWidget>

class PKernel;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_1_1;
class QTimer;

// The drawable form of one model file: its triangles compiled into a display list and where
// the file places them.
struct MglModel
{
    unsigned int list = 0;
    int triangles = 0;
    ModelPlacement placement;
};

// View 0 of the run tab: a fixed base and a moving model, read from configs/base.mgl and
// configs/model.mgl, the moving one turned by the heading, pitch and roll of the kernel's last
// output record. The attitude is read every 40 ms; a frame is drawn only when it or the view's
// size changed since the last one, which is painted again otherwise: software OpenGL took most
// of a core drawing the same frame 25 times a second, with or without data. Drawn with the
// fixed-function pipeline (display lists), so it asks for a compatibility context; without one
// it draws nothing.
//
// The frames are drawn off screen and painted as pictures. An OpenGL child widget would make
// Qt recreate the main window as an OpenGL window when the tab opens: the whole window went
// black while its new surface, the compositor's shaders and the view's buffers were set up.
// Here the tab shows at once in the interface colour, and the context is made after that
// first paint; where none can be made, the view says so.
class RunVistrel3DModel : public QWidget
{
    Q_OBJECT
public:
    explicit RunVistrel3DModel(PKernel *kernel, QWidget *parent = nullptr);
    ~RunVistrel3DModel() override;

    const MglModel &baseModel() const { return m_base; }
    const MglModel &movingModel() const { return m_model; }
    // The attitude the next frame shows, from one copy of the kernel's records.
    ModelAttitude currentAttitude() const;
    // Whether the view draws in a context of its own (false before its first paint, and where
    // the display gives none).
    bool hasContext() const { return m_gl != nullptr; }
    // The last frame drawn, as it was painted.
    QImage frame() const { return m_frame; }
    // Frames drawn since the view was made.
    int framesDrawn() const { return m_framesDrawn; }

public slots:
    // Reads the attitude and asks for a paint when a frame would differ from the last one.
    void pollAttitude();

signals:
    void frameDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initializeGL();
    void resizeGL(int w, int h);
    void paintGL();
    // Reads one file and compiles it; needs the current context.
    MglModel loadModel(const QString &fileName);
    void drawModel(const MglModel &model, const ModelMatrix &matrix);
    void releaseGl();
    void paintNoOpenGl(QPainter &p);

    enum class Context { NotTried, Pending, Ready, Missing };

    PKernel *m_kernel;
    QTimer *m_timer;
    Context m_state = Context::NotTried;
    QOpenGLContext *m_context = nullptr;
    QOffscreenSurface *m_surface = nullptr;
    QOpenGLFramebufferObject *m_fbo = nullptr;
    QOpenGLFunctions_1_1 *m_gl = nullptr;
    QImage m_frame;
    MglModel m_base;
    MglModel m_model;
    // What the last frame shows.
    ModelAttitude m_drawnAttitude;
    int m_framesDrawn = 0;
};

#endif // RUNVISTREL3DMODEL_H
