// Locales for tests that must run the same on every machine, one with only C and POSIX
// installed too: made from the system's locale sources into a temporary folder that LOCPATH
// names while they are in use, and the user's locale switched to one of them.
#pragma once

#include <locale.h>
#include <sys/stat.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "TestSupport.h"

// The locales named ("de_DE.UTF-8", "de_DE.ISO-8859-1", "C.UTF-8"; "C" and "POSIX" are built
// into the C library and need nothing), made with localedef from /usr/share/i18n into a
// temporary folder that LOCPATH names while the object lives. With LOCPATH set the C library
// looks for locales there alone, so a test names every locale it switches to.
class BuiltLocales {
  public:
    explicit BuiltLocales(const std::vector<std::string>& names) {
        const std::string sources = "/usr/share/i18n/";
        for (const std::string& name : names) {
            if (name == "C" || name == "POSIX") continue;
            // "ca_ES.UTF-8@valencia": source "ca_ES@valencia", character map "UTF-8".
            const size_t dot = name.find('.');
            const size_t at = name.find('@');
            const std::string modifier = at == std::string::npos ? "" : name.substr(at);
            const std::string source = name.substr(0, dot) + modifier;
            const std::string charmap =
                dot == std::string::npos ? "UTF-8" : name.substr(dot + 1, at - dot - 1);
            if (!FileExists(sources + "locales/" + source) ||
                (!FileExists(sources + "charmaps/" + charmap + ".gz") &&
                 !FileExists(sources + "charmaps/" + charmap))) {
                missing_ = "the locale sources for " + name + " are not in " + sources +
                           " (Debian's package locales has them; scripts/setup.sh installs it)";
                return;
            }
            const int rc =
                RunProgram({"localedef", "--quiet", "-i", source, "-f", charmap, folder_ / name});
            if (rc == -1 || rc == 127) {
                missing_ = "localedef does not run (Debian's package libc-bin has it)";
                return;
            }
            // Exit code 1 means warnings only; the locale must load all the same.
            EnvironmentVariable path("LOCPATH", folder_.path);
            locale_t made = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
            if (!made) {
                ADD_FAILURE() << "localedef made no usable " << name << " (exit code " << rc << ")";
                missing_ = name + " could not be made";
                return;
            }
            freelocale(made);
        }
        path_.emplace("LOCPATH", folder_.path);
    }
    // Why the locales are not there; "" when they are.
    const std::string& Missing() const { return missing_; }

  private:
    TempDir folder_;
    std::string missing_;
    std::optional<EnvironmentVariable> path_;  // goes before the folder
};

// While alive, the user's locale is name (LC_ALL) and FormatSettings() has been read from it;
// the old locale and settings come back at the end.
class UserLocale {
  public:
    explicit UserLocale(const std::string& name) : all_("LC_ALL", name) {
        LoadUserFormatSettings();
    }
    ~UserLocale() { FormatSettings() = saved_; }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

  private:
    TFormatSettings saved_ = FormatSettings();
    EnvironmentVariable all_;
};

// The file's last-write time to two seconds, as the C library writes the locale's date and
// time ("%x %X"), the date alone at exactly midnight: what the About windows show under it.
inline std::string FileDateInLocale(const std::string& file, const std::string& locale) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0) return "no date for " + file;
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    local.tm_sec &= ~1;
    const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
    locale_t loc = newlocale(LC_TIME_MASK, locale.c_str(), static_cast<locale_t>(0));
    if (!loc) return "no locale " + locale;
    char text[100];
    strftime_l(text, sizeof text, midnight ? "%x" : "%x %X", &local, loc);
    freelocale(loc);
    return text;
}
