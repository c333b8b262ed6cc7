// A name only one process may hold at a time: an exclusive lock on a file named after it
// in the user's runtime folder. The lock ends with the holder, also when it crashes.
#pragma once

#include <string>

class TNamedMutex {
  public:
    // Takes the name at once. AlreadyExists() tells whether another holder had it; the
    // object then holds nothing.
    explicit TNamedMutex(const std::string& name);
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    bool Held() const { return fd_ >= 0; }
    bool AlreadyExists() const { return alreadyExists_; }
    const std::string& LockFile() const { return lockFile_; }
    void Close();

  private:
    int fd_ = -1;
    bool alreadyExists_ = false;
    std::string lockFile_;
};

// $XDG_RUNTIME_DIR, else a folder of the user's own under /tmp; with a trailing "/". Empty
// when the name under /tmp is taken by anything else: another user's folder, a folder
// others may write to, a link.
std::string UserRuntimeFolder();
