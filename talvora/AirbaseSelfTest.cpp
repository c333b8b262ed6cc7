#include "AirbaseSelfTest.h"

#include "FormatWidth.h"
#include "TheatreAirbases.h"

void RunAirbaseSelfTest(ScanState& s, const std::string& abDataFolder) {
    const std::string path = abDataFolder + "Nevada" + ".csv";
    s.AddLog("The airbase data file:");
    s.AddLog("'" + path + "'");
    s.AddLog("");
    if (!FileExists(path)) {
        s.AddLog("No airbase data file found :(");
        s.AddLog("");
        return;
    }
    // A file that is there but cannot be read is no missing one: its error, with the
    // system's reason, ends the handler in the error box; the lines above stay.
    LoadTheatreAirbases(s, "Nevada", path);
    for (int k = 1; k <= 9; ++k)
        s.AddLog("k = " + FormatIntWidth(k, 5));
    s.AddLog("");
    const TheatreAirbases copy = GetTheatreAirbases();
    s.AddLog("TheatreName  = " + copy.GetTheatreName());
    s.AddLog("NrOfAirBases = " + IntToStr(copy.NrOfAirBases()));
    for (int i = 1; i <= copy.NrOfAirBases(); ++i) {
        try {
            const AirbaseEntry entry = copy.AirbaseAt(i);
            s.AddLog("abTable (ID / Name) = " + IntToStr(entry.GetAirbaseID()) + " / " +
                     entry.GetAirbaseName());
        } catch (const std::exception&) {
            s.AddLog("Outch outch :(");
        }
    }
    s.AddLog("");
}
