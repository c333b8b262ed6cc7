/*
 * Helpers for the shell tests. FixtureText reads fixture files from the source tree, and Placed
 * takes an archive's place through TakePlace. Wire points a TalvoraApp's scan view at this
 * struct's controls and replaces its lock, cursor and repeat-hint hooks with ones that record into
 * the struct's fields. Log then reads back, in order, what a run wrote to the list. Wire has to
 * run before a run so that the run writes into these controls.
 */
#include "ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string FixtureText(const std::string& name) {
    return ReadFile(std::string(SOURCE_DIR) + "/tests/talvora/fixtures/" + name);
}

ArchivePlace Placed(const std::string& path) {
    ArchivePlace place;
    TakePlace(place, path);
    return place;
}

void HeadlessControls::Wire(TalvoraApp& app) {
    ScanView& ui = app.scan.ui;
    ui.lstAnalysis = &lstAnalysis;
    ui.barStatus = &barStatus;
    ui.chkReduceSpam = &chkReduceSpam;
    ui.chkAirbaseInfo = &chkAirbaseInfo;
    ui.chkShowAll = &chkShowAll;
    ui.memMission = &memMission;
    ui.memBlues = &memBlues;
    ui.memReds = &memReds;
    ui.memNeutrals = &memNeutrals;
    ui.lblMizName = &lblMizName;
    ui.lblDateTime = &lblDateTime;
    ui.lblTheatre = &lblTheatre;
    // The reduce-spam box starts checked, like the reduceSpam default that ReadMainSettings gives
    // when there is no file.
    chkReduceSpam.SetChecked(true);
    // Each call counts, so a test can check how often controls were locked as well as their last
    // state.
    app.lockControls = [this](bool on) {
        locked = on;
        ++lockCalls;
    };
    app.busyCursor = [this](bool on) { busy = on; };
    app.setRepeatHint = [this](const std::string& hint) { repeatHint = hint; };
}

// The list's items in order, one string each. The result is empty when the list was never written
// or was cleared.
std::vector<std::string> HeadlessControls::Log() const {
    std::vector<std::string> lines;
    for (int i = 0; i < lstAnalysis.Items().Count(); ++i)
        lines.emplace_back(lstAnalysis.Items()[i]);
    return lines;
}
