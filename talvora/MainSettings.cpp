/*
 * Reads and writes the MAIN, PATH and DESCR sections of the settings file. Each call opens its own
 * TIniFile on the given path. The read defaults match the struct's defaults.
 */
#include "MainSettings.h"

#include <cstdlib>

std::string DefaultLastUsedFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    return IncludeTrailingPathDelimiter(home && *home ? home : "/");
}

MainSettings ReadMainSettings(const std::string& iniPath, WindowBounds current) {
    TIniFile ini(iniPath);
    MainSettings s;
    // Absent keys keep the bounds the window has now.
    s.bounds = ReadWindowBounds(ini, "MAIN", current);
    s.reduceSpam = ini.ReadBool("MAIN", "ReduceSpam", true);
    s.showAirbase = ini.ReadBool("MAIN", "ShowAirbase", false);
    s.showAll = ini.ReadBool("MAIN", "ShowAll", false);
    s.lastUsed = ini.ReadString("PATH", "LastUsed", DefaultLastUsedFolder());
    return s;
}

void WriteMainSettings(const std::string& iniPath, const MainSettings& s) {
    TIniFile ini(iniPath);
    WriteWindowBounds(ini, "MAIN", s.bounds);
    ini.WriteBool("MAIN", "ReduceSpam", s.reduceSpam);
    ini.WriteBool("MAIN", "ShowAirbase", s.showAirbase);
    ini.WriteBool("MAIN", "ShowAll", s.showAll);
    // An empty folder leaves any stored LastUsed in place.
    if (!s.lastUsed.empty()) ini.WriteString("PATH", "LastUsed", s.lastUsed);
}

DescrSettings ReadDescrSettings(const std::string& iniPath, WindowBounds current) {
    TIniFile ini(iniPath);
    DescrSettings s;
    s.bounds = ReadWindowBounds(ini, "DESCR", current);
    s.wordWrap = ini.ReadBool("DESCR", "WordWrap", true);
    return s;
}

void WriteDescrSettings(const std::string& iniPath, const DescrSettings& s) {
    TIniFile ini(iniPath);
    WriteWindowBounds(ini, "DESCR", s.bounds);
    ini.WriteBool("DESCR", "WordWrap", s.wordWrap);
}
