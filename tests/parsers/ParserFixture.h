// A scan state over a small mission text, with the log captured, for the parser tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "AirbaseData.h"
#include "MizCountry.h"
#include "ScanState.h"
#include "TListBox.h"
#include "TestSupport.h"

class ParserTest : public ::testing::Test {
  protected:
    DecimalSeparatorGuard point;  // the expected texts write numbers with "."
    TListBox log;
    ScanState s;
    AirbaseData ab;

    ParserTest() { s.ui.lstAnalysis = &log; }

    // Loads the mission text and puts the cursor on the first line that holds `at`.
    void Load(std::string_view text, std::string_view at = {}) {
        s.missionLines.SetText(text);
        s.SetCursor(at.empty() ? 0 : LineOf(at) - 1);
    }
    void LoadDictionary(std::string_view text) { s.dictLines.SetText(text); }

    // An airfield table counts as loaded only with more than two file lines.
    void LoadAirfields(std::initializer_list<std::pair<const int, std::string>> fields) {
        ab.airfieldFileLines.SetText("head\nhead\nline\n");
        ab.AirfieldTable = fields;
    }

    // 1-based number of the nth line that holds needle; a needle that begins with a blank
    // (an indented header or end marker) must begin the line.
    int LineOf(std::string_view needle, int nth = 1) const {
        for (int i = 0; i < s.missionLines.Count(); ++i) {
            size_t p = s.missionLines[i].find(needle);
            bool hit = needle.starts_with(' ') ? p == 0 : p != std::string_view::npos;
            if (hit && --nth == 0) return i + 1;
        }
        ADD_FAILURE() << "no line holds " << needle;
        return 0;
    }
    std::string At(std::string_view needle, int nth = 1) const {
        return std::to_string(LineOf(needle, nth));
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < log.Items().Count(); ++i)
            lines.emplace_back(log.Items()[i]);
        return lines;
    }
};
