// A headless scan: the controls a scan writes to, a scan state wired to them, airbase
// data, and answered dialogs. Missions are texts mutated per test.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "AirbaseData.h"
#include "CapturedDialogs.h"
#include "ScanControls.h"
#include "ScanState.h"

struct ScanFixture : ScanControls {
    ScanState s;
    AirbaseData ab;
    CapturedDialogs dialogs;

    ScanFixture() {
        s.ui = View();
        chkReduceSpam.SetChecked(true);
        s.abDataFolder = "/nonexistent-abdata/";
    }

    void Load(std::string_view mission, std::string_view dictionary = {}) {
        s.missionLines.SetText(mission);
        s.dictLines.SetText(dictionary);
    }
    // Puts the cursor on a line, as a reader would find it.
    void At(int index) { s.SetCursor(index); }

    static std::vector<std::string> LinesOf(const TStringList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            out.emplace_back(list[i]);
        return out;
    }
    std::vector<std::string> Log() const { return LinesOf(lstAnalysis.Items()); }
    std::vector<std::string> Csv() const { return LinesOf(s.csvLines); }
    // Index of the first log line equal to line, -1 when none.
    int LogIndex(std::string_view line, int from = 0) const {
        for (int i = from; i < lstAnalysis.Items().Count(); ++i)
            if (lstAnalysis.Items()[i] == line) return i;
        return -1;
    }
    bool Logged(std::string_view line) const { return LogIndex(line) >= 0; }
    // Index of the first log line that starts with prefix, -1 when none.
    int LogStarting(std::string_view prefix, int from = 0) const {
        for (int i = from; i < lstAnalysis.Items().Count(); ++i)
            if (lstAnalysis.Items()[i].substr(0, prefix.size()) == prefix) return i;
        return -1;
    }
    int LogCount(std::string_view prefix) const {
        int n = 0;
        for (int i = 0; i < lstAnalysis.Items().Count(); ++i)
            if (lstAnalysis.Items()[i].substr(0, prefix.size()) == prefix) ++n;
        return n;
    }
    std::string LastLog() const {
        const TStringList& items = lstAnalysis.Items();
        return items.Empty() ? std::string() : std::string(items[items.Count() - 1]);
    }
};

// Replaces the first occurrence of from in text (which must hold it) by to.
inline std::string Mutate(std::string text, std::string_view from, std::string_view to) {
    size_t p = text.find(from);
    if (p == std::string::npos) throw std::logic_error("fixture lacks: " + std::string(from));
    return text.replace(p, from.size(), to);
}
