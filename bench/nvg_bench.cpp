// Times Quenwick on one mission archive, which it never changes (it works on a copy):
//   nvg_bench ARCHIVE [--day] [--scale K] [--every N] [--7z PROGRAM]
// The rules pass runs over the archive's mission (its text repeated K times with --scale),
// all nine modules selected; then one whole run (extraction, rules, update, backup,
// clean-up) runs on a copy of the archive. With --every N the copy's mission first gets a
// Mirage key line after every N-th line, so that the whole run has changes to pack. The last line
// printed is "lines=N changes=C load_s=L rules_s=R save_s=S run_s=T".
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "FileUtils.h"
#include "MainNVG.h"
#include "MissionText.h"
#include "NvgRules.h"
#include "SevenZip.h"
#include "SysUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: nvg_bench ARCHIVE [--day] [--scale K] [--every N] [--7z PROGRAM]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string archive, sevenZip = "/usr/bin/7z";
    bool night = true;
    int scale = 1, every = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--day") {
            night = false;
        } else if (a == "--scale" && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (a == "--every" && i + 1 < argc) {
            every = std::atoi(argv[++i]);
        } else if (a == "--7z" && i + 1 < argc) {
            sevenZip = argv[++i];
        } else if (a.rfind("--", 0) == 0 || !archive.empty()) {
            return Usage();
        } else {
            archive = a;
        }
    }
    if (archive.empty() || scale < 1 || every < 0) return Usage();
    // 7-Zip runs in a folder of its own, and the programs take the archive by its full path.
    archive = std::filesystem::absolute(archive).string();

    // A new folder of its own, in TMPDIR, else /tmp.
    std::string pattern = (std::filesystem::temp_directory_path() / "nvg_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::string dir = pattern + "/";
    Dialogs().beep = [] {};
    Dialogs().messageBox = [](const std::string& text, TMsgDlgType, int) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return static_cast<int>(mrOk);
    };

    // The mission alone, for the rules pass.
    std::string unpack = dir + "unpack/";
    ForceDirectories(unpack);
    SevenZipRun run = RunSevenZipIn(sevenZip, {"e", "-y", "--", archive, "mission"}, unpack);
    if (!run.started || !run.exitKnown || run.exitCode != 0) {
        std::fprintf(stderr, "cannot extract the mission\n");
        return 1;
    }
    auto t = Clock::now();
    MissionText mission = LoadMissionText(unpack + "mission");
    if (scale > 1) {
        std::string one = mission.bytes, all;
        all.reserve(one.size() * static_cast<size_t>(scale));
        for (int k = 0; k < scale; ++k)
            all += one;
        mission = MissionTextFromBytes(std::move(all));
    }
    double load = Since(t);

    NvgSelection selection;
    selection.night = night;
    selection.modules.fill(true);
    double rules = 1e9;
    NvgPassResult pass;
    for (int round = 0; round < 5; ++round) {  // the best of five
        t = Clock::now();
        pass = RewriteNvgLines(mission, selection, NvgPassHooks{});
        rules = std::min(rules, Since(t));
    }
    t = Clock::now();
    SaveRewrittenMission(unpack + "mission.new", mission, pass.changes);
    double save = Since(t);

    // One whole run on a copy, with a backup.
    std::string copy = dir + ExtractFileName(archive);
    CopyFile(archive, copy, false);
    chmod(copy.c_str(), 0644);
    if (every > 0) {
        MissionText original = LoadMissionText(unpack + "mission");
        std::vector<LineChange> seeded;
        const std::string key =
            night ? "\t[\"LoadNVGCase\"] = false," : "\t[\"LoadNVGCase\"] = true,";
        for (int i = every - 1; i < original.Count(); i += every)
            seeded.push_back({i, std::string(original.Strings(i)) + "\n" + key});
        SaveRewrittenMission(unpack + "mission", original, seeded);
        SevenZipRun pack = RunSevenZipIn(sevenZip, {"a", "--", copy, "mission"}, unpack);
        if (!pack.started || !pack.exitKnown || pack.exitCode != 0) {
            std::fprintf(stderr, "cannot seed the mission\n");
            return 1;
        }
    }
    TfrmMainNVG w;
    w.sevenZipExe = sevenZip;
    w.chkEnableNVG.SetChecked(night);
    for (TCheckBox* box : w.modules)
        box->SetChecked(true);
    w.chkBackupMiz.SetChecked(true);
    t = Clock::now();
    WMDropFiles(w, {copy});
    double whole = Since(t);
    std::string result = "no update";
    for (int i = 0; i < w.lstChanges.Items().Count(); ++i) {
        std::string line(w.lstChanges.Items()[i]);
        if (StartsStr("Totally ", line) || StartsStr("Updated .miz", line) ||
            StartsStr("Archive update failed", line))
            result = line;
    }
    std::fprintf(stderr, "whole run: %s (%s)\n", w.lblLineCount.Caption.c_str(), result.c_str());

    DeleteDirectoryTree(dir);
    std::printf("lines=%d changes=%d load_s=%.4f rules_s=%.4f save_s=%.4f run_s=%.3f\n",
                mission.Count(), pass.changeCount, load, rules, save, whole);
    return 0;
}
