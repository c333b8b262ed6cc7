#include "DetailsWriter.h"
#include "SysUtils.h"

// Static groups give a row only for their FARP units.
void WriteFarpRows(DetailsWriter& w, const TMizGroup& g) {
    std::string com;
    const int u = g.GetUnitCount();
    for (int j = 1; j <= u; ++j) {
        const TMizUnit& unit = g.UnitRef(j);
        if (!unit.IsFarp()) continue;
        if (com.empty())
            com = FloatToStrF(g.GetFrequency(), TFloatFormat::ffFixed, 7, 2) + " MHz;;;;";
        w.BeginUnitRow(j, u, unit);
        w.row += ";;;";
        w.row += com;
        w.EndRow();
    }
}

// Vehicle groups give a row only for their TACAN beacon units; the beacon text stands on
// the rows that pass the first-unit test.
void WriteTacanRows(DetailsWriter& w, const TMizGroup& g) {
    const int u = g.GetUnitCount();
    for (int j = 1; j <= u; ++j) {
        const TMizUnit& unit = g.UnitRef(j);
        if (!unit.IsTacan()) continue;
        w.BeginUnitRow(j, u, unit);
        if (w.FirstUnit(j)) {
            w.row += "..;..;..;..;";
            if (g.GetBeaconChannel() >= 1)
                AppendFieldText(w.row, g.GetBeaconSign() + " - " + IntToStr(g.GetBeaconChannel()) +
                                           g.GetBeaconMode());
            w.row += ";;;";
        } else {
            w.row += ";;;;;;;";
        }
        w.EndRow();
    }
}
