/*
 * Gathers a coalition's ship units and FARP units into s.linkUnits, keyed by unit ID with name and
 * site position, so the start and landing columns can name the unit a group links to.
 * PrintLinkUnitsTable lists these entries in the log.
 */
#include "FormatWidth.h"
#include "Output.h"

namespace {

// The first unit entered under an ID keeps it.
void Enter(ScanState& s, const TMizUnit& unit) {
    Coord pos = unit.GetSitePos();
    // try_emplace leaves an existing entry untouched, so when two units share an ID, the one met
    // first (by country, ships before statics) keeps it.
    s.linkUnits.try_emplace(unit.GetUnitId(),
                            TMizLinkUnit{unit.GetUnitId(), unit.GetName(), pos.x, pos.y});
}

}  // namespace

void CollectLinkUnits(ScanState& s, const TMizCoalition& coalition) {
    for (int k = 1; k <= coalition.GetCountryCount(); ++k) {
        const TMizCountry& country = coalition.CountryRef(k);
        const int ships = country.GetCategoryGroupCount(catShip);
        const int statics = country.GetCategoryGroupCount(catStatic);
        for (int g = 1; g <= ships; ++g) {
            const TMizGroup& group = country.GroupRef(g, catShip);
            for (int u = 1; u <= group.GetUnitCount(); ++u)
                Enter(s, group.UnitRef(u));
        }
        for (int g = 1; g <= statics; ++g) {
            const TMizGroup& group = country.GroupRef(g, catStatic);
            for (int u = 1; u <= group.GetUnitCount(); ++u)
                if (group.UnitRef(u).IsFarp()) Enter(s, group.UnitRef(u));
        }
    }
}

void PrintLinkUnitsTable(ScanState& s) {
    if (!s.logEnabled) return;
    const std::string hyphens(37, '-');
    s.AddLog(hyphens);
    s.AddLog(" ID   | Link Unit");
    s.AddLog(hyphens);
    for (const auto& [id, unit] : s.linkUnits)
        s.AddLog(FormatIntWidth(id, 5) + " | " + unit.Name);
    s.AddLog(hyphens);
    s.AddLog("");
}
