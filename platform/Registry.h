// The registry the 7-Zip lookup reads. There is no system registry here: values come from
// the layer's store (an INI file in the user's configuration folder, one section per key)
// and, for HKLM "SOFTWARE\7-Zip" "Path" when the store has no such key, from the folder
// where the system's 7z program is installed.
#pragma once

#include <cstdint>
#include <string>

#include "SysUtils.h"

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr unsigned KEY_READ = 0x20019;
constexpr unsigned KEY_WOW64_64KEY = 0x0100;

// The program name the lookup appends to the folder it finds.
inline constexpr const char* SevenZipProgramName = "7z";

class ERegistryException : public Exception {
  public:
    using Exception::Exception;
};

class TRegistry {
  public:
    explicit TRegistry(unsigned access = KEY_READ) : Access(access) {}
    HKEY RootKey = HKEY_CURRENT_USER;
    unsigned Access;

    bool KeyExists(const std::string& key) const;
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey() { open_.clear(); }
    bool ValueExists(const std::string& name) const;
    // "" when the value is missing; raises ERegistryException without an open key.
    std::string ReadString(const std::string& name) const;

  private:
    std::string open_;
};

// Where the store lives; tests point it at a file of their own.
std::string RegistryStorePath();
void SetRegistryStorePath(const std::string& path);
// Writes a string value into the store (creating the key).
void RegistryStoreWrite(HKEY root, const std::string& key, const std::string& name,
                        const std::string& value);
// The folder of the first "7z" on PATH, with a trailing "/"; "" when none.
std::string SystemSevenZipFolder();
