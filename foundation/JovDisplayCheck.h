#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Pyra {

// Whether the program can reach a window system, decided before its application object exists:
// without one, Qt ends the process with an abort (and a core dump) while making that object.
// While one check lives, a platform plugin that cannot start ends the process with one line
// "<program>: <why>" on the error output and exit code 1; the other messages of that time are held
// back and handed on when the check goes. One at a time, on the main thread.
class JovDisplayCheck
{
public:
    // atFailure runs just before such an end (to release what must not outlive the process).
    explicit JovDisplayCheck(const QString &program, std::function<void()> atFailure = {});
    ~JovDisplayCheck();
    JovDisplayCheck(const JovDisplayCheck &) = delete;
    JovDisplayCheck &operator=(const JovDisplayCheck &) = delete;

    // Why no platform plugin could start with this command line and environment ("-platform",
    // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY); empty when one may.
    [[nodiscard]] static QString missingDisplay(const QStringList &arguments);
};

} // namespace Pyra
