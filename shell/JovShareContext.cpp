#include "JovShareContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

// Qt's own setter of the context that QOpenGLContext::globalShareContext() returns.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace Pyra {

JovShareContext::~JovShareContext()
{
    install();
    if (!m_context)
        return;
    if (QOpenGLContext::globalShareContext() == m_context)
        qt_gl_set_global_share_context(nullptr);
    delete m_context;
}

void JovShareContext::start()
{
    if (m_making.isValid() || m_context)
        return;
    // set after the application object exists, so that it does not make the context itself
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QThread *guiThread = QCoreApplication::instance()->thread();
    m_making = QtConcurrent::run([guiThread] {
        auto *context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        context->moveToThread(guiThread);
        return context;
    });
}

bool JovShareContext::install()
{
    if (!m_making.isValid())
        return m_context && m_context->isValid();
    m_context = m_making.result();
    m_making = QFuture<QOpenGLContext *>();
    // installed even when it could not be made, as the application object does with its own: the
    // web engine then starts with software drawing
    qt_gl_set_global_share_context(m_context);
    return m_context->isValid();
}

} // namespace Pyra
