// Questions the scan and the output ask of the loaded airbase data.
#include <cmath>

#include "Airbase.h"
#include "AirbaseFields.h"
#include "SysUtils.h"

// Counts a file as loaded when it had more than its two header lines, whether or not any
// entry was accepted.
static bool Loaded(const TStringList& fileLines) {
    return fileLines.Count() > 2;
}

std::string AirfieldNameById(const AirbaseData& ab, int id) {
    if (!Loaded(ab.airfieldFileLines)) return "--";
    auto it = ab.AirfieldTable.find(id);
    return it == ab.AirfieldTable.end() ? "--" : it->second;
}

void AddCustomLocation(AirbaseData& ab, const std::string& name, Coord pos) {
    ab.AirbaseCoordinates.emplace(PadAirbaseKey("* " + name), pos);
}

Coord CoordDelta(Coord from, Coord to) {
    return Coord{to.x - from.x, to.y - from.y};
}

double CoordLength(Coord v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

std::string NearestAirbase(const AirbaseData& ab, Coord pos) {
    if (!Loaded(ab.coordinatesFileLines)) return "**";
    const std::vector<Coord>& positions = ab.AirbaseCoordinates.Positions();
    double best = 1.0e6;  // nothing farther than 1,000 km counts
    size_t bestIndex = positions.size();
    for (size_t i = 0; i < positions.size(); ++i) {
        double d = CoordLength(CoordDelta(positions[i], pos));
        // On equal distances the later key wins; NaN never compares.
        if (d <= best) {
            best = d;
            bestIndex = i;
        }
    }
    std::string name = bestIndex < positions.size() ? ab.AirbaseCoordinates.Names()[bestIndex] : "";
    return name + " (" + FloatToStrF(best / 1000.0, TFloatFormat::ffFixed, 15, 3) + " km)";
}
