/*
 * Runs one scan of a loaded mission text. ScanMission checks the header, then calls
 * ReadRequiredModules, ReadMissionSettings, WalkCoalitions and CloseScan in that order, each
 * starting on the line the previous step left under the cursor. A ScanRun holds this scan's
 * coalition records and texts, and DictIndexScope spans the whole try block. Every exception from
 * those steps is raised again as EScanError, with a message that names the line under the cursor
 * or says the text had already been read.
 */
#include "ScanMission.h"

#include <memory>

#include "CoalitionWalk.h"
#include "Dialogs.h"
#include "Dictionary.h"
#include "EmptyTable.h"
#include "MissionSettings.h"
#include "ScanClosing.h"
#include "ScanRun.h"

namespace {

// The header is compared for equality, so the first line must be exactly this text, trailing space
// included.
constexpr std::string_view kHeader = "mission = ";
constexpr std::string_view kModulesKey = "[\"requiredModules\"] =";
constexpr std::string_view kModulesEnd = "}, -- end of [\"requiredModules\"]";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kWrongMission = "Autschn :( ... wrong mission file ?!";

void WriteFinalLines(ScanState& s) {
    s.AddLog("");
    s.AddLog("Done!");
    s.AddLog("");
    s.AddLog("//------------------------------------");
}

void ReportWrongMission(ScanState& s) {
    const std::string equals(60, '=');
    s.AddLog("");
    s.AddLog(equals);
    s.AddLog(kWrongMission);
    s.AddLog(equals);
    MessageBeep();
    ShowMessage(std::string(kWrongMission));
}

// The module name of a table line `["name"] = "name",`, or false for any other line.
bool ModuleName(std::string_view line, std::string& name) {
    // Skips leading bytes up to and including the space, which covers tabs and other control
    // bytes.
    size_t b = 0;
    while (b < line.size() && static_cast<unsigned char>(line[b]) <= ' ')
        ++b;
    std::string_view trimmed = line.substr(b);
    if (trimmed.substr(0, 2) != "[\"") return false;
    // Pos is 1-based here, with 0 for not found. For the line ["a"] = "a", it returns 6; the copy
    // then starts at 6 + 4 = 10 and takes 12 - 6 - 5 = 1 character, "a", dropping the closing
    // quote and the comma.
    int p = Pos(" = \"", trimmed);
    if (p == 0) return false;
    name = Copy(trimmed, p + 4, static_cast<int>(trimmed.size()) - p - 5);
    return true;
}

void ReadRequiredModules(ScanState& s, ScanRun& run) {
    s.AddLog("");
    try {
        // An exception raised while walking the lines lands in the catch below.
        while (!LineContains(kModulesKey, s.currentLine))
            s.currentLine = s.NextLine();
        size_t key = s.currentLine.find(kModulesKey);
        // A table that opens and closes on the key line has no module lines, so the end marker is
        // not searched for.
        if (EmptyTableAfter(s.currentLine, key + kModulesKey.size())) {
            s.AddLog("No 'Mods' found!");
            s.currentLine = s.NextLine();
        } else {
            std::string name;
            while (!LineContains(kModulesEnd, s.currentLine)) {
                if (ModuleName(s.currentLine, name)) {
                    s.AddLog("Required Mod: '" + name + "' on line " + IntToStr(s.lineIndex + 1));
                    run.requiredModules.Add(name);
                }
                s.currentLine = s.NextLine();
            }
        }
    } catch (...) {
        s.AddLog("'requiredModules' not found! Too old mission file?!");
        s.lineIndex = 0;
    }
    s.AddLog("");
}

// A short, printable form of a mission line for a message.
std::string Quoted(std::string_view line) {
    std::string t = Trim(line);
    // A line longer than 80 characters is cut to 77 characters plus "...", which makes exactly 80,
    // before the quotes are added.
    if (t.size() > 80) t = t.substr(0, 77) + "...";
    return "\"" + t + "\"";
}

// The message the user sees for an error that ended the scan: it names the mission line.
std::string ScanErrorMessage(const ScanState& s, bool textRead, std::string_view what) {
    const int count = s.missionLines.Count();
    // Once the walk is done, the cursor position says nothing about the failure, so only the error
    // text is given.
    if (textRead)
        return "The analysis failed after the mission text was read: " + std::string(what);
    // An index at or past the count means the walk ran off the end because a block was never
    // closed.
    if (s.lineIndex >= count)
        return "Unexpected end of the mission text after line " + IntToStr(count) +
               " (its last line): a block of the mission is not closed.";
    const int line = s.lineIndex + 1;
    return "Mission line " + IntToStr(line) + " " + Quoted(s.missionLines[s.lineIndex]) +
           " could not be read: " + std::string(what);
}

}  // namespace

bool IsMissionHeader(std::string_view line) {
    // A leading kUtf8Mark is dropped before the comparison.
    if (line.substr(0, kUtf8Mark.size()) == kUtf8Mark) line.remove_prefix(kUtf8Mark.size());
    return line == kHeader;
}

void ScanMission(ScanState& s, AirbaseData& ab) {
    s.logEnabled = true;
    // An empty text only writes a log line and the status text; it raises no error.
    if (s.missionLines.Empty()) {
        s.AddLog("Ooops :( empty mission?!");
        s.ui.barStatus->SimpleText = "Ooops :( empty mission?!";
        return;
    }
    s.lineIndex = 0;
    s.currentLine = s.missionLines[0];
    if (!IsMissionHeader(s.currentLine)) {
        ReportWrongMission(s);
        WriteFinalLines(s);
        return;
    }

    auto run = std::make_unique<ScanRun>();
    // Being a scope object, the dictionary index lasts for the whole scan and is released on the
    // rethrow path too.
    DictIndexScope dictIndex(s);
    bool textRead = false;  // once the walk is done, an error is no longer about a line
    try {
        ReadRequiredModules(s, *run);
        ReadMissionSettings(s, ab, *run);
        // The coalition walk logs only with verboseTrace set; CloseScan sets logEnabled itself.
        s.logEnabled = s.verboseTrace;
        WalkCoalitions(s, ab, *run);
        textRead = true;
        CloseScan(s, ab, *run);
    } catch (const std::exception& e) {
        // Logging is switched back on before the exception is raised again as EScanError.
        s.logEnabled = true;
        throw EScanError(ScanErrorMessage(s, textRead, e.what()));
    } catch (...) {
        s.logEnabled = true;
        throw EScanError(ScanErrorMessage(s, textRead, "unknown error"));
    }
    // run is released before the final lines; on an error the unique_ptr frees it during
    // unwinding.
    run.reset();
    WriteFinalLines(s);
}
