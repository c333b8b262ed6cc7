/*
 * Holds each module's night-vision rules as verbatim old-to-new text swaps and applies them over a
 * mission line by line. RewriteNvgLines reads each line once, filters out lines by a bit mask of
 * the keys they hold, applies at most one rule per selected module, and lets a later module work
 * on the text an earlier one produced. Rules of type-bound modules apply only when the unit type
 * found in the next lines matches. ApplyNvgSettings runs that pass, logs the totals through the
 * hooks, writes the mission file only when something changed, and hands the changes back.
 */
#include "NvgRules.h"

#include <algorithm>
#include <cstring>

#include "FormatWidth.h"
#include "SysUtils.h"

namespace {

// Matching is verbatim, spacing and trailing comma included, so a line laid out differently
// matches no rule.
constexpr std::string_view kHmd0 = R"(["HelmetMountedDevice"] = 0,)";
constexpr std::string_view kHmd1 = R"(["HelmetMountedDevice"] = 1,)";
constexpr std::string_view kHmd2 = R"(["HelmetMountedDevice"] = 2,)";
constexpr std::string_view kMountOff = R"(["MountNVG"] = false,)";
constexpr std::string_view kMountOn = R"(["MountNVG"] = true,)";
constexpr std::string_view kCaseOff = R"(["LoadNVGCase"] = false,)";
constexpr std::string_view kCaseOn = R"(["LoadNVGCase"] = true,)";
constexpr std::string_view kPilotOff = R"(["PilotNVG"] = false,)";
constexpr std::string_view kPilotOn = R"(["PilotNVG"] = true,)";
constexpr std::string_view kOperatorOff = R"(["OperatorNVG"] = false,)";
constexpr std::string_view kOperatorOn = R"(["OperatorNVG"] = true,)";
constexpr std::string_view kPltOff = R"(["PltNVG"] = false,)";
constexpr std::string_view kPltOn = R"(["PltNVG"] = true,)";
constexpr std::string_view kCpgOff = R"(["CpgNVG"] = false,)";
constexpr std::string_view kCpgOn = R"(["CpgNVG"] = true,)";
constexpr std::string_view kVisionOff = R"(["Night_Vision"] = false,)";
constexpr std::string_view kVisionOn = R"(["Night_Vision"] = true,)";
constexpr std::string_view kAllowedOff = R"(["IsNvgAllowed"] = false,)";
constexpr std::string_view kAllowedOn = R"(["IsNvgAllowed"] = true,)";

// Fills the slot a module does not use; the counts keep it out of reach, since RuleKeyBit's
// substr(2) throws std::out_of_range on its empty old text.
constexpr NvgRule kNone{};

// The names FindUnitType looks for, in the order that decides within one line.
constexpr std::array<std::string_view, 5> kBoundTypes = {"FA-18C_hornet", "F-16C_50", "AV8BNA",
                                                         "F-15ESE", "F-4E-45MC"};

// Every old text begins with `["` and a key name; a line holds a rule's old text only if
// one of its `["` is followed by that key. KeyMask finds which keys a line has.
constexpr std::array<std::string_view, 9> kKeyNames = {
    "HelmetMountedDevice", "MountNVG", "LoadNVGCase", "PilotNVG",
    "OperatorNVG",         "PltNVG",   "CpgNVG",      "Night_Vision",
    "IsNvgAllowed"};

// Bit k stands for kKeyNames[k]: "MountNVG" gives 2 and "IsNvgAllowed" gives 256; a name not in
// the list gives 0, so it never selects a rule.
unsigned KeyBit(std::string_view name) {
    for (size_t k = 0; k < kKeyNames.size(); ++k)
        if (kKeyNames[k] == name) return 1u << k;
    return 0;
}

// The key of a rule's old text: between `["` and the next `"`.
unsigned RuleKeyBit(const NvgRule& rule) {
    // For the old text of the MountNVG rules this skips the bracket and quote and stops at the
    // closing quote, giving "MountNVG" and so bit 2.
    std::string_view t = rule.oldText.substr(2);
    return KeyBit(t.substr(0, t.find('"')));
}

unsigned KeyMask(std::string_view line) {
    unsigned mask = 0;
    for (size_t at = line.find("[\""); at != std::string_view::npos;
         at = line.find("[\"", at + 2)) {
        std::string_view rest = line.substr(at + 2);
        size_t quote = rest.find('"');
        if (quote != std::string_view::npos) mask |= KeyBit(rest.substr(0, quote));
    }
    return mask;
}

}  // namespace

// Same order as nvgModuleRules, so index m names the type of module m.
const std::array<std::string_view, nvgModuleCount> nvgAircraftTypes = {
    "FA-18C_hornet", "F-16C_50",      "AV8BNA", "F-15ESE",  "M-2000C",
    "Mi-24P",        "AH-64D_BLK_II", "A-4E-C", "F-4E-45MC"};

// Every text the rules use, with each key's values next to each other.
const std::array<std::string_view, 19> nvgKeyLines = {
    kHmd0,     kHmd1,      kHmd2,        kMountOff,   kMountOn,  kCaseOff, kCaseOn,
    kPilotOff, kPilotOn,   kOperatorOff, kOperatorOn, kPltOff,   kPltOn,   kCpgOff,
    kCpgOn,    kVisionOff, kVisionOn,    kAllowedOff, kAllowedOn};

// Each entry: the type name, whether it is bound to the nearby unit type, then two rule sets, each
// with the number of slots it uses. The first set turns a key on (helmet device 0 or 1 to 2, false
// to true) and the second turns it back (2 to 1, true to false), so a helmet device raised from 0
// returns as 1.
const std::array<NvgModuleRules, nvgModuleCount> nvgModuleRules = {{
    {"FA-18C_hornet", true, {{{kHmd0, kHmd2}, {kHmd1, kHmd2}}}, 2, {{{kHmd2, kHmd1}, kNone}}, 1},
    {"F-16C_50", true, {{{kHmd0, kHmd2}, {kHmd1, kHmd2}}}, 2, {{{kHmd2, kHmd1}, kNone}}, 1},
    {"AV8BNA", true, {{{kMountOff, kMountOn}, kNone}}, 1, {{{kMountOn, kMountOff}, kNone}}, 1},
    {"F-15ESE", true, {{{kMountOff, kMountOn}, kNone}}, 1, {{{kMountOn, kMountOff}, kNone}}, 1},
    {"M-2000C", false, {{{kCaseOff, kCaseOn}, kNone}}, 1, {{{kCaseOn, kCaseOff}, kNone}}, 1},
    {"Mi-24P",
     false,
     {{{kPilotOff, kPilotOn}, {kOperatorOff, kOperatorOn}}},
     2,
     {{{kPilotOn, kPilotOff}, {kOperatorOn, kOperatorOff}}},
     2},
    {"AH-64D_BLK_II",
     false,
     {{{kPltOff, kPltOn}, {kCpgOff, kCpgOn}}},
     2,
     {{{kPltOn, kPltOff}, {kCpgOn, kCpgOff}}},
     2},
    {"A-4E-C", false, {{{kVisionOff, kVisionOn}, kNone}}, 1, {{{kVisionOn, kVisionOff}, kNone}}, 1},
    {"F-4E-45MC",
     true,
     {{{kAllowedOff, kAllowedOn}, kNone}},
     1,
     {{{kAllowedOn, kAllowedOff}, kNone}},
     1},
}};

std::string_view FindUnitType(const MissionText& mission, int index) {
    int last = std::min(index + 19, mission.Count() - 1);
    for (int i = index + 1; i <= last; ++i) {
        std::string_view line = mission.Strings(i);
        for (std::string_view type : kBoundTypes)
            if (line.find(type) != std::string_view::npos) return type;
    }
    return "unkown";
}

std::string FormatChangeLine(int changeNumber, int lineNumber, std::string_view typeName,
                             std::string_view oldText, std::string_view newLine) {
    std::string out = FormatIntWidth(changeNumber, 4);
    out += " - Line ";
    out += FormatIntWidth(lineNumber, 6);
    out += ": ";
    out += typeName;
    // Pads the type name to 15 characters, so "AV8BNA" gets nine spaces and the old texts line up;
    // longer names are not cut.
    if (typeName.size() < 15) out.append(15 - typeName.size(), ' ');
    out += " <";
    out += oldText;
    out += "> changed to <";
    out += Trim(newLine);
    out += ">";
    return out;
}

NvgPassResult RewriteNvgLines(const MissionText& mission, const NvgSelection& selection,
                              const NvgPassHooks& hooks) {
    // The key of each module's rules, so a line is searched only for keys it holds.
    std::array<std::array<unsigned, 2>, nvgModuleCount> ruleKeys{};
    // At most two rules per module, hence two key slots; only the set of the chosen mode is read,
    // and slots past its count stay 0 so they never match.
    for (int m = 0; m < nvgModuleCount; ++m) {
        const NvgModuleRules& rules = nvgModuleRules[static_cast<size_t>(m)];
        const auto& set = selection.night ? rules.night : rules.day;
        int count = selection.night ? rules.nightCount : rules.dayCount;
        for (int r = 0; r < count; ++r)
            ruleKeys[static_cast<size_t>(m)][static_cast<size_t>(r)] =
                RuleKeyBit(set[static_cast<size_t>(r)]);
    }

    NvgPassResult result;
    const int count = mission.Count();
    std::string changed;
    for (int i = 0; i < count; ++i) {
        const int lineNumber = i + 1;
        std::string_view line = mission.Strings(i);
        // Most lines hold no `["` at all: one search and nothing else.
        unsigned keys = line.find("[\"") == std::string_view::npos ? 0 : KeyMask(line);
        bool lineChanged = false;
        std::string_view type;  // looked up once per line, only when a bound rule matches
        bool typeKnown = false;
        for (int m = 0; keys != 0 && m < nvgModuleCount; ++m) {
            if (!selection.modules[static_cast<size_t>(m)]) continue;
            const NvgModuleRules& rules = nvgModuleRules[static_cast<size_t>(m)];
            const auto& set = selection.night ? rules.night : rules.day;
            int ruleCount = selection.night ? rules.nightCount : rules.dayCount;
            // A line already changed by an earlier module is searched in its changed text, so the
            // changes stack on one line.
            std::string_view current = lineChanged ? std::string_view(changed) : line;
            for (int r = 0; r < ruleCount; ++r) {
                if (!(keys & ruleKeys[static_cast<size_t>(m)][static_cast<size_t>(r)])) continue;
                const NvgRule& rule = set[static_cast<size_t>(r)];
                size_t at = current.find(rule.oldText);
                if (at == std::string_view::npos) continue;
                // The unit type is looked up only once a bound rule's old text is actually found,
                // and at most once per line.
                if (rules.typeBound) {
                    if (!typeKnown) {
                        type = FindUnitType(mission, i);
                        typeKnown = true;
                    }
                    if (type != rules.typeName) continue;
                }
                std::string next;
                next.reserve(current.size() + rule.newText.size());
                next.append(current.substr(0, at));
                next.append(rule.newText);
                next.append(current.substr(at + rule.oldText.size()));
                changed = std::move(next);
                lineChanged = true;
                ++result.changeCount;
                if (hooks.addLog)
                    hooks.addLog(FormatChangeLine(result.changeCount, lineNumber, rules.typeName,
                                                  rule.oldText, changed));
                // Once a module has changed the line, its other rule is not tried, even if the
                // changed text would match it.
                break;  // at most one rule of a module per line
            }
        }
        // Lines are visited in order, so changes come out sorted by index, as SaveRewrittenMission
        // needs.
        if (lineChanged) result.changes.push_back(LineChange{i, changed});
        // Progress is reported every 2000 lines (2000, 4000, ...); the final counts come from
        // ApplyNvgSettings.
        if (lineNumber % 2000 == 0) {
            if (hooks.showCounts) hooks.showCounts(lineNumber, result.changeCount);
            if (hooks.processMessages) hooks.processMessages();
        }
    }
    return result;
}

bool ApplyNvgSettings(const MissionText& mission, const NvgSelection& selection,
                      const std::string& missionFile, const NvgPassHooks& hooks,
                      std::vector<LineChange>* changes) {
    NvgPassResult pass = RewriteNvgLines(mission, selection, hooks);
    auto log = [&](const std::string& line) {
        if (hooks.addLog) hooks.addLog(line);
    };
    // The totals are logged after the pass's own change lines, under a rule of 68 dashes.
    log(std::string(68, '-'));
    log("Totally " + IntToStr(pass.changeCount) + " changes made.");
    log("");
    // With no change the mission file is left untouched, and the result is false.
    if (pass.changeCount > 0) {
        SaveRewrittenMission(missionFile, mission, pass.changes);
        log("Updated 'mission' file");
    }
    if (hooks.showCounts) hooks.showCounts(mission.Count(), pass.changeCount);
    if (changes) *changes = std::move(pass.changes);
    return pass.changeCount > 0;
}
