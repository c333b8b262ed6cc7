#include "DetailsWriter.h"
#include "SysUtils.h"

void WriteShipRows(DetailsWriter& w, const TMizGroup& g) {
    // Beacon and ICLS texts stand on every row that passes the first-unit test, written
    // whatever the channels are (" - 0" when the route has no such task).
    std::string tasks;
    AppendField(tasks,
                g.GetBeaconName() + " - " + IntToStr(g.GetBeaconChannel()) + g.GetBeaconMode());
    AppendField(tasks, g.GetIclsName() + " - " + IntToStr(g.GetIclsChannel()));

    const int u = g.GetUnitCount();
    for (int j = 1; j <= u; ++j) {
        const TMizUnit& unit = g.UnitRef(j);
        const bool first = w.FirstUnit(j);
        w.BeginUnitRow(j, u, unit);
        AppendField(w.row, unit.GetLivery());
        if (first)
            AppendField(w.row, unit.GetCallsign());
        else
            w.row += ';';
        AppendField(w.row, unit.GetSkill());
        w.row += FloatToStrF(unit.GetFrequency(), TFloatFormat::ffFixed, 7, 2);
        w.row += " MHz;";
        if (first) {
            w.row += tasks;
            w.row += FloatToStrF(unit.GetHeading(), TFloatFormat::ffFixed, 7, 0);
            w.row += " \xC2\xB0;";  // degree sign, UTF-8 like the mission texts around it
        } else {
            w.row += ";;;";
        }
        w.EndRow();
    }
}
