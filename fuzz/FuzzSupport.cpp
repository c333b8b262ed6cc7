#include "FuzzSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "FolderHold.h"

namespace {

// The work folder: made new by mkdtemp (mode 0700), so no other user can have made it first
// or put anything in it, and held open from then on.
struct WorkFolder {
    std::string path;  // ending in '/'
    int fd = -1;
};

const WorkFolder& TheWorkFolder();

// Removes the work folder by its own name: what is in it through the folder held open, then
// the name itself, which rmdir never follows.
void RemoveWorkFolder() {
    const WorkFolder& work = TheWorkFolder();
    EmptyFolderAt(work.fd);
    close(work.fd);
    rmdir(work.path.substr(0, work.path.size() - 1).c_str());
}

WorkFolder MakeWorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string folder = (base == "/" ? "" : base) + "/fuzz-work-XXXXXX";
    FuzzCheck(mkdtemp(folder.data()) != nullptr, "cannot make the fuzz work folder");
    WorkFolder work{folder + "/",
                    open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    FuzzCheck(work.fd >= 0, "cannot open the fuzz work folder");
    return work;
}

const WorkFolder& TheWorkFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static objects
    // are gone.
    static const WorkFolder* work = [] {
        auto* made = new WorkFolder(MakeWorkFolder());
        std::atexit(RemoveWorkFolder);
        return made;
    }();
    return *work;
}

}  // namespace

const std::string& FuzzWorkFolder() {
    return TheWorkFolder().path;
}

std::string WriteWorkFile(const std::string& name, std::string_view bytes) {
    const WorkFolder& work = TheWorkFolder();
    // A new file in the folder held open: whatever stood at the name before goes first.
    unlinkat(work.fd, name.c_str(), 0);
    const int fd =
        openat(work.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    FuzzCheck(fd >= 0, "cannot make the fuzz input file");
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) bytes.remove_prefix(static_cast<size_t>(n));
    }
    FuzzCheck(close(fd) == 0 && written, "cannot write the fuzz input file");
    return work.path + name;
}

uint8_t TakeByte(std::string_view& text) {
    if (text.empty()) return 0;
    uint8_t b = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    return b;
}

void FuzzCheck(bool ok, const char* message) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", message);
    std::abort();
}
