#include "LinkResolve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

namespace {

// The system's own limit on the links one lookup follows.
constexpr int kMaxLinks = 40;

// One open descriptor, closed when replaced or destroyed.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    bool Open() const { return fd_ >= 0; }
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Puts path's components before the rest still to walk. A trailing "/" leaves "." last, so the
// final component must then be a folder, as the system demands.
void PutFirst(std::deque<std::string>& rest, const std::string& path) {
    std::deque<std::string> parts;
    for (size_t at = 0; at < path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    if (!path.empty() && path.back() == '/') parts.push_back(".");
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

LinkEnd Failed(int error) {
    return {FolderHold::Unheld(error), {}};
}

// The end of the walk: the path descriptor of the folder reopened for reading, as FolderHold
// holds folders.
LinkEnd EndIn(const Descriptor& folder, std::string name) {
    const int fd = openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(errno);
    return {FolderHold(fd), std::move(name)};
}

}  // namespace

LinkEnd FollowLinks(int dir, const std::string& path) {
    // The system finds nothing under an empty path.
    if (path.empty()) return Failed(ENOENT);
    Descriptor at(path[0] == '/' ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                 : fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!at.Open()) return Failed(errno);
    std::deque<std::string> rest;
    PutFirst(rest, path);
    int links = 0;
    while (!rest.empty()) {
        std::string name = std::move(rest.front());
        rest.pop_front();
        Descriptor next(openat(at.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.Open()) {
            if (errno == ENOENT && rest.empty()) return EndIn(at, std::move(name));
            return Failed(errno);
        }
        struct stat st;
        if (fstat(next.Get(), &st) != 0) return Failed(errno);
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) return Failed(ELOOP);
            // Read through the descriptor just opened: the link itself, not a name looked up
            // again.
            char target[PATH_MAX];
            const ssize_t length = readlinkat(next.Get(), "", target, sizeof target);
            if (length < 0) return Failed(errno);
            if (length == 0) return Failed(ENOENT);
            if (length == static_cast<ssize_t>(sizeof target)) return Failed(ENAMETOOLONG);
            if (target[0] == '/') {
                at = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!at.Open()) return Failed(errno);
            }
            PutFirst(rest, std::string(target, length));
            continue;
        }
        if (rest.empty()) return EndIn(at, std::move(name));
        if (!S_ISDIR(st.st_mode)) return Failed(ENOTDIR);
        at = std::move(next);
    }
    // Not reached: a path that is not empty always has a component, "." at least.
    return Failed(ENOENT);
}
