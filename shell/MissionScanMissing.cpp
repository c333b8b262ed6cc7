// Used only while the scan library is not part of the build.
#include "SysUtils.h"
#include "TalvoraApp.h"

void RunMissionScan(TalvoraApp&) {
    throw Exception("The mission scan is not part of this build");
}
