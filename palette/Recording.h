// The recording panel's size handler, which lays out its buttons. Nothing creates one; only
// the handler is kept, with the fields it uses, and the unit's two constant texts.
#pragma once

#include <string>

#include "Controls.h"

// The prefix of the panel's button names.
extern const std::string ButtonPrefix;
// A line break nothing reads.
extern const std::string LineBreak;

class TRecording : public TControl {
  public:
    using TControl::TControl;

    // While false a change of size leaves the controls where they are.
    bool fActive = true;
    // Placed in the top right corner.
    TControl* fTopRight = nullptr;
    // Kept 4 pixels above the bottom edge.
    TControl* fBottom = nullptr;

    // The component owned by the panel under that name; nullptr when none.
    TControl* FindButton(const std::string& name) const;

  protected:
    // The buttons "btn_Stop", "btn_Record", "btn_Pause", "btn_Rewind" and "btn_Eject", found
    // by name, stand in a row of 25 x 25 at a pitch of 26 from Width - 131, 2 pixels above
    // the bottom edge; a missing one leaves no gap.
    void BoundsChanged() override;
};
