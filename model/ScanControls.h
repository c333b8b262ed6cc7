// The controls a scan writes to and reads, owned together for a scan without windows
// (benchmarks, fuzzing, tests); the windows of the program own their own.
#pragma once

#include "ScanState.h"

struct ScanControls {
    TListBox lstAnalysis;
    TStatusBar barStatus;
    TCheckBox chkReduceSpam, chkAirbaseInfo, chkShowAll;
    TMemo memMission, memBlues, memReds, memNeutrals;
    TLabel lblMizName, lblDateTime, lblTheatre;

    ScanControls() { lstAnalysis.MultiSelect = true; }  // as on the main window
    ScanControls(const ScanControls&) = delete;
    ScanControls& operator=(const ScanControls&) = delete;

    ScanView View() {
        return ScanView{&lstAnalysis, &barStatus,  &chkReduceSpam, &chkAirbaseInfo,
                        &chkShowAll,  &memMission, &memBlues,      &memReds,
                        &memNeutrals, &lblMizName, &lblDateTime,   &lblTheatre};
    }
};
