// The LED push button's handlers: a press toggles in auto mode, leaving the button while
// pressed takes the press back, a release over a held press clicks, and a change of size
// moves the edge that counts as leaving.
#include <gtest/gtest.h>

#include <vector>

#include "Ledbutton.h"

namespace {

// One mouse event. It defaults to the left button at (5, 5), inside the 40 x 20 button of every
// test.
struct Step {
    enum Kind { Down, Move, Up } kind;
    int x = 5, y = 5;
    TMouseButton button = TMouseButton::mbLeft;
};

}  // namespace

TEST(LEDButton, PressMoveOutAndRelease) {
    const TMouseButton right = TMouseButton::mbRight;
    // mode and active are set before the steps run; state, pressed and clicks are the expected
    // results afterwards.
    struct Case {
        const char* what;
        led_modi mode;
        bool active;
        std::vector<Step> steps;
        // state is fState, which a press flips only in ledAuto; pressed is Pressed(), which is
        // cleared by a release or by leaving.
        bool state, pressed;
        int clicks;
    } cases[] = {
        {"press toggles in auto mode", ledAuto, true, {{Step::Down}}, true, true, 0},
        {"press leaves the state in manual mode", ledManual, true, {{Step::Down}}, false, true, 0},
        {"release clicks and keeps the toggle",
         ledAuto,
         true,
         {{Step::Down}, {Step::Up}},
         true,
         false,
         1},
        {"manual release clicks", ledManual, true, {{Step::Down}, {Step::Up}}, false, false, 1},
        {"moving on the last pixel stays pressed",
         ledAuto,
         true,
         {{Step::Down}, {Step::Move, 39, 19}, {Step::Up}},
         true,
         false,
         1},
        {"moving right out takes it back",
         ledAuto,
         true,
         {{Step::Down}, {Step::Move, 40, 5}, {Step::Up}},
         false,
         false,
         0},
        {"moving below takes it back",
         ledAuto,
         true,
         {{Step::Down}, {Step::Move, 5, 20}, {Step::Up}},
         false,
         false,
         0},
        {"moving left out takes it back",
         ledAuto,
         true,
         {{Step::Down}, {Step::Move, -1, 5}},
         false,
         false,
         0},
        {"moving back in does not press again",
         ledAuto,
         true,
         {{Step::Down}, {Step::Move, 50, 5}, {Step::Move, 5, 5}, {Step::Up}},
         false,
         false,
         0},
        {"release without a press", ledAuto, true, {{Step::Up}}, false, false, 0},
        {"right button does nothing",
         ledAuto,
         true,
         {{Step::Down, 5, 5, right}, {Step::Up, 5, 5, right}},
         false,
         false,
         0},
        {"right release leaves a left press",
         ledAuto,
         true,
         {{Step::Down}, {Step::Up, 5, 5, right}},
         true,
         true,
         0},
        {"inactive button ignores the mouse",
         ledAuto,
         false,
         {{Step::Down}, {Step::Up}},
         false,
         false,
         0},
        {"two presses toggle back",
         ledAuto,
         true,
         {{Step::Down}, {Step::Up}, {Step::Down}, {Step::Up}},
         false,
         false,
         2},
    };
    for (const Case& c : cases) {
        TLEDButton button;
        // The button's client area runs from 0 to 39 across and 0 to 19 down, so (39, 19) is the
        // last pixel inside and x = 40, y = 20 or x = -1 is outside. The (10, 10) offset in the
        // parent plays no part.
        button.SetBounds(10, 10, 40, 20);
        button.fMode = c.mode;
        button.fActive = c.active;
        int clicks = 0;
        bool pressedInClick = false;
        // Records Pressed() at click time; combined with the check below, this means the press is
        // cleared only after OnClick returns.
        button.OnClick = [&](TObject*) {
            ++clicks;
            pressedInClick = button.Pressed();
        };
        for (const Step& s : c.steps)
            switch (s.kind) {
                case Step::Down:
                    // Each move and press carries ssLeft as its shift state, so a left button held
                    // down throughout.
                    button.MouseDown(s.button, ssLeft, s.x, s.y);
                    break;
                case Step::Move:
                    button.MouseMove(ssLeft, s.x, s.y);
                    break;
                case Step::Up:
                    // The release carries an empty shift state, since no button is held any more.
                    button.MouseUp(s.button, 0, s.x, s.y);
                    break;
            }
        EXPECT_EQ(button.fState, c.state) << c.what;
        EXPECT_EQ(button.Pressed(), c.pressed) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(pressedInClick, clicks > 0) << c.what;  // the handler sees the press
    }
}

// Each step that changes the press repaints exactly once; a move that keeps the press unchanged
// requests nothing.
TEST(LEDButton, EveryHandledStepRepaints) {
    TLEDButton button;
    button.SetBounds(0, 0, 40, 20);
    unsigned before = button.PaintRequests();
    button.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
    EXPECT_EQ(button.PaintRequests(), before + 1);
    button.MouseMove(ssLeft, 6, 6);  // still inside: nothing changes
    EXPECT_EQ(button.PaintRequests(), before + 1);
    button.MouseMove(ssLeft, 60, 6);
    EXPECT_EQ(button.PaintRequests(), before + 2);
    // The release after leaving still repaints once, although the press was already taken back and
    // no click follows.
    button.MouseUp(TMouseButton::mbLeft, 0, 60, 6);
    EXPECT_EQ(button.PaintRequests(), before + 3);
}

TEST(LEDButton, SizeSetsTheEdgeOfLeaving) {
    TLEDButton button;
    button.SetBounds(100, 100, 40, 20);
    // The rectangle sits at (0, 0) although the button is placed at (100, 100), because mouse
    // positions are tested in client coordinates.
    EXPECT_EQ(button.ButtonRect(), Rect(0, 0, 40, 20));  // client, not parent coordinates
    button.SetWidth(80);
    EXPECT_EQ(button.ButtonRect(), Rect(0, 0, 80, 20));
    button.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
    // x = 60 lies beyond the old width of 40 but within the new width of 80, so the press holds
    // only if the resize moved the edge.
    button.MouseMove(ssLeft, 60, 5);  // outside the old width, inside the new
    EXPECT_TRUE(button.Pressed());
    // While inactive, a resize leaves ButtonRect at its last size of 80 x 20.
    button.fActive = false;  // an inactive button keeps its last size
    button.SetWidth(30);
    EXPECT_EQ(button.ButtonRect(), Rect(0, 0, 80, 20));
}
