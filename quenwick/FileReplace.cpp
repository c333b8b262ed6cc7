#include "FileReplace.h"

#include <sys/stat.h>

#include "FileUtils.h"

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

void ReplaceFileAtomically(const std::string& from, const std::string& to) {
    CopyFile(from, to, true, true);
}
