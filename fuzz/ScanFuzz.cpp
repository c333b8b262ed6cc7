// One whole scan of a mission text with its dictionary, headless, with the theatres'
// airbase files from data/abData. Input: one option byte, then the mission, then a NUL
// byte and the dictionary. A scan may end with our EScanError (the shell reports it); any
// other way out is a fault.
#include <string>

#include "FuzzSupport.h"
#include "HeadlessScan.h"
#include "ScanMission.h"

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
    } catch (const EScanError&) {
    }
    return 0;
}
