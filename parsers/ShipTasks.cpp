// TACAN and ICLS settings from the tasks of a ship group's route.
#include "ParseText.h"
#include "RouteParsers.h"

using namespace parsetext;

namespace {

// Reads one action up to its end, but never past the route's end.
template <typename KeyHandler>
void ReadAction(ScanState& s, std::string_view routeEnd, KeyHandler handle) {
    while (!LineContains(kActionEnd, s.currentLine)) {
        Advance(s);
        if (LineContains(routeEnd, s.currentLine)) return;
        handle(s.currentLine);
    }
}

}  // namespace

void ParseShipTasks(ScanState& s, std::string_view endMarker, TMizGroup& group) {
    std::string value;
    while (!LineContains(endMarker, s.currentLine)) {
        Advance(s);
        if (LineContains("ActivateBeacon", s.currentLine)) {
            ReadAction(s, endMarker,
                       [&](std::string_view line) { ReadBeaconKey(s, line, group, false); });
        } else if (LineContains("ActivateICLS", s.currentLine)) {
            ReadAction(s, endMarker, [&](std::string_view line) {
                if (ValueAfter(line, kName, 2, value)) {
                    group.SetIclsName(value);
                } else if (ValueAfter(line, kChannel, 1, value)) {
                    group.SetIclsChannel(StrToInt(value));
                }
            });
        }
    }
}
