// The day and night rules of the nine aircraft modules and the pass that applies them to
// the lines of a mission.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MissionText.h"

// Module order: the order the rules are tried in and the order of the check boxes' keys.
enum NvgModule {
    nvgHornets,
    nvgVipers,
    nvgHarriers,
    nvgEagles,
    nvgMirages,
    nvgHinds,
    nvgApaches,
    nvgSkyhawks,
    nvgPhantoms,
    nvgModuleCount
};

// Aircraft type names, in module order.
extern const std::array<std::string_view, nvgModuleCount> nvgAircraftTypes;
// The nineteen key texts the rules switch between.
extern const std::array<std::string_view, 19> nvgKeyLines;

struct NvgRule {
    std::string_view oldText;
    std::string_view newText;
};

// A module's rules: the second rule of a set (the else rule) is tried only when the first
// does not apply. A type-bound module changes a key line only when FindUnitType names its
// own type.
struct NvgModuleRules {
    std::string_view typeName;
    bool typeBound;
    std::array<NvgRule, 2> night;
    int nightCount;
    std::array<NvgRule, 2> day;
    int dayCount;
};
extern const std::array<NvgModuleRules, nvgModuleCount> nvgModuleRules;

// What a pass applies: night or day, and which modules.
struct NvgSelection {
    bool night = true;
    std::array<bool, nvgModuleCount> modules{};
};

// The aircraft type that the key line at index belongs to: the first of the five
// type-bound names found in the 19 lines below it (never past the last line), "unkown"
// when none.
std::string_view FindUnitType(const MissionText& mission, int index);

// One change-log line, e.g. "   7 - Line   1234: AV8BNA          <old> changed to <new>".
std::string FormatChangeLine(int changeNumber, int lineNumber, std::string_view typeName,
                             std::string_view oldText, std::string_view newLine);

// Where the pass reports: each log line, the two counters, and a chance for the window to
// handle pending messages (every 2000 lines).
struct NvgPassHooks {
    std::function<void(const std::string&)> addLog;
    std::function<void(int lineCount, int replacements)> showCounts;
    std::function<void()> processMessages;
};

struct NvgPassResult {
    int changeCount = 0;              // replacements (a line may take two)
    std::vector<LineChange> changes;  // changed lines, final text, ascending index
};

// Applies the selected rules to every line and logs each replacement; the summary lines
// are left to ApplyNvgSettings.
NvgPassResult RewriteNvgLines(const MissionText& mission, const NvgSelection& selection,
                              const NvgPassHooks& hooks);

// The whole pass: the rules, the closing summary, and, when anything changed, the new
// mission saved to missionFile (the work folder's "mission", by absolute path). Returns
// whether anything changed; the changed lines go to changes when given.
bool ApplyNvgSettings(const MissionText& mission, const NvgSelection& selection,
                      const std::string& missionFile, const NvgPassHooks& hooks,
                      std::vector<LineChange>* changes = nullptr);
