// One whole scan of a mission text with its dictionary, headless, with the theatres'
// airbase files from data/abData. Input: one option byte, then the mission, then a NUL
// byte and the dictionary. A scan may end with our EScanError (the shell reports it); any
// other way out is a fault, and so is an EScanError that carries a library's own error
// (an index or conversion the code should have checked).
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "HeadlessScan.h"
#include "ScanMission.h"

namespace {

// Texts of the standard library's exceptions, which the scan wraps into its own message.
bool CarriesLibraryError(std::string_view message) {
    for (std::string_view text : {"basic_string", "vector", "map::at", "stoi", "stol", "stod",
                                  "bad_alloc", "bad_function_call", "unknown error"})
        if (message.find(text) != std::string_view::npos) return true;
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
        if (CarriesLibraryError(e.what())) {
            std::fprintf(stderr, "scan error: %s\n", e.what());
            FuzzCheck(false, "the scan ended on a library error");
        }
    }
    return 0;
}
