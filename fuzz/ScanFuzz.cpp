// One whole scan of a mission text with its dictionary, headless, with the theatres'
// airbase files from data/abData. Input: one option byte, then the mission, then a NUL
// byte and the dictionary. A scan may end with our EScanError (the shell reports it); any
// other way out is a fault, and so is an EScanError that carries a library's own error
// (an index or conversion the code should have checked).
#include <algorithm>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "HeadlessScan.h"
#include "ScanMission.h"

namespace {

// The error that stopped the scan, as its message ends with it: after "Mission line N
// <the line, quoted> could not be read: " or after the text-read prefix. Empty for an
// unexpected end of the text.
std::string_view StoppingError(std::string_view message, const TStringList& lines) {
    constexpr std::string_view kRead = "The analysis failed after the mission text was read: ";
    constexpr std::string_view kLine = "Mission line ";
    if (message.starts_with(kRead)) return message.substr(kRead.size());
    if (!message.starts_with(kLine)) return {};
    size_t end = kLine.size();
    int number = 0;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9')
        number = number * 10 + (message[end++] - '0');
    FuzzCheck(number >= 1 && number <= lines.Count(), "a scan error names no mission line");
    const size_t quoted = std::min<size_t>(Trim(lines[number - 1]).size(), 80) + 2;
    const size_t at = end + 1 + quoted + 20;  // " could not be read: "
    FuzzCheck(at <= message.size() && message.substr(at - 19, 19) == "could not be read: ",
              "a scan error message out of its form");
    return message.substr(at);
}

// The standard library's own exceptions begin with these texts; ours begin otherwise (with
// the quoted value, for one).
bool IsLibraryError(std::string_view error) {
    for (std::string_view text : {"basic_string", "vector", "map::at", "stoi", "stol", "stod",
                                  "std::", "bad_", "unknown error"})
        if (error.starts_with(text)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    const unsigned options = TakeByte(text);
    const size_t nul = text.find('\0');
    const std::string_view mission = text.substr(0, nul);
    const std::string_view dictionary =
        nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);

    HeadlessScan h(options);
    h.s.abDataFolder = SOURCE_DIR "/data/abData/";
    h.s.archivePath = FuzzWorkFolder() + "fuzz.miz";
    h.s.missionLines.SetText(mission);
    h.s.dictLines.SetText(dictionary);
    try {
        ScanMission(h.s, h.ab);
    } catch (const EScanError& e) {
        if (IsLibraryError(StoppingError(e.what(), h.s.missionLines))) {
            std::fprintf(stderr, "scan error: %s\n", e.what());
            FuzzCheck(false, "the scan ended on a library error");
        }
    }
    return 0;
}
