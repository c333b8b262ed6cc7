/*
 * Writes the log lines both programs' runs share through the caller's log writer: a header framed
 * by separators, the mission facts ended by one, and a verdict on the extraction's answer.
 * "mission" lets the run go on, "invalid" means cancelled and any other answer means failed.
 */
#include "RunLog.h"

#include "AboutInfo.h"
#include "Dialogs.h"
#include "SysUtils.h"

const char* const kRunLogSeparator =
    "//-----------------------------------------------------------------";

void LogRunHeader(const LogFn& log, std::string_view title, const std::string& version) {
    log(kRunLogSeparator);
    log("Program: " + UpperCase(GetExeFileName()) + " - " + std::string(title));
    log("Version: " + version);
    log("User:    " + GetUserAtComputer());
    log(kRunLogSeparator);
}

void LogMissionFacts(const LogFn& log, int linesRead, const std::string& missionPath,
                     const std::string& workDir) {
    log("Lines read   : " + IntToStr(linesRead));
    log("Mission path : '" + missionPath + "'");
    log("Working dir  : '" + workDir + "'");
    log(kRunLogSeparator);
}

std::string StoppedRunStatus(const std::string& fileName, const std::string& missionFile) {
    // Only "invalid" reads as cancelled, so an empty or unknown answer gives "failed", the same
    // split ExtractionGoesOn makes.
    return "Processing '" + fileName + "' ... " +
           (missionFile == "invalid" ? "cancelled" : "failed");
}

bool ExtractionGoesOn(const std::string& missionFile, const LogFn& log) {
    if (missionFile == "mission") return true;
    if (missionFile == "invalid") {
        log(":( Processing cancelled :(");
        log("");
    } else {
        log("Outch: Something went wrong :(");
        // The answer is quoted so that an empty one still shows in the log.
        log("       misFile = '" + missionFile + "'");
        MessageBeep();
    }
    return false;
}
