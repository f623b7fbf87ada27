#include "MacOSNative.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

bool MacOSNative::isProcessRunning(qint64 pid)
{
    if (pid < 1 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // signal 0 only checks that the process exists and may be signalled
    if (::kill(pid_t(pid), 0) == 0)
        return true;
    return errno == EPERM;
}
