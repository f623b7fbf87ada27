#pragma once

#include <QFuture>

class QOpenGLContext;

namespace Pyra {

// The OpenGL context that the windows' contexts and the web engine's views share. Making the first
// context loads the graphics driver, which takes long with a software driver: it is made on a pool
// thread while the main document loads, and installed before any window draws.
class JovShareContext
{
public:
    JovShareContext() = default;
    ~JovShareContext();
    JovShareContext(const JovShareContext &) = delete;
    JovShareContext &operator=(const JovShareContext &) = delete;

    // Starts making the context; needs the application object.
    void start();
    // Waits for the context and makes it the application's shared one; false when the platform
    // could not make it.
    bool install();

private:
    QFuture<QOpenGLContext *> m_making;
    QOpenGLContext *m_context = nullptr;
};

} // namespace Pyra
