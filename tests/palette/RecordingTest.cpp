// The recording panel's size handler: its buttons, found by name among the panel's own
// components, stand in a row at the bottom right, a missing one leaving no gap, and two
// other controls keep to the top right corner and the bottom edge.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Recording.h"

TEST(Recording, UnitTexts) {
    EXPECT_EQ(ButtonPrefix, "btn_");
    EXPECT_EQ(LineBreak, "\r");
}

TEST(Recording, ButtonRowAtTheBottomRight) {
    struct Case {
        std::vector<const char*> present;  // owned by the panel, in creation order
        std::vector<TRect> placed;         // the same buttons after a resize to 300 x 60
    } cases[] = {
        {{"btn_Stop", "btn_Record", "btn_Pause", "btn_Rewind", "btn_Eject"},
         {{169, 33, 194, 58},
          {195, 33, 220, 58},
          {221, 33, 246, 58},
          {247, 33, 272, 58},
          {273, 33, 298, 58}}},
        // The row keeps its order, whatever order the buttons were created in.
        {{"btn_Eject", "btn_Stop", "btn_Rewind", "btn_Record", "btn_Pause"},
         {{273, 33, 298, 58},
          {169, 33, 194, 58},
          {247, 33, 272, 58},
          {195, 33, 220, 58},
          {221, 33, 246, 58}}},
        // A missing Pause leaves no gap.
        {{"btn_Stop", "btn_Record", "btn_Rewind", "btn_Eject"},
         {{169, 33, 194, 58}, {195, 33, 220, 58}, {221, 33, 246, 58}, {247, 33, 272, 58}}},
        {{"btn_Eject"}, {{169, 33, 194, 58}}},
        // Names outside the row stay where they were.
        {{"btn_Play", "btn_stop", "Stop"}, {{1, 1, 11, 11}, {1, 1, 11, 11}, {1, 1, 11, 11}}},
    };
    for (const Case& c : cases) {
        TRecording panel;
        std::vector<std::unique_ptr<TControl>> buttons;
        for (const char* name : c.present) {
            buttons.push_back(std::make_unique<TControl>(&panel));
            buttons.back()->Name = name;
            buttons.back()->SetBounds(1, 1, 10, 10);
        }
        panel.SetBounds(20, 20, 300, 60);
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->BoundsRect(), c.placed[i]) << c.present[i];
    }
}

TEST(Recording, OnlyThePanelsOwnButtonsAreFound) {
    TRecording panel;
    TControl elsewhere;  // a "btn_Stop" of another owner
    TControl stray(nullptr, &elsewhere);
    stray.Name = "btn_Stop";
    stray.SetBounds(1, 1, 10, 10);
    TControl record(&panel);
    record.Name = "btn_Record";
    panel.SetBounds(0, 0, 300, 60);
    EXPECT_EQ(stray.BoundsRect(), Rect(1, 1, 11, 11));
    EXPECT_EQ(record.BoundsRect(), Rect(169, 33, 194, 58));  // first in the row
}

TEST(Recording, CornerAndBottomControlsFollowTheSize) {
    TRecording panel;
    TControl corner(&panel), bottom(&panel);
    bottom.SetBounds(8, 3, 100, 20);
    panel.fTopRight = &corner;
    panel.fBottom = &bottom;
    panel.SetBounds(0, 0, 300, 60);
    EXPECT_EQ(corner.BoundsRect(), Rect(276, 5, 294, 24));
    EXPECT_EQ(bottom.BoundsRect(), Rect(8, 36, 108, 56));  // 4 pixels above the bottom edge
    panel.SetBounds(0, 0, 200, 90);
    EXPECT_EQ(corner.BoundsRect(), Rect(176, 5, 194, 24));
    EXPECT_EQ(bottom.BoundsRect(), Rect(8, 66, 108, 86));

    panel.fActive = false;  // an inactive panel leaves them where they are
    panel.SetBounds(0, 0, 400, 120);
    EXPECT_EQ(corner.BoundsRect(), Rect(176, 5, 194, 24));
    EXPECT_EQ(bottom.BoundsRect(), Rect(8, 66, 108, 86));
}
