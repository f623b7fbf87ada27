// Preloaded into the player by tests: the folder named by VISTRELA_STILL_FOLDER shows this process
// the same times whatever happens in it, as the root of a FAT share or some FUSE file systems does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

// 2 January 1970, as such a root reads
#define STILL_TIME 86400

// Compares the text of the paths, without resolving links or relative paths. Trailing slashes are
// dropped from path but not from the variable: with "/tmp/a" set, "/tmp/a//" matches and
// "/tmp/a/b" does not. An unset or empty variable switches the library off.
static int isStill(const char *path)
{
    const char *folder = getenv("VISTRELA_STILL_FOLDER");
    if (!folder || !*folder || !path)
        return 0;
    size_t length = strlen(path);
    // Stops at length 1 so that "/" stays "/".
    while (length > 1 && path[length - 1] == '/')
        --length;
    return length == strlen(folder) && strncmp(folder, path, length) == 0;
}

static void keepStill(struct stat *status)
{
    status->st_atim.tv_sec = status->st_mtim.tv_sec = status->st_ctim.tv_sec = STILL_TIME;
    status->st_atim.tv_nsec = status->st_mtim.tv_nsec = status->st_ctim.tv_nsec = 0;
}

// RTLD_NEXT finds the definition after this library in load order; a plain call by name would come
// back here and recurse. Each wrapper has its own static pointer, looked up on its first call.
#define REAL(name) static __typeof__(name) *real; if (!real) real = (__typeof__(name) *)dlsym(RTLD_NEXT, #name)

int stat(const char *path, struct stat *status)
{
    REAL(stat);
    const int result = real(path, status);
    // Only a successful call has filled the status, so a failed one is passed on untouched.
    if (result == 0 && isStill(path))
        keepStill(status);
    return result;
}

int stat64(const char *path, struct stat64 *status)
{
    REAL(stat64);
    const int result = real(path, status);
    // The cast relies on struct stat64 and struct stat having the same layout.
    if (result == 0 && isStill(path))
        keepStill((struct stat *)status);
    return result;
}

int lstat(const char *path, struct stat *status)
{
    REAL(lstat);
    const int result = real(path, status);
    if (result == 0 && isStill(path))
        keepStill(status);
    return result;
}

int lstat64(const char *path, struct stat64 *status)
{
    REAL(lstat64);
    const int result = real(path, status);
    if (result == 0 && isStill(path))
        keepStill((struct stat *)status);
    return result;
}

int fstatat(int folder, const char *path, struct stat *status, int flags)
{
    REAL(fstatat);
    // The match looks at path alone; the folder descriptor plays no part in it.
    const int result = real(folder, path, status, flags);
    if (result == 0 && isStill(path))
        keepStill(status);
    return result;
}

int fstatat64(int folder, const char *path, struct stat64 *status, int flags)
{
    REAL(fstatat64);
    const int result = real(folder, path, status, flags);
    if (result == 0 && isStill(path))
        keepStill((struct stat *)status);
    return result;
}

int statx(int folder, const char *path, int flags, unsigned int mask, struct statx *status)
{
    REAL(statx);
    const int result = real(folder, path, flags, mask, status);
    if (result == 0 && isStill(path)) {
        // struct statx has its own layout and a birth time as well, so keepStill() cannot be used
        // here.
        status->stx_atime.tv_sec = status->stx_mtime.tv_sec = status->stx_ctime.tv_sec
            = status->stx_btime.tv_sec = STILL_TIME;
        status->stx_atime.tv_nsec = status->stx_mtime.tv_nsec = status->stx_ctime.tv_nsec
            = status->stx_btime.tv_nsec = 0;
    }
    return result;
}
