#include "ShellTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Dialogs.h"

extern char** environ;
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    oldCwd_ = fs::current_path().string();
    std::string templ = (fs::temp_directory_path() / "talvora-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::current_path(oldCwd_, ec);
    // Make everything removable first (tests make read-only folders).
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& content) const {
    std::string p = path_ + name;
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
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

int RunProgram(const std::vector<std::string>& argv_s, const std::string& cwd) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        int fd = open("/dev/null", O_RDWR);
        dup2(fd, 0);
        dup2(fd, 1);
        std::vector<char*> argv;
        for (auto& a : argv_s)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MakeArchive(const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::vector<std::string>& extraSwitches) {
    TempFolder staging;
    std::vector<std::string> argv = {"/usr/bin/7z", "a", "-tzip"};
    argv.insert(argv.end(), extraSwitches.begin(), extraSwitches.end());
    argv.push_back(fs::absolute(target).string());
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
    savedHooks = Dialogs();
    Dialogs().beep = [this] { ++beeps; };
    Dialogs().messageBox = [this](const std::string& text, TMsgDlgType type, int) {
        boxes.push_back(text);
        if (type == TMsgDlgType::mtError) errors.push_back(text);
        return static_cast<int>(mrOk);
    };
}

DialogRecorder::~DialogRecorder() {
    Dialogs() = savedHooks;
}
