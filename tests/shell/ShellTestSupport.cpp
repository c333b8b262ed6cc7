#include "ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Dialogs.h"

namespace fs = std::filesystem;

TempFolder::TempFolder()
    : oldCwd_(fs::current_path().string()),
      dir_((fs::temp_directory_path() / "talvora-test-").string()),
      path_(dir_.path + "/") {}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code form never throws from the destructor, even if the saved folder is gone.
    fs::current_path(oldCwd_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string FixtureText(const std::string& name) {
    return ReadFile(std::string(SOURCE_DIR) + "/tests/shell/fixtures/" + name);
}

void MakeArchive(const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::vector<std::string>& extraSwitches) {
    TempFolder staging;
    std::vector<std::string> argv = {"/usr/bin/7z", "a", "-tzip"};
    argv.insert(argv.end(), extraSwitches.begin(), extraSwitches.end());
    // 7z runs inside the staging folder, so the target must be absolute.
    argv.push_back(fs::absolute(target).string());
    // Entry names after "--" cannot be read as switches.
    argv.push_back("--");
    for (const auto& [name, content] : entries) {
        staging.Write(name, content);
        argv.push_back(name);
    }
    if (RunProgram(argv, staging.path()) != 0) throw std::runtime_error("7z a failed");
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
    chkReduceSpam.SetChecked(true);
    // Both the last state and the number of calls are kept, so tests can check that locking
    // happened and was undone.
    app.lockControls = [this](bool on) {
        locked = on;
        ++lockCalls;
    };
    app.busyCursor = [this](bool on) { busy = on; };
    app.setRepeatHint = [this](const std::string& hint) { repeatHint = hint; };
}

std::vector<std::string> HeadlessControls::Log() const {
    std::vector<std::string> lines;
    for (int i = 0; i < lstAnalysis.Items().Count(); ++i)
        lines.emplace_back(lstAnalysis.Items()[i]);
    return lines;
}

namespace {
DialogHooks savedHooks;
}

DialogRecorder::DialogRecorder() {
    // The previous hooks are kept in a file-scope variable so the destructor can restore them.
    savedHooks = Dialogs();
    Dialogs().beep = [this] { ++beeps; };
    Dialogs().messageBox = [this](const std::string& text, TMsgDlgType type, int) {
        boxes.push_back(text);
        if (type == TMsgDlgType::mtError) errors.push_back(text);
        // Every message box answers OK, and error boxes are also listed separately.
        return static_cast<int>(mrOk);
    };
}

DialogRecorder::~DialogRecorder() {
    Dialogs() = savedHooks;
}
