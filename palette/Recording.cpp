/*
 * Lays out the recording panel's controls on resize: the five buttons found by name among its
 * owned components, then the two optional corner controls.
 */
#include "Recording.h"

const std::string ButtonPrefix = "btn_";
const std::string LineBreak = "\r";

TControl* TRecording::FindButton(const std::string& name) const {
    for (TComponent* c : Components())
        if (c->Name == name) return dynamic_cast<TControl*>(c);
    return nullptr;
}

void TRecording::BoundsChanged() {
    if (!fActive) return;
    int w = Width(), h = Height();
    // With w = 200 the buttons start at 69, 95, 121, 147 and 173.
    int x = w - 131;
    for (const char* name : {"Stop", "Record", "Pause", "Rewind", "Eject"}) {
        TControl* button = FindButton(ButtonPrefix + name);
        if (!button) continue;
        button->SetBounds(x, h - 27, 25, 25);
        x += 26;
    }
    if (fTopRight) fTopRight->SetBounds(w - 24, 5, 18, 19);
    if (fBottom) fBottom->SetTop(h - 4 - fBottom->Height());
}
