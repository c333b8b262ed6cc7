// Coalition records built by hand, a scan state with its controls, and a quote-aware
// splitter for the rows the writers produce.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AirbaseData.h"
#include "CsvField.h"
#include "Dialogs.h"
#include "MizCoalition.h"
#include "Output.h"
#include "ScanMission.h"
#include "ScanState.h"
#include "SysUtils.h"
#include "TestSupport.h"

// Splits a CSV line whose fields are each closed by ";" into the field texts, undoing the
// quoting of fields that hold ";" or begin with a double quote.
inline std::vector<std::string> SplitCsv(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ';') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() || quoted) fields.push_back(field + "<unterminated>");
    return fields;
}

inline TMizUnit MakeUnit(int id, std::string name, std::string type) {
    TMizUnit u;
    u.SetUnitId(id);
    u.SetName(std::move(name));
    u.SetType(std::move(type));
    return u;
}

inline TMizGroup MakeGroup(std::string name, std::vector<TMizUnit> units, int index = 1) {
    TMizGroup g;
    g.SetName(std::move(name));
    g.SetIndex(index);
    for (TMizUnit& u : units)
        g.AddUnit(std::move(u));
    return g;
}

class OutputTest : public ::testing::Test {
  protected:
    DecimalSeparatorGuard point;  // the expected texts write numbers with "."
    TListBox log;
    TCheckBox showAll, reduceSpam, airbaseInfo;
    ScanState s;
    AirbaseData ab;

    OutputTest() {
        s.ui.lstAnalysis = &log;
        s.ui.chkShowAll = &showAll;
        s.ui.chkReduceSpam = &reduceSpam;
        s.ui.chkAirbaseInfo = &airbaseInfo;
    }

    // Coordinates count as loaded with more than two raw lines.
    void LoadCoordinates(std::vector<std::pair<std::string, Coord>> bases) {
        ab.coordinatesFileLines.Clear();
        for (int i = 0; i < 3; ++i)
            ab.coordinatesFileLines.Add("x");
        for (auto& [name, pos] : bases) {
            std::string key = name;
            if (key.size() < 35) key.append(35 - key.size(), ' ');
            ab.AirbaseCoordinates.emplace(key, pos);
        }
    }

    std::vector<std::string> Csv() const {
        std::vector<std::string> out;
        for (int i = 0; i < s.csvLines.Count(); ++i)
            out.emplace_back(s.csvLines[i]);
        return out;
    }
    // Rows of the first block, after the coalition line and the header.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (int i = 2; i < s.csvLines.Count(); ++i)
            rows.push_back(SplitCsv(s.csvLines[i]));
        return rows;
    }
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (int i = 0; i < log.Items().Count(); ++i)
            out.emplace_back(log.Items()[i]);
        return out;
    }

    // One coalition with one country holding the given groups of one category.
    static void AddCountry(TMizCoalition& c, std::string name,
                           std::vector<std::pair<int, TMizGroup>> groups) {
        TMizCountry country(std::move(name));
        for (auto& [category, g] : groups)
            country.AddGroup(std::move(g), category);
        c.AddCountry(std::move(country));
    }

    // Writes one country's groups with ShowAll as given and returns the rows.
    std::vector<std::vector<std::string>> WriteOne(std::vector<std::pair<int, TMizGroup>> groups,
                                                   bool all = false) {
        TMizCoalition c;
        c.SetKey("blue");
        AddCountry(c, "Norway", std::move(groups));
        showAll.SetChecked(all);
        WriteGroupDetails(s, ab, c);
        return Rows();
    }
};

// An OutputTest that runs the whole scan: the scan state also has the controls the scan
// writes to, the shipped airbase data and dialogs that answer at once.
class WholeScanTest : public OutputTest {
  protected:
    TStatusBar bar;
    TMemo mission, blues, reds, neutrals;
    TLabel name, date, theatre;
    DialogHooks savedDialogs;

    void SetUp() override {
        s.ui.barStatus = &bar;
        s.ui.memMission = &mission;
        s.ui.memBlues = &blues;
        s.ui.memReds = &reds;
        s.ui.memNeutrals = &neutrals;
        s.ui.lblMizName = &name;
        s.ui.lblDateTime = &date;
        s.ui.lblTheatre = &theatre;
        s.abDataFolder = SOURCE_DIR "/data/abData/";
        savedDialogs = Dialogs();
        Dialogs().beep = [] {};
        Dialogs().messageBox = [](const std::string&, TMsgDlgType, int) { return int(mrOk); };
    }
    void TearDown() override { Dialogs() = savedDialogs; }

    // Scans the mission and dictionary extracted from archive into folder, as a new run does.
    void ScanExtracted(const std::filesystem::path& archive, const std::filesystem::path& folder,
                       bool all, bool reduce) {
        s.missionLines.Clear();
        s.dictLines.Clear();
        s.csvLines.Clear();
        s.linkUnits.clear();
        s.totalUnits = 0;
        log.Items().Clear();
        s.archivePath = archive.string();
        s.missionLines.LoadFromFile((folder / "mission").string());
        if (std::filesystem::exists(folder / "dictionary"))
            s.dictLines.LoadFromFile((folder / "dictionary").string());
        showAll.SetChecked(all);
        reduceSpam.SetChecked(reduce);
        ScanMission(s, ab);
    }
};
