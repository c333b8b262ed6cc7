#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileUtils.h"

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::function<void(const std::string&)>& CopyCompleteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool ReplaceFileAtomically(const std::string& from, const std::string& to, const std::string& like,
                           const std::function<bool()>& stillValid) {
    struct stat model;
    if (stat(like.c_str(), &model) != 0)
        throw EInOutError("Cannot open '" + like + "': " + SysErrorMessage(errno));
    // Without O_NONBLOCK a named pipe in the file's place would hold the open for ever.
    int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) throw EInOutError("Cannot open '" + from + "': " + SysErrorMessage(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{in};
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
        throw EInOutError("Cannot copy '" + from + "': not a file");

    SafeFileWriter out(to);
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read '" + from + "': " + SysErrorMessage(errno));
        if (n == 0) break;
        out.Write(std::string_view(buf, static_cast<size_t>(n)));
    }
    out.SetModeAndTimes(model.st_mode, st.st_atim, st.st_mtim);
    out.SetOwner(model.st_uid, model.st_gid);
    out.Close();
    if (CopyCompleteHook()) CopyCompleteHook()(to);
    if (stillValid && !stillValid()) return false;  // the writer removes its copy
    out.Commit();
    return true;
}
