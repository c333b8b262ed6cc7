/*
 * Keeps an INI file's sections and key=value entries in memory. The constructor reads them once,
 * and Save writes all of them back after every Write call. Lookups match section and key names
 * regardless of case, and the first match wins. A file that cannot be loaded starts with no
 * entries. Later changes made to the file on disk are not seen, and the next write replaces them.
 */
#include "IniFiles.h"

#include <sstream>

#include "FileUtils.h"
#include "TStringList.h"

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // Read as every text file is: a mark an editor put before the first section is dropped.
    TStringList lines;
    try {
        lines.LoadFromFile(fileName_);
    } catch (const Exception&) {
        return;  // no file (yet): no entries
    }
    for (int i = 0; i < lines.Count(); ++i) {
        std::string t = Trim(lines[i]);
        if (t.empty() || t[0] == ';') continue;
        // A section line names the text between '[' and the first ']', trimmed, or the rest of the
        // line when there is no ']'. Sections with the same name stay separate.
        if (t[0] == '[') {
            size_t close = t.find(']');
            sections_.push_back(
                {Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                 {}});
            continue;
        }
        size_t eq = t.find('=');
        // Lines without '=' and entries before any section are dropped. A line splits at its first
        // '=', so "a=b=c" gives key "a" and value "b=c".
        if (eq == std::string::npos || sections_.empty()) continue;
        sections_.back().entries.push_back({Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))});
    }
}

const TIniFile::Entry* TIniFile::Find(const std::string& section, const std::string& key) const {
    // Sections of the same name are searched in order, so a key missing from the first one is
    // still found in a later one.
    for (const Section& s : sections_)
        if (SameText(s.name, section))
            for (const Entry& e : s.entries)
                if (SameText(e.key, key)) return &e;
    return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    const Entry* e = Find(section, key);
    return e ? e->value : fallback;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    const Entry* e = Find(section, key);
    return e ? StrToIntDef(e->value, fallback) : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    // Any nonzero number reads as true, while a value that is not a number, such as "yes", gives
    // the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
    for (const Section& s : sections_)
        if (SameText(s.name, section)) return true;
    return false;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Find(section, key) != nullptr;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // A line break would end the value and start lines of its own in the file; such a value
    // is not kept and the earlier one stays.
    if (value.find_first_of("\r\n") != std::string::npos) return;
    Section* target = nullptr;
    // Writes go to the first section with this name. A new section keeps the caller's spelling and
    // is added last.
    for (Section& s : sections_)
        if (SameText(s.name, section)) {
            target = &s;
            break;
        }
    if (!target) {
        sections_.push_back({section, {}});
        target = &sections_.back();
    }
    bool found = false;
    for (Entry& e : target->entries)
        if (SameText(e.key, key)) {
            e.value = value;
            found = true;
            break;
        }
    if (!found) target->entries.push_back({key, value});
    // Each write rewrites the whole file at once.
    Save();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::Save() const {
    std::ostringstream text;
    // Sections are separated by one blank line and every line ends in CRLF. Comments and lines
    // dropped while reading are not written back.
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i) text << "\r\n";
        text << '[' << sections_[i].name << "]\r\n";
        for (const Entry& e : sections_[i].entries)
            text << e.key << '=' << e.value << "\r\n";
    }
    try {
        WriteFileSafely(fileName_, text.str());
    } catch (const EInOutError& e) {
        // The write error's own message is kept inside the one raised here, next to the file name.
        throw EIniFileException("Unable to write to " + fileName_ + " (" + e.Message() + ")");
    }
}

std::string IniFileName() {
    return ChangeFileExt(ApplicationExeName(), ".ini");
}
