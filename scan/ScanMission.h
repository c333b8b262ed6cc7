// One analysis of a loaded mission text, from the header check to the last log line.
#pragma once

#include "AirbaseData.h"
#include "ScanState.h"
#include "SysUtils.h"

// A scan that could not go on; the message names the mission line.
class EScanError : public Exception {
  public:
    using Exception::Exception;
};

// Scans s.missionLines (with s.dictLines) into the log, the CSV lines and the Mission
// Descriptions controls. An error that ends the scan early leaves logEnabled set, releases
// the scan's records and is raised again as EScanError.
void ScanMission(ScanState& s, AirbaseData& ab);

// True for the first line a mission text must have: exactly "mission = ".
bool IsMissionHeader(std::string_view line);
