// The state one coalition block of the overview CSV is written with: the row counter, the
// current country and group, and the row being assembled. The row writers of each category
// fill the start/end, unit and detail columns between BeginRow and EndRow.
#pragma once

#include <string>
#include <string_view>

#include "AirbaseData.h"
#include "CsvField.h"
#include "MizGroup.h"
#include "ScanState.h"

struct DetailsWriter {
    ScanState& s;
    const AirbaseData& ab;
    int counter = 1;
    std::string_view countryName;
    std::string groupColumns;  // the five group fields of the current group
    bool countryFresh = true;  // no row written yet for the current country
    bool groupFresh = true;    // no row written yet for the current group
    std::string row;

    // "Fill out all fields in CSV": read at every use, never cached.
    bool ShowAll() const { return s.ui.chkShowAll && s.ui.chkShowAll->Checked(); }
    // The first-unit test: unit j (1-based among all units of its group) carries the
    // group-wide columns.
    bool FirstUnit(int j) const { return j == 1 || ShowAll(); }

    // Count, country and group columns of a new row.
    void BeginRow() {
        row.clear();
        bool all = ShowAll();
        AppendInt(row, counter);
        row += ';';
        if (countryFresh || all) AppendFieldText(row, countryName);
        row += ';';
        if (groupFresh || all)
            row += groupColumns;
        else
            row += ";;;;;";
    }
    // Hands the finished row to the CSV and moves on.
    void EndRow() {
        s.AddCsvLine(row);
        ++counter;
        countryFresh = false;
        groupFresh = false;
    }
    // A new row of a ship, FARP or TACAN unit up to its name: start and end columns empty,
    // unit and ID, type, three empty columns, name.
    void BeginUnitRow(int j, int u, const TMizUnit& unit) {
        BeginRow();
        row += ";;;;;;";
        AppendUnitAndId(j, u, unit.GetUnitId());
        AppendFieldText(row, unit.GetType());
        row += ";;;";
        AppendField(row, unit.GetName());
    }
    // "u" j "/" u ";" ID ";"
    void AppendUnitAndId(int j, int u, int unitId) {
        row += 'u';
        AppendInt(row, j);
        row += '/';
        AppendInt(row, u);
        row += ';';
        AppendInt(row, unitId);
        row += ';';
    }
};

void WriteAircraftRows(DetailsWriter& w, const TMizGroup& group, bool plane);
void WriteShipRows(DetailsWriter& w, const TMizGroup& group);
void WriteFarpRows(DetailsWriter& w, const TMizGroup& group);
void WriteTacanRows(DetailsWriter& w, const TMizGroup& group);
