#include "app/runvistrel3dmodel.h"

#include "widgets/runviewstyle.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "panels/mglfile.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>
#include <QTimer>

RunVistrel3DModel::RunVistrel3DModel(PKernel *kernel, QWidget *parent)
    : QOpenGLWidget(parent), m_kernel(kernel), m_timer(new QTimer(this))
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(4);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_timer->start(40);
}

RunVistrel3DModel::~RunVistrel3DModel()
{
    releaseLists();
}

void RunVistrel3DModel::releaseLists()
{
    if (!m_gl || !context())
        return;
    makeCurrent();
    if (m_base.list)
        m_gl->glDeleteLists(m_base.list, 1);
    if (m_model.list)
        m_gl->glDeleteLists(m_model.list, 1);
    m_base.list = m_model.list = 0;
    doneCurrent();
}

void RunVistrel3DModel::initializeGL()
{
    m_gl = context() ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(context()) : nullptr;
    // A core profile has no fixed-function pipeline: the view stays in its clear colour.
    if (!m_gl)
        return;
    m_gl->initializeOpenGLFunctions();
    const QString folder = applicationFolder();
    m_base = loadModel(folder + QStringLiteral("/configs/base.mgl"));
    m_model = loadModel(folder + QStringLiteral("/configs/model.mgl"));
    m_gl->glEnable(GL_LIGHTING);
    m_gl->glEnable(GL_LIGHT0);
    m_gl->glEnable(GL_DEPTH_TEST);
    const QColor c = interfaceColour(*m_kernel->settings());
    m_gl->glClearColor(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f);
}

MglModel RunVistrel3DModel::loadModel(const QString &fileName)
{
    MglFile file;
    // A file that cannot be read leaves an empty model at scale 1 with the identity axes.
    file.load(fileName);
    MglModel model;
    model.placement = ModelPlacement::fromFile(file);
    model.list = m_gl->glGenLists(1);
    m_gl->glNewList(model.list, GL_COMPILE);
    for (const MglBatch &batch : file.batches()) {
        const MglMaterial &m = batch.material;
        const auto rgba = [&m](const std::array<float, 3> &c) {
            return std::array<float, 4>{c[0], c[1], c[2], m.alpha};
        };
        m_gl->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba(m.ambient).data());
        m_gl->glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba(m.diffuse).data());
        m_gl->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rgba(m.specular).data());
        m_gl->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, rgba(m.emission).data());
        m_gl->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
        m_gl->glBegin(GL_TRIANGLES);
        for (const MglCorner &c : batch.corners) {
            m_gl->glNormal3f(c.normal.x, c.normal.y, c.normal.z);
            m_gl->glTexCoord2f(c.texture.s, c.texture.t);
            m_gl->glVertex3f(c.vertex.x, c.vertex.y, c.vertex.z);
        }
        m_gl->glEnd();
        model.triangles += int(batch.corners.size() / 3);
    }
    m_gl->glEndList();
    return model;
}

void RunVistrel3DModel::resizeGL(int w, int h)
{
    applyViewport(w, h);
}

void RunVistrel3DModel::applyViewport(int w, int h)
{
    if (!m_gl)
        return;
    // The widget's size is in device-independent pixels; the viewport wants the framebuffer's.
    const qreal ratio = devicePixelRatioF();
    const QRect r = ModelFrame::viewport(qRound(w * ratio), qRound(h * ratio));
    m_gl->glViewport(r.x(), r.y(), r.width(), r.height());
}

ModelAttitude RunVistrel3DModel::currentAttitude() const
{
    PData *data = m_kernel->data();
    const PDataView view = data->viewCopy();
    const PParam *settings = m_kernel->settings();
    const bool fromAlignment = settings->isNotThirdPartyOrUddFormat() || view.uddContentFlags.hasOrientation();
    // The alignment record is complete once the run marks it received: read before that, it
    // may still be the last run's or half written by a replay.
    const double alignment =
        view.current.begsetReceived && data->begset() ? data->begset()->record.heading : 0.0;
    return ModelFrame::modelAttitude(view.output, settings->outputDataFormat(), fromAlignment, alignment);
}

void RunVistrel3DModel::drawModel(const MglModel &model, const ModelMatrix &matrix)
{
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadMatrixf((ModelFrame::view() * matrix).m.data());
    m_gl->glCallList(model.list);
}

void RunVistrel3DModel::paintGL()
{
    if (!m_gl)
        return;
    const ModelAttitude attitude = currentAttitude();
    // The widget sets the whole framebuffer as viewport before every frame.
    applyViewport(width(), height());
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadMatrixf(ModelFrame::projection().m.data());
    drawModel(m_base, ModelFrame::placed(m_base.placement));
    drawModel(m_model, ModelFrame::turned(m_model.placement, attitude));
    m_gl->glFlush();
}
