/*
 * Reports the running user, the host name and a title built from the executable's name, returning
 * "" whenever the system gives no answer.
 */
#include "SysInfo.h"

#include <pwd.h>
#include <unistd.h>

#include "SysUtils.h"

std::string UserName() {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    // The effective user's password entry comes first, and the session's login name is the
    // fallback.
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    char name[256];
    if (getlogin_r(name, sizeof name) == 0) return name;
    return "";
}

std::string ComputerName() {
    char name[256] = {};
    // The buffer is zeroed and its last byte held back, so a cut-off name still ends in a null.
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string DefaultApplicationTitle(const std::string& exeName) {
    std::string name = ExtractFileName(exeName);
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    if (name.size() > 1) name = name.substr(0, 1) + LowerCase(name.substr(1));
    return name;
}
