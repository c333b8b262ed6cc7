/*
 * Runs the scan over the app's scan state and airbase tables.
 */
#include "ScanMission.h"
#include "TalvoraApp.h"

void RunMissionScan(TalvoraApp& app) {
    ScanMission(app.scan, app.airbase);
}
