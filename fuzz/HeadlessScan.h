// The controls a scan writes to, without a screen, wired to a scan state; message boxes
// and beeps are answered and counted.
#pragma once

#include <string>

#include "AirbaseData.h"
#include "Dialogs.h"
#include "ScanControls.h"
#include "ScanState.h"

struct HeadlessScan : ScanControls {
    ScanState s;
    AirbaseData ab;
    int messages = 0;

    // options: bit 0 reduce spam, bit 1 airbase info, bit 2 show all, bit 3 verbose trace.
    explicit HeadlessScan(unsigned options) {
        s.ui = View();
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
