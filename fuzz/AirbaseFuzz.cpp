// The airbase file loaders (airfield table, coordinates, the self-test's theatre list) and
// the questions asked of what they loaded, over one file of any bytes.
#include <string>

#include "Airbase.h"
#include "FuzzSupport.h"
#include "HeadlessScan.h"
#include "TheatreAirbases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    const unsigned options = TakeByte(text);
    const std::string path = WriteWorkFile("Fuzz.csv", text);

    HeadlessScan h(options);
    LoadAirfieldTable(h.s, h.ab, path);
    LoadAirbaseCoordinates(h.s, h.ab, path);
    for (const auto& [id, name] : h.ab.AirfieldTable)
        FuzzCheck(AirfieldNameById(h.ab, id) == name, "a loaded airdrome ID is not found");
    (void)AirfieldNameById(h.ab, -1);
    for (const auto& [key, pos] : h.ab.AirbaseCoordinates)
        (void)NearestAirbase(h.ab, pos);
    (void)NearestAirbase(h.ab, Coord{0, 0});
    AddCustomLocation(h.ab, "FARP Fuzz", Coord{1000, -1000});
    (void)NearestAirbase(h.ab, Coord{1000, -1000});
    PrintAirfieldTable(h.s, h.ab);
    PrintAirbaseCoordinates(h.s, h.ab);

    LoadTheatreAirbases(h.s, "Fuzz", path);  // a readable file raises nothing
    const TheatreAirbases list = GetTheatreAirbases();
    for (int n = 0; n <= list.NrOfAirBases() + 1; ++n)
        (void)list.AirbaseAt(n);
    ResetCurrentTheatre();
    return 0;
}
