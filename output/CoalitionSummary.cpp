/*
 * Logs a coalition summary: a rule, how many countries have groups, then each such country's group
 * and unit totals with its nonzero counts by unit kind.
 */
#include "Output.h"

void PrintCoalitionSummary(ScanState& s, const TMizCoalition& coalition) {
    // Returns early so the loops are not run when logging is off.
    if (!s.logEnabled) return;  // every line goes through the gated log
    const int n = coalition.GetCountryCount();
    int withGroups = 0;
    for (int k = 1; k <= n; ++k)
        if (coalition.CountryRef(k).GetGroupCount() > 0) ++withGroups;
    // A coalition whose countries have no groups logs nothing at all, not even the rule.
    if (withGroups == 0) return;

    s.AddLog(std::string(65, '-'));
    s.AddLog("Coalition " + coalition.GetKey() + " has " + std::to_string(withGroups) +
             " countries");
    struct Line {
        const char* label;
        int (TMizCountry::*count)() const;
    };
    // Each row pairs a label with a TMizCountry counter, called through a member pointer in the
    // order shown.
    static constexpr Line kLines[] = {
        {"   - airplanes   = ", &TMizCountry::GetPlaneUnitCount},
        {"   - helicopters = ", &TMizCountry::GetHelicopterUnitCount},
        {"   - ships       = ", &TMizCountry::GetShipUnitCount},
        {"   - statics     = ", &TMizCountry::GetStaticUnitCount},
        {"   - vehicles    = ", &TMizCountry::GetVehicleUnitCount},
    };
    // Countries are numbered from 1 to GetCountryCount.
    for (int k = 1; k <= n; ++k) {
        const TMizCountry& country = coalition.CountryRef(k);
        if (country.GetGroupCount() == 0) continue;
        s.AddLog("  " + country.GetName() + " has " + std::to_string(country.GetGroupCount()) +
                 " groups with " + std::to_string(country.GetUnitCount()) + " units in total");
        for (const Line& line : kLines) {
            int units = (country.*line.count)();
            // Unit kinds with a count of zero are left out of the log.
            if (units > 0) s.AddLog(line.label + std::to_string(units));
        }
    }
}
