#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool IsReadOnlyFile(const FileAt& file) {
    struct stat st;
    return fstatat(file.dir, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::function<void(const std::string&)>& CopyCompleteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

bool ReplaceFileAtomically(const FileAt& from, const FileAt& to, const FileAt& like,
                           const std::function<bool()>& stillValid) {
    // The bits and the attributes come from the one file opened here, never from a name that
    // may lead elsewhere by the time the second is read. Opened for its status only: a file
    // the user may write but not read is a model all the same.
    const int likeFd = openat(like.dir, like.name.c_str(),
                              O_PATH | O_CLOEXEC | (like.InHeldFolder() ? O_NOFOLLOW : 0));
    struct stat model;
    std::string reason;
    if (likeFd < 0 || fstat(likeFd, &model) != 0)
        reason = SysErrorMessage(errno);
    else if (S_ISLNK(model.st_mode))
        reason = "a link was put in its place";  // no loop, as the system's ELOOP would say
    if (!reason.empty()) {
        if (likeFd >= 0) close(likeFd);
        throw EInOutError("Cannot open '" + like.shown + "': " + reason);
    }
    ExtendedAttributes attributes = ReadExtendedAttributes(likeFd);
    close(likeFd);
    SafeFileWriter out(to);
    const struct stat st = CopyContents(from, out);
    out.SetModeAndTimes(model.st_mode, st.st_atim, st.st_mtim);
    out.SetOwner(model.st_uid, model.st_gid);
    out.SetAttributes(std::move(attributes));
    out.Close();
    if (CopyCompleteHook()) CopyCompleteHook()(to.shown);
    if (stillValid && !stillValid()) return false;  // the writer removes its copy
    out.Commit();
    return true;
}
