// The settings-file reader: any bytes read without harm, and a value written goes to disk
// so that a fresh read finds it and every other value as it was.
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "IniFiles.h"

namespace {

// The section and key names the file holds, in file order: lines end at LF, CR or CR LF, as
// in every text file, and a UTF-8 byte-order mark is no part of the first line. A text
// marked as UTF-16 is decoded first by the line list, whose own target covers that; its
// names are not checked here.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> names;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return names;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string section;
    bool inSection = false;  // entries before the first section belong to none
    while (!text.empty() && names.size() < 64) {
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            section = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = true;
        } else if (size_t eq = t.find('='); inSection && eq != std::string::npos) {
            names.emplace_back(section, Trim(t.substr(0, eq)));
        }
    }
    return names;
}

// A value the programs could write: printable, no blanks at either end.
std::string PlainValue(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return Trim(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    const std::string path = WriteWorkFile("settings.ini", text);
    TIniFile ini(path);
    const auto names = NamesIn(text);
    std::vector<std::string> before;
    for (const auto& [section, key] : names) {
        FuzzCheck(ini.SectionExists(section), "a section read from the file is missing");
        before.push_back(ini.ReadString(section, key, "\x01none"));
        (void)ini.ReadInteger(section, key, -1);
        (void)ini.ReadBool(section, key, false);
    }

    const std::string value = PlainValue(text.substr(text.size() / 2));
    ini.WriteString("Fuzz Section", "LastValue", value);
    TIniFile again(path);
    FuzzCheck(again.ReadString("Fuzz Section", "LastValue", "\x01none") == value,
              "a written value reads back otherwise");
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& [section, key] = names[i];
        if (SameText(section, "Fuzz Section") && SameText(key, "LastValue")) continue;
        FuzzCheck(again.ReadString(section, key, "\x01none") == before[i],
                  "a value changed when another was written");
    }
    return 0;
}
