/*
 * Writes one coalition's block of the overview CSV and, when logging is on, its group outline in
 * the log. WriteGroupDetails walks the countries in order and, inside each country, the categories
 * in kSteps order. For each group it sets the DetailsWriter's country and five group columns, then
 * hands the group to that category's row writer. The writer's counter runs on across all countries
 * of the coalition. countryFresh and groupFresh are raised again for each new country and group,
 * so the first row under each one carries those columns.
 */
#include "DetailsWriter.h"
#include "Output.h"

namespace {

// One category's code and texts: word fills the Category column of the CSV, while listed and
// outline only go to the log.
struct CategoryStep {
    int code;
    const char* word;     // group columns
    const char* listed;   // group count line
    const char* outline;  // outline line
    bool typed;           // outline names the type of unit 1
};

// The order rows are written in: planes, helicopters, ships, statics, vehicles.
constexpr CategoryStep kSteps[] = {
    {catPlane, "airplane", " airplane group(s)", ">> airplane group ", true},
    {catHelicopter, "helicopter", " helicopter group(s)", ">> helicopter group ", true},
    {catShip, "ship", " ship group(s)", ">> ship group ", true},
    {catStatic, "farp", " static group(s)", ">> static group ", false},
    {catVehicle, "tacan", " vehicle group(s)", ">> vehicle group ", false},
};

const std::string kHyphens47(47, '-');

// Logs for example ">> ship group 2 named 'Alpha' - index [7] - has 3 <type of unit 1> unit(s)";
// for static and vehicle groups the type is left out.
void LogOutline(ScanState& s, const CategoryStep& step, int m, const TMizGroup& g) {
    std::string line = step.outline;
    line += std::to_string(m) + " named '" + g.GetName() + "' - index [" +
            std::to_string(g.GetIndex()) + "] - has " + std::to_string(g.GetUnitCount());
    if (step.typed) line += " " + g.UnitRef(1).GetType();
    line += " unit(s)";
    s.AddLog(line);
}

// Rebuilds the five group fields, each closed by ";". A late-activated, not hidden ship group 2 of
// 3 named Alpha gives "ship;g2/3;Alpha;;Late;".
void SetGroupColumns(DetailsWriter& w, const CategoryStep& step, int m, int n, const TMizGroup& g) {
    std::string& c = w.groupColumns;
    c.clear();
    c += step.word;
    c += ";g";
    AppendInt(c, m);
    c += '/';
    AppendInt(c, n);
    c += ';';
    AppendField(c, g.GetName());
    c += g.IsHidden() ? "Hidden;" : ";";
    c += g.IsLateActivation() ? "Late;" : ";";
}

}  // namespace

void WriteGroupDetails(ScanState& s, const AirbaseData& ab, const TMizCoalition& coalition) {
    const int countries = coalition.GetCountryCount();
    bool anyGroups = false;
    // Stops at the first country that has a group; a coalition with no groups writes nothing at
    // all, not even its header lines.
    for (int k = 1; k <= countries && !anyGroups; ++k)
        anyGroups = coalition.CountryRef(k).GetGroupCount() > 0;
    if (!anyGroups) return;

    s.AddCsvLine("Coalition:;'" + coalition.GetKey() + "'");
    s.AddLog(kHyphens47);
    s.AddLog("Coalition: '" + coalition.GetKey() + "'");
    s.AddCsvLine(
        "Count;Country;Category;Group;Name;Hidden (No);Late (No);"
        "Start;AFB;Airbase (nearest);End;AFB;Airbase;Unit;ID;Type;NVG;Parking;"
        "Name;Skin;Callsign;Skill;COM;TACAN;ICLS;1st Heading;");

    // counter starts at 1 once per coalition and is not reset for each country, so the Count
    // column numbers every row of the block.
    DetailsWriter w{s, ab, 1, {}, {}, true, true, {}};
    w.row.reserve(512);
    w.groupColumns.reserve(128);
    for (int k = 1; k <= countries; ++k) {
        const TMizCountry& country = coalition.CountryRef(k);
        if (country.GetGroupCount() == 0) continue;
        w.countryName = country.GetName();
        w.countryFresh = true;
        s.AddLog(kHyphens47);
        if (s.logEnabled) {
            s.AddLog(">> country " + std::to_string(k) + " - " + country.GetName());
            for (const CategoryStep& step : kSteps) {
                int n = country.GetCategoryGroupCount(step.code);
                if (n > 0) s.AddLog(">> " + std::to_string(n) + step.listed);
            }
        }
        for (const CategoryStep& step : kSteps) {
            int n = country.GetCategoryGroupCount(step.code);
            for (int m = 1; m <= n; ++m) {
                const TMizGroup& g = country.GroupRef(m, step.code);
                if (s.logEnabled) LogOutline(s, step, m, g);
                SetGroupColumns(w, step, m, n, g);
                w.groupFresh = true;
                switch (step.code) {
                    case catPlane:
                        WriteAircraftRows(w, g, true);
                        break;
                    case catHelicopter:
                        WriteAircraftRows(w, g, false);
                        break;
                    case catShip:
                        WriteShipRows(w, g);
                        break;
                    case catStatic:
                        WriteFarpRows(w, g);
                        break;
                    case catVehicle:
                        WriteTacanRows(w, g);
                        break;
                }
            }
        }
    }
    s.AddLog(kHyphens47);
}
