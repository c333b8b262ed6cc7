// Times the Quenwick rules pass on an extracted mission text, from reading the file to
// writing the result, all nine modules selected:
//   nvg_pass_bench MISSION OUT [--day]
// The result is always written, changed or not, so the run compares with a plain line copy.
// The last line printed is
// "lines=N changes=C seconds=S peak_kb=K load_s=L rules_s=R save_s=W".
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "MissionText.h"
#include "NvgRules.h"
#include "PeakMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

double Between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int Usage() {
    std::fprintf(stderr, "usage: nvg_pass_bench MISSION OUT [--day]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool night = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--day")
            night = false;
        else if (a.rfind("--", 0) == 0)
            return Usage();
        else
            files.push_back(a);
    }
    if (files.size() != 2) return Usage();

    NvgSelection selection;
    selection.night = night;
    selection.modules.fill(true);
    // The window keeps every change line; so does the bench.
    std::vector<std::string> log;
    NvgPassHooks hooks;
    hooks.addLog = [&log](const std::string& line) { log.push_back(line); };

    int status = 0, lines = 0, changes = 0;
    const auto start = Clock::now();
    auto loaded = start, passed = start;
    try {
        MissionText mission = LoadMissionText(files[0]);
        lines = mission.Count();
        loaded = Clock::now();
        NvgPassResult pass = RewriteNvgLines(mission, selection, hooks);
        changes = pass.changeCount;
        passed = Clock::now();
        SaveRewrittenMission(files[1], mission, pass.changes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nvg_pass_bench: %s\n", e.what());
        status = 1;
    }
    const auto end = Clock::now();

    std::printf(
        "lines=%d changes=%d seconds=%.4f peak_kb=%ld load_s=%.4f rules_s=%.4f "
        "save_s=%.4f\n",
        lines, changes, Between(start, end), PeakResidentKb(), Between(start, loaded),
        Between(loaded, passed), Between(passed, end));
    return status;
}
