#ifndef RUNVISTREL3DMODEL_H
#define RUNVISTREL3DMODEL_H

#include "panels/modelframe.h"

#include <QOpenGLWidget>

class PKernel;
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
// output record. Redrawn every 40 ms. Drawn with the fixed-function pipeline (display lists),
// so it asks for a compatibility context; without one it draws nothing.
class RunVistrel3DModel : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit RunVistrel3DModel(PKernel *kernel, QWidget *parent = nullptr);
    ~RunVistrel3DModel() override;

    const MglModel &baseModel() const { return m_base; }
    const MglModel &movingModel() const { return m_model; }
    // The attitude the next frame shows, from one copy of the kernel's records.
    ModelAttitude currentAttitude() const;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // Reads one file and compiles it; needs the current context.
    MglModel loadModel(const QString &fileName);
    void drawModel(const MglModel &model, const ModelMatrix &matrix);
    void releaseLists();
    void applyViewport(int w, int h);

    PKernel *m_kernel;
    QTimer *m_timer;
    QOpenGLFunctions_1_1 *m_gl = nullptr;
    MglModel m_base;
    MglModel m_model;
};

#endif // RUNVISTREL3DMODEL_H
