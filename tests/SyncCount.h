// Counts the flushes to disk (fsync) that the test program's own code asks for, so a test can
// tell a scratch copy from a file that must survive a crash. Include it in one source file of
// a test program only: it defines fsync for the whole program, which still flushes as before.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

inline std::atomic<int> fsyncCalls{0};

extern "C" int fsync(int fd) {
    ++fsyncCalls;
    return static_cast<int>(syscall(SYS_fsync, fd));
}
