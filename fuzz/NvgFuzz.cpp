// The NVG rules pass over a mission of any bytes, night or day, any module selection.
// Input: two selection bytes, then the mission. Only key lines change, each into one line,
// and every other byte of the file stays as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "FuzzSupport.h"
#include "MissionText.h"
#include "NvgRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = InputText(data, size);
    const unsigned low = TakeByte(text), high = TakeByte(text);
    const unsigned bits = low | high << 8;
    NvgSelection selection;
    selection.night = bits & 1;
    for (int m = 0; m < nvgModuleCount; ++m)
        selection.modules[static_cast<size_t>(m)] = bits >> (m + 1) & 1;

    const MissionText mission = MissionTextFromBytes(std::string(text));
    int logLines = 0;
    NvgPassHooks hooks;
    hooks.addLog = [&](const std::string&) { ++logLines; };
    hooks.showCounts = [](int, int) {};
    hooks.processMessages = [] {};
    const NvgPassResult pass = RewriteNvgLines(mission, selection, hooks);
    FuzzCheck(logLines == pass.changeCount, "a change was not logged");

    const std::string rewritten = RewrittenBytes(mission, pass.changes);
    if (pass.changes.empty()) FuzzCheck(rewritten == text, "an unchanged mission changed");
    const MissionText again = MissionTextFromBytes(rewritten);
    FuzzCheck(again.Count() == mission.Count(), "the rewrite changed the line count");
    size_t c = 0;
    for (int i = 0; i < mission.Count(); ++i) {
        if (c < pass.changes.size() && pass.changes[c].index == i) {
            FuzzCheck(again.Strings(i) == pass.changes[c].text, "a changed line is not written");
            ++c;
        } else {
            FuzzCheck(again.Strings(i) == mission.Strings(i), "an untouched line changed");
        }
    }
    FuzzCheck(c == pass.changes.size(), "changes out of order");

    // The whole pass saves exactly those bytes, and only when something changed.
    const std::string file = FuzzWorkFolder() + "mission";
    std::remove(file.c_str());
    NvgPassHooks quiet;
    std::vector<LineChange> saved;
    const bool changed = ApplyNvgSettings(mission, selection, file, quiet, &saved);
    FuzzCheck(changed == !pass.changes.empty(), "the pass and the rewrite disagree");
    if (changed)
        FuzzCheck(ReadFileBytes(file) == rewritten, "the saved mission differs from the rewrite");
    else
        FuzzCheck(!FileExists(file), "an unchanged mission was saved");
    return 0;
}
