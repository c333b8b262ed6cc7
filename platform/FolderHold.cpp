#include "FolderHold.h"

#include <unistd.h>

#include <cerrno>

FolderHold::~FolderHold() {
    Reset();
}

FolderHold::FolderHold(FolderHold&& other) noexcept : fd_(other.fd_), error_(other.error_) {
    other.fd_ = -1;
}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderHold::Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    error_ = 0;
}

bool FolderHold::Open(const std::string& folder) {
    Reset();
    fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
    return fd_ >= 0;
}

int OpenForReading(const FileAt& file) {
    // Without O_NONBLOCK a named pipe in the file's place would hold the open for ever.
    return openat(file.dir, file.name.c_str(),
                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | (file.InHeldFolder() ? O_NOFOLLOW : 0));
}
