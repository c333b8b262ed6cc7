// Settings files in the INI format. Every write goes to disk at once, as the programs open
// a settings object for one pass of reads or writes and release it after.
#pragma once

#include <string>
#include <vector>

#include "SysUtils.h"

// A settings file that cannot be written; the message names the file.
class EIniFileException : public Exception {
  public:
    using Exception::Exception;
};

class TIniFile {
  public:
    // Reads the file when it exists; a missing file reads as empty.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // Section and key names compare without regard to case; values are trimmed.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // A value that is not an integer gives the fallback.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    // Stored as an integer: any non-zero integer is true.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Raise EIniFileException when the file cannot be written. A key written with another
    // case keeps the spelling it has in the file. A value holding a CR or LF is not written:
    // the file and the value it had stay as they were.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);  // 1 or 0

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::string fileName_;
    std::vector<Section> sections_;

    const Entry* Find(const std::string& section, const std::string& key) const;
    void Save() const;
};

// The program's settings file: the executable's path with the extension ".ini".
std::string IniFileName();
