#pragma once

#include <QtGlobal>

// Native services of the platform, as static functions; never instantiated.
class MacOSNative
{
public:
    // True while a process with that id exists (including one we may not signal).
    [[nodiscard]] static bool isProcessRunning(qint64 pid);

private:
    MacOSNative() = delete;
};
