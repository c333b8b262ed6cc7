// TACAN and ICLS settings from the tasks of a ship group's route.
#include "ParseText.h"
#include "RouteParsers.h"

using namespace parsetext;

namespace {

// Reads one action up to its end, but never past the route's end.
template <typename KeyHandler>
void ReadAction(ScanState& s, const BlockFence& route, KeyHandler handle) {
    while (!LineContains(kActionEnd, s.currentLine)) {
        Advance(s);
        if (AtFence(&route, s.currentLine)) return;
        handle(s.currentLine);
    }
}

}  // namespace

void ParseShipTasks(ScanState& s, std::string_view endMarker, TMizGroup& group,
                    const BlockFence* outer) {
    const BlockFence route{endMarker, outer};
    std::string value;
    while (!AtFence(&route, s.currentLine)) {
        Advance(s);
        if (LineContains("ActivateBeacon", s.currentLine)) {
            ReadAction(s, route,
                       [&](std::string_view line) { ReadBeaconKey(s, line, group, false); });
        } else if (LineContains("ActivateICLS", s.currentLine)) {
            ReadAction(s, route, [&](std::string_view line) {
                if (ValueAfter(line, kName, 2, value)) {
                    group.SetIclsName(value);
                } else if (ValueAfter(line, kChannel, 1, value)) {
                    group.SetIclsChannel(StrToInt(value));
                }
            });
        }
    }
}
