// Log lines the processing runs of Talvora and Quenwick write alike, each through its own
// log writer and with its own program title.
#pragma once

#include <string>
#include <string_view>

#include "SevenZip.h"

// The separator line around the run's header.
extern const char* const kRunLogSeparator;

// Separator, "Program: " with the upper-cased executable name and the title, "Version: ",
// "User:    " (user@computer), separator.
void LogRunHeader(const LogFn& log, std::string_view title, const std::string& version);
// "Lines read   : ", "Mission path : '…'", "Working dir  : '…'", separator.
void LogMissionFacts(const LogFn& log, int linesRead, const std::string& missionPath,
                     const std::string& workDir);
// True when the extraction answered "mission". Otherwise logs why the run stops: "invalid"
// cancels it, any other answer is a failure that also beeps.
bool ExtractionGoesOn(const std::string& missionFile, const LogFn& log);
// The status bar of a run that stopped before processing: "Processing '<name>' ... cancelled"
// after "invalid", "... failed" after any other answer; never an earlier run's "done".
std::string StoppedRunStatus(const std::string& fileName, const std::string& missionFile);
