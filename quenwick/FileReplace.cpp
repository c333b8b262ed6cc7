#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "FileUtils.h"
#include "SysUtils.h"

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

namespace {

std::string ResolvedTarget(const std::string& to) {
    struct stat st;
    if (lstat(to.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return to;
    char buf[PATH_MAX];
    if (!realpath(to.c_str(), buf))
        throw EInOutError("Cannot follow '" + to + "': " + SysErrorMessage(errno));
    return buf;
}

void Fail(const std::string& what, const std::string& file, int err, int fd,
          const std::string& temp) {
    if (fd >= 0) close(fd);
    if (!temp.empty()) unlink(temp.c_str());
    throw EInOutError(what + " '" + file + "': " + SysErrorMessage(err));
}

}  // namespace

void ReplaceFileAtomically(const std::string& from, const std::string& to) {
    const std::string target = ResolvedTarget(to);
    if (IsReadOnlyFile(target))
        throw EInOutError("Cannot replace '" + target + "': the file is read-only");

    // A named pipe is refused below instead of holding the open for ever.
    int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) Fail("Cannot open", from, errno, -1, "");
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        throw EInOutError("Cannot copy '" + from + "': not a file");
    }

    std::string folder = ExtractFilePath(target);
    std::string pattern = folder + "." + ExtractFileName(target) + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        int err = errno;
        close(in);
        Fail("Cannot create a file beside", target, err, -1, "");
    }
    std::string tempPath(temp.data());

    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            close(in);
            Fail("Cannot read", from, err, out, tempPath);
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                int err = errno;
                close(in);
                Fail("Cannot write", tempPath, err, out, tempPath);
            }
            done += w;
        }
    }
    close(in);
    // Like the system's file copy, the copy keeps the source's date.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (fchmod(out, st.st_mode & 07777) != 0 || futimens(out, times) != 0 || fsync(out) != 0)
        Fail("Cannot write", tempPath, errno, out, tempPath);
    if (close(out) != 0) Fail("Cannot write", tempPath, errno, -1, tempPath);
    if (std::rename(tempPath.c_str(), target.c_str()) != 0)
        Fail("Cannot replace", target, errno, -1, tempPath);
    // The rename itself reaches the disk with the folder.
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}
