/*
 * Splits and tests file paths with '/' as the only separator, and finds the running program's file
 * through /proc/self/exe.
 */
#include "FileNames.h"

#include <sys/stat.h>
#include <unistd.h>

// A backslash is an ordinary character of a file name.
static size_t LastSeparator(std::string_view path) {
    return path.rfind('/');
}

std::string ExtractFilePath(std::string_view path) {
    size_t p = LastSeparator(path);
    // The separator stays with the folder: "/a/b.txt" gives "/a/", and a bare name gives "".
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = LastSeparator(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    // A dot counts only after the last separator: "dir.x/file" has no extension, while "a/.b"
    // gives ".b".
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return "";
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    // Only the last dot is replaced: "a.tar.gz" with ".zip" gives "a.tar.zip". A path without an
    // extension has ext appended.
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        dot = path.size();
    return std::string(path.substr(0, dot)) + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    // A lone "/" is kept, so the root never becomes empty; "a//" gives "a".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ApplicationExeName() {
    char buf[4096];
    // readlink writes no terminating zero, so only its n bytes form the name. A failure gives an
    // empty name.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ApplicationFolder() {
    return ExtractFilePath(ApplicationExeName());
}
