#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileUtils.h"
#include "SysUtils.h"

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

void ReplaceFileAtomically(const std::string& from, const std::string& to) {
    // A named pipe is refused below instead of holding the open for ever.
    int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) throw EInOutError("Cannot open '" + from + "': " + SysErrorMessage(errno));
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        throw EInOutError("Cannot copy '" + from + "': not a file");
    }
    try {
        SafeFileWriter out(to);
        char buf[1 << 16];
        for (;;) {
            ssize_t n = read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw EInOutError("Cannot read '" + from + "': " + SysErrorMessage(errno));
            if (n == 0) break;
            out.Write(std::string_view(buf, static_cast<size_t>(n)));
        }
        // Like the system's file copy, the copy keeps the source's bits and date.
        out.SetModeAndTimes(st.st_mode, st.st_atim, st.st_mtim);
        out.Commit();
    } catch (...) {
        close(in);
        throw;
    }
    close(in);
}
