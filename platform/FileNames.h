// File names split and changed, existence tests, and where the running program lives.
#pragma once

#include <string>
#include <string_view>

// Path up to and including the last "/"; "" when none.
std::string ExtractFilePath(std::string_view path);
// What follows the last separator.
std::string ExtractFileName(std::string_view path);
// Extension with its dot, "" when none.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
// Without its trailing "/" (all of them), except that the root stays "/".
std::string ExcludeTrailingPathDelimiter(std::string_view path);

bool FileExists(const std::string& path);       // regular file (after links)
bool DirectoryExists(const std::string& path);  // directory (after links)

// Full path of the running executable, its folder with a trailing "/".
std::string ApplicationExeName();
std::string ApplicationFolder();
