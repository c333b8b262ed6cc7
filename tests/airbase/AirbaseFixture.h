// A scan state whose log is a list box, airbase tables, and a temporary folder for files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Airbase.h"
#include "ScanState.h"
#include "SysUtils.h"
#include "TestSupport.h"

struct AirbaseFixture : ::testing::Test {
    DecimalSeparatorGuard point;  // the expected texts write numbers with "."
    TListBox log;
    TCheckBox reduceSpam;
    ScanState s;
    AirbaseData ab;
    std::string dir;

    void SetUp() override {
        s.ui.lstAnalysis = &log;
        s.ui.chkReduceSpam = &reduceSpam;
        dir = MakeTempFolder((std::filesystem::temp_directory_path() / "airbase-test-").string());
    }
    void TearDown() override { RemoveTempFolder(dir); }

    // Writes the bytes as they are and returns the full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + name, std::ios::binary) << bytes;
        return dir + name;
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < log.Items().Count(); ++i)
            lines.emplace_back(log.Items()[i]);
        return lines;
    }
};

inline const std::string kAirfieldHead = "Test airfields\r\nn;ID;Name\r\n";
inline const std::string kCoordsHead = "Test positions\r\nn;ID;Name;x;y;Note\r\n";
