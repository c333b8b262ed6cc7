// A name only one process may hold at a time: an exclusive lock on a file named after it
// in the user's lock folder. The lock ends with the holder, also when it crashes.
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

// The folder of the user's lock files, with a trailing "/": "mission-tools" in the ".config"
// folder of the home the system records for the user (the folder of the user's registry
// store), or a folder of the user's own under /tmp for a user without a home or one whose home
// cannot hold such a folder of the user's own. Every start of one user finds the same folder,
// whatever its environment says: su, sudo, ssh and the desktop hand on different ones. Only
// $MISSION_TOOLS_LOCK_FOLDER, which nothing but a test run beside the user's own programs
// sets, names another. Empty when the folder found is anything but the user's own one that no
// one else may write to, of mode 0700 under /tmp: another user's folder, a folder others may
// write to, a link or a file in its place.
std::string UserLockFolder();
