/*
 * Returns the override path while one is set, otherwise IniFileName(); the override lives in a
 * function-local static.
 */
#include "TalvoraIni.h"

#include "IniFiles.h"

namespace {
std::string& Override() {
    static std::string path;
    return path;
}
}  // namespace

std::string TalvoraIniPath() {
    return Override().empty() ? IniFileName() : Override();
}
void SetTalvoraIniPath(const std::string& path) {
    Override() = path;
}
