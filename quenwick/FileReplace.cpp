#include "FileReplace.h"

#include <sys/stat.h>

#include <cerrno>

#include "FileUtils.h"

bool IsReadOnlyFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::function<void(const std::string&)>& CopyCompleteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool ReplaceFileAtomically(const std::string& from, const std::string& to, const std::string& like,
                           const std::function<bool()>& stillValid) {
    struct stat model;
    if (stat(like.c_str(), &model) != 0)
        throw EInOutError("Cannot open '" + like + "': " + SysErrorMessage(errno));
    SafeFileWriter out(to);
    const struct stat st = CopyContents(from, out);
    out.SetModeAndTimes(model.st_mode, st.st_atim, st.st_mtim);
    out.SetOwner(model.st_uid, model.st_gid);
    out.SetAttributes(ReadExtendedAttributes(like));
    out.Close();
    if (CopyCompleteHook()) CopyCompleteHook()(to);
    if (stillValid && !stillValid()) return false;  // the writer removes its copy
    out.Commit();
    return true;
}
