// Runs one whole scan headless on an extracted mission text:
//   scan_bench MISSION [DICTIONARY] [--abdata DIR] [--log FILE] [--csv FILE] [--show-all]
//              [--full-log]
// A missing dictionary file counts as an archive without one. The last line printed is
// "lines=N seconds=S peak_kb=K load_s=L scan_s=C save_s=W scan_cpu_s=U": seconds is loading
// and scanning, load_s reading both texts, scan_s the scan alone, save_s writing the log and
// the CSV (all wall time); scan_cpu_s is the scan's CPU time, which a busy machine disturbs
// less than its wall time.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AirbaseData.h"
#include "Dialogs.h"
#include "PeakMemory.h"
#include "ScanControls.h"
#include "ScanMission.h"
#include "ScanState.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: scan_bench MISSION [DICTIONARY] [--abdata DIR] [--log FILE] [--csv FILE] "
                 "[--show-all] [--full-log]\n");
    return 2;
}

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string abData, logFile, csvFile;
    bool showAll = false, fullLog = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--abdata") {
            if (!value(abData)) return Usage();
        } else if (a == "--log") {
            if (!value(logFile)) return Usage();
        } else if (a == "--csv") {
            if (!value(csvFile)) return Usage();
        } else if (a == "--show-all") {
            showAll = true;
        } else if (a == "--full-log") {
            fullLog = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2) return Usage();

    ScanControls controls;
    controls.chkReduceSpam.SetChecked(!fullLog);
    controls.chkShowAll.SetChecked(showAll);
    Dialogs().beep = [] {};
    Dialogs().messageBox = [](const std::string& text, TMsgDlgType, int) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return static_cast<int>(mrOk);
    };

    ScanState s;
    s.ui = controls.View();
    s.abDataFolder = abData;
    s.archivePath = files[0];
    AirbaseData ab;

    int status = 0;
    const auto start = Clock::now();
    auto loaded = start;
    double cpuLoaded = 0, cpuScanned = 0;
    try {
        s.missionLines.LoadFromFile(files[0]);
        if (files.size() > 1 && FileExists(files[1])) s.dictLines.LoadFromFile(files[1]);
        loaded = Clock::now();
        cpuLoaded = CpuSeconds();
        ScanMission(s, ab);
        cpuScanned = CpuSeconds();
    } catch (const std::exception& e) {
        // What ran until the error is measured; a load that failed ran no scan.
        if (cpuLoaded > 0)
            cpuScanned = CpuSeconds();
        else
            loaded = Clock::now();
        std::fprintf(stderr, "scan_bench: %s\n", e.what());
        status = 1;
    }
    const auto scanned = Clock::now();
    const double load = std::chrono::duration<double>(loaded - start).count();
    const double scan = std::chrono::duration<double>(scanned - loaded).count();

    const auto t = Clock::now();
    try {
        if (!logFile.empty()) controls.lstAnalysis.Items().SaveToFile(logFile);
        if (!csvFile.empty()) s.csvLines.SaveToFile(csvFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scan_bench: %s\n", e.what());
        status = 1;
    }
    const double save = Since(t);
    std::printf(
        "lines=%d seconds=%.3f peak_kb=%ld load_s=%.4f scan_s=%.4f save_s=%.4f "
        "scan_cpu_s=%.4f\n",
        s.missionLines.Count(), load + scan, PeakResidentKb(), load, scan, save,
        cpuScanned - cpuLoaded);
    return status;
}
