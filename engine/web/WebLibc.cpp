// What emscripten's C library declares and lacks, for code the browser never runs.
#include <sys/prctl.h>

#include <cerrno>

// The local game server's start calls prctl in the process it forks; in the browser
// fork() always fails, so no such process exists.
extern "C" int prctl(int, ...) {
    errno = ENOSYS;
    return -1;
}
