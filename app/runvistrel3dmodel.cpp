#include "app/runvistrel3dmodel.h"

#include "widgets/runviewstyle.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "panels/mglfile.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_1_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>

RunVistrel3DModel::RunVistrel3DModel(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_timer(new QTimer(this))
{
    // Every paint covers the whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_timer, &QTimer::timeout, this, &RunVistrel3DModel::pollAttitude);
    m_timer->start(40);
}

namespace {

// Whether a frame of attitude b, pixels in size, would show anything a frame of attitude a does
// not: a standing device's angles flicker in their last digit with every reading, which no
// pixel shows. The model lies within half the frame's larger side of its middle, and a turn
// moves none of its points further than the turns about the three axes together; the frame is
// drawn again once that reaches a quarter of a pixel. The attitude has no missing angle (one
// shows level).
bool showsAnother(const ModelAttitude &a, const ModelAttitude &b, const QSize &pixels)
{
    auto apart = [](double x, double y) {
        const double d = std::fmod(std::fabs(x - y), 360.0);
        return qMin(d, 360.0 - d);
    };
    const double turn = apart(a.heading, b.heading) + apart(a.pitch, b.pitch) + apart(a.roll, b.roll);
    return qDegreesToRadians(turn) * 0.5 * qMax(pixels.width(), pixels.height()) >= 0.25;
}

} // namespace

void RunVistrel3DModel::pollAttitude()
{
    // A frame not drawn yet, or one of another size, comes with the paint that needs it.
    if (m_state != Context::Ready || m_frame.isNull() || !isVisible())
        return;
    if (showsAnother(m_drawnAttitude, currentAttitude(), m_frame.size()))
        update();
}

RunVistrel3DModel::~RunVistrel3DModel()
{
    releaseGl();
}

void RunVistrel3DModel::releaseGl()
{
    if (m_context && m_context->makeCurrent(m_surface)) {
        if (m_gl && m_base.list)
            m_gl->glDeleteLists(m_base.list, 1);
        if (m_gl && m_model.list)
            m_gl->glDeleteLists(m_model.list, 1);
        delete m_fbo;
        m_context->doneCurrent();
    } else {
        delete m_fbo;
    }
    m_fbo = nullptr;
    m_base.list = m_model.list = 0;
    m_gl = nullptr;
}

void RunVistrel3DModel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    switch (m_state) {
    case Context::NotTried:
        // Making the context and Mesa's first shader builds take a while: they wait until this
        // paint, in the interface colour, is on the screen.
        m_state = Context::Pending;
        QTimer::singleShot(0, this, &RunVistrel3DModel::initializeGL);
        break;
    case Context::Pending:
        break;
    case Context::Missing:
        p.fillRect(rect(), interfaceColour(*m_kernel->settings()));
        paintNoOpenGl(p);
        return;
    case Context::Ready: {
        // The last frame stands while nothing it shows has changed: an expose, a move over the
        // view or a repaint of the tab paints it again.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
        if (m_frame.isNull() || m_frame.size() != pixels || showsAnother(m_drawnAttitude, currentAttitude(), pixels))
            paintGL();
        if (!m_frame.isNull()) {
            p.drawImage(rect(), m_frame);
            return;
        }
        break;
    }
    }
    p.fillRect(rect(), interfaceColour(*m_kernel->settings()));
}

void RunVistrel3DModel::paintNoOpenGl(QPainter &p)
{
    // The view keeps its place, tile and state, framed like the panels and named at any size,
    // so the operator sees where the model would be and why it is not.
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::yellow);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The text grows with the view, as the plots' placeholders do, and fits a tile.
    const int w = width();
    const int h = height();
    if (w < 20 || h < 20)
        return;
    QFont font = p.font();
    font.setPixelSize(std::clamp(std::min(w / 6, h / 8), 8, 40));
    p.setFont(font);
    const int line = p.fontMetrics().height();
    const QRect titleRect(0, h / 2 - line, w, line);
    p.drawText(titleRect, Qt::AlignCenter, tr("3D model"));
    font.setPixelSize(std::max(8, font.pixelSize() * 2 / 3));
    p.setFont(font);
    p.drawText(QRect(0, h / 2, w, p.fontMetrics().height()), Qt::AlignCenter, tr("(no OpenGL)"));
}

void RunVistrel3DModel::initializeGL()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    m_context = new QOpenGLContext(this);
    m_context->setFormat(format);
    if (m_context->create()) {
        m_surface = new QOffscreenSurface(nullptr, this);
        m_surface->setFormat(m_context->format());
        m_surface->create();
    }
    if (!m_surface || !m_surface->isValid() || !m_context->makeCurrent(m_surface)) {
        m_state = Context::Missing;
        update();
        return;
    }
    m_state = Context::Ready;
    // A core profile has no fixed-function pipeline: the view stays in its clear colour.
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(m_context);
    if (m_gl) {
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
    m_context->doneCurrent();
    update();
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
    // The framebuffer's size, in pixels; the widget's is in device-independent ones.
    const QRect r = ModelFrame::viewport(w, h);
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
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (pixels.isEmpty() || !m_context->makeCurrent(m_surface))
        return;
    if (!m_fbo || m_fbo->size() != pixels) {
        delete m_fbo;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(4);
        m_fbo = new QOpenGLFramebufferObject(pixels, format);
    }
    const ModelAttitude attitude = currentAttitude();
    m_fbo->bind();
    resizeGL(pixels.width(), pixels.height());
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadMatrixf(ModelFrame::projection().m.data());
    drawModel(m_base, ModelFrame::placed(m_base.placement));
    drawModel(m_model, ModelFrame::turned(m_model.placement, attitude));
    m_gl->glFlush();
    m_frame = m_fbo->toImage();
    m_frame.setDevicePixelRatio(ratio);
    m_fbo->release();
    m_context->doneCurrent();
    m_drawnAttitude = attitude;
    ++m_framesDrawn;
    emit frameDrawn();
}
