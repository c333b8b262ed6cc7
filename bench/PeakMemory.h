// The peak resident memory of this process image, in kB.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// VmHWM counts only this image: ru_maxrss would also keep the peak of the process that
// forked us before exec (a Python runner's own tens of MB).
inline long PeakResidentKb() {
    long kb = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kb = std::strtol(line + 6, nullptr, 10);
                break;
            }
        std::fclose(f);
    }
    if (kb < 0) {
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        kb = usage.ru_maxrss;
    }
    return kb;
}
