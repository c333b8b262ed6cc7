/*
 * Emulates a read-only registry on an INI file, with one section per root and key named "HKLM\..."
 * or "HKCU\...", whose entries are the values. RegistryStorePath chooses the file: the test
 * override first, then XDG_CONFIG_HOME, then HOME/.config. RegistryStoreWrite fills the file, and
 * TRegistry reads it again on every call. When the store has no HKLM SOFTWARE\7-Zip section, that
 * key and its Path value come from the first executable 7z on PATH. A key must be opened with
 * OpenKeyReadOnly before ValueExists or ReadString can find anything.
 */
#include "Registry.h"

#include <unistd.h>

#include <cstdlib>

#include "FileUtils.h"
#include "IniFiles.h"

namespace {

// A function-local static, so the override exists before any caller touches it; empty means no
// override.
std::string& StorePathOverride() {
    static std::string path;
    return path;
}

// Example: HKLM with "SOFTWARE/7-Zip" gives "HKLM\SOFTWARE\7-Zip", so both slash forms name one
// section; any root other than HKLM gets the HKCU prefix.
std::string SectionName(HKEY root, const std::string& key) {
    std::string k = key;
    for (char& c : k)
        if (c == '/') c = '\\';
    return (root == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + k;
}

bool IsSevenZipKey(HKEY root, const std::string& key) {
    return root == HKEY_LOCAL_MACHINE && SameText(key, "SOFTWARE\\7-Zip");
}

}  // namespace

std::string RegistryStorePath() {
    if (!StorePathOverride().empty()) return StorePathOverride();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    std::string base = config && *config ? config : "";
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/mission-tools/registry.ini";
}

void SetRegistryStorePath(const std::string& path) {
    StorePathOverride() = path;
}

void RegistryStoreWrite(HKEY root, const std::string& key, const std::string& name,
                        const std::string& value) {
    std::string path = RegistryStorePath();
    ForceDirectories(ExtractFilePath(path));
    TIniFile(path).WriteString(SectionName(root, key), name, value);
}

std::string SystemSevenZipFolder() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that an empty last entry after a trailing ':' is still visited; empty
    // entries are skipped rather than read as the current folder.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = IncludeTrailingPathDelimiter(dir) + SevenZipProgramName;
            // FileExists keeps out folders, which also pass the execute check.
            if (access(candidate.c_str(), X_OK) == 0 && FileExists(candidate))
                return IncludeTrailingPathDelimiter(dir);
        }
        start = end + 1;
    }
    return "";
}

bool TRegistry::KeyExists(const std::string& key) const {
    if (TIniFile(RegistryStorePath()).SectionExists(SectionName(RootKey, key))) return true;
    return IsSevenZipKey(RootKey, key) && !SystemSevenZipFolder().empty();
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    if (!KeyExists(key)) return false;
    open_ = key;
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
    if (open_.empty()) return false;
    TIniFile store(RegistryStorePath());
    std::string section = SectionName(RootKey, open_);
    // Once the section exists, its entries alone decide, even for the 7-Zip Path.
    if (store.SectionExists(section)) return store.ValueExists(section, name);
    return IsSevenZipKey(RootKey, open_) && SameText(name, "Path");
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (open_.empty()) throw ERegistryException("Failed to get data for '" + name + "'");
    TIniFile store(RegistryStorePath());
    std::string section = SectionName(RootKey, open_);
    if (store.SectionExists(section)) return store.ReadString(section, name, "");
    if (IsSevenZipKey(RootKey, open_) && SameText(name, "Path")) return SystemSevenZipFolder();
    return "";
}
