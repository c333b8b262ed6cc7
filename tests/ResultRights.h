// The rights of the files saved beside an archive, for both programs' tests: a result gives
// group and others no right the archive keeps from them.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

// While alive, new files get mask as the process's mask; the old one comes back at the end.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : saved_(umask(mask)) {}
    ~UmaskGuard() { umask(saved_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t saved_;
};

// A new result file gets the bits the mask allows, less those the archive gives no one else.
struct ResultRightsCase {
    mode_t mask, archive, saved;
};
inline const ResultRightsCase kResultRightsCases[] = {
    {022, 0600, 0600},  // a private archive: private results
    {022, 0640, 0640}, {022, 0644, 0644},
    {022, 0604, 0604}, {022, 0666, 0644},  // the mask still takes the write bits
    {022, 0400, 0600},                     // the owner's own rights are not the archive's to narrow
    {022, 0711, 0600},                     // running is no right to read
    {002, 0660, 0660}, {002, 0666, 0664},
    {002, 0604, 0604}, {077, 0644, 0600},
};

inline std::string ResultRightsTrace(const ResultRightsCase& c) {
    char text[64];
    snprintf(text, sizeof text, "umask %03o, archive %04o", c.mask, c.archive);
    return text;
}

// The permission bits of the file the path names, a link itself; -1 when there is none.
inline int ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
