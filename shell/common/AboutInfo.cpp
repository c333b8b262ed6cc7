/*
 * Returns the effective user's name, the host name and the executable's file name as strings; the
 * first two give an empty string when the system call fails.
 */
#include "AboutInfo.h"

#include <pwd.h>
#include <unistd.h>

#include "SysUtils.h"

std::string GetUserNameStr() {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "";
}

std::string GetComputerNameStr() {
    char buf[256] = {};
    // One byte is held back and stays zero, so the buffer is terminated even when the name is cut.
    if (gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

std::string GetUserAtComputer() {
    return GetUserNameStr() + "@" + GetComputerNameStr();
}

std::string GetExeFileName() {
    return ExtractFileName(ApplicationExeName());
}
