// The controls a scan writes to, without a screen, wired to a scan state; message boxes
// and beeps are answered and counted.
#pragma once

#include <string>

#include "AirbaseData.h"
#include "Dialogs.h"
#include "ScanState.h"

struct HeadlessScan {
    TListBox lstAnalysis;
    TStatusBar barStatus;
    TCheckBox chkReduceSpam, chkAirbaseInfo, chkShowAll;
    TMemo memMission, memBlues, memReds, memNeutrals;
    TLabel lblMizName, lblDateTime, lblTheatre;
    ScanState s;
    AirbaseData ab;
    int messages = 0;

    // options: bit 0 reduce spam, bit 1 airbase info, bit 2 show all, bit 3 verbose trace.
    explicit HeadlessScan(unsigned options) {
        s.ui = ScanView{&lstAnalysis, &barStatus,  &chkReduceSpam, &chkAirbaseInfo,
                        &chkShowAll,  &memMission, &memBlues,      &memReds,
                        &memNeutrals, &lblMizName, &lblDateTime,   &lblTheatre};
        lstAnalysis.MultiSelect = true;
        chkReduceSpam.SetChecked(options & 1);
        chkAirbaseInfo.SetChecked(options & 2);
        chkShowAll.SetChecked(options & 4);
        s.verboseTrace = options & 8;
        Dialogs().beep = [] {};
        Dialogs().messageBox = [this](const std::string&, TMsgDlgType, int) {
            ++messages;
            return static_cast<int>(mrOk);
        };
        Dialogs().inputQuery = [](const std::string&, const std::string&, std::string&) {
            return false;
        };
    }
    HeadlessScan(const HeadlessScan&) = delete;
    HeadlessScan& operator=(const HeadlessScan&) = delete;
};
