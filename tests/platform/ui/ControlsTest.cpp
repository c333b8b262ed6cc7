// The controls' state and event rules: which setter fires an event, which only a user
// action does, and what a disabled or hidden control ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons.h"
#include "CapturedDialogs.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"

namespace {

// Records the events of a control as short words.
struct Events {
    std::vector<std::string> seen;
    void Watch(TControl& c) {
        c.OnClick = [this](TObject*) { seen.push_back("click"); };
        c.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            seen.push_back("down");
        };
        c.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
            seen.push_back("up");
        };
    }
    std::string Text() const {
        std::string t;
        for (const std::string& s : seen)
            t += (t.empty() ? "" : ",") + s;
        return t;
    }
};

}  // namespace

TEST(Controls, CheckBoxEventTable) {
    enum Action {
        SetTrue,
        SetFalse,
        UserClick,
        Space,
        UserClickDisabled,
        UserClickHidden,
        UserClickParentDisabled
    };
    struct Case {
        Action action;
        bool startChecked;
        const char* events;
        bool checkedAfter;
    } cases[] = {
        {SetTrue, false, "click", true},
        {SetTrue, true, "", true},  // no change, no event
        {SetFalse, true, "click", false},
        {UserClick, false, "down,click,up", true},
        {UserClick, true, "down,click,up", false},
        {Space, false, "click", true},  // the space bar toggles without a mouse event
        {UserClickDisabled, false, "", false},
        {UserClickHidden, false, "", false},
        {UserClickParentDisabled, false, "", false},
    };
    for (const Case& c : cases) {
        TPanel panel;
        TCheckBox box(nullptr, &panel);
        box.SetChecked(c.startChecked);
        Events ev;
        ev.Watch(box);
        switch (c.action) {
            case SetTrue:
                box.SetChecked(true);
                break;
            case SetFalse:
                box.SetChecked(false);
                break;
            case UserClick:
                box.UserClick();
                break;
            case Space:
                box.UserKeyPress(VK_SPACE, 0);
                break;
            case UserClickDisabled:
                box.SetEnabled(false);
                box.UserClick();
                break;
            case UserClickHidden:
                box.Hide();
                box.UserClick();
                break;
            case UserClickParentDisabled:
                panel.SetEnabled(false);
                box.UserClick();
                break;
        }
        EXPECT_EQ(ev.Text(), c.events) << "case " << int(c.action);
        EXPECT_EQ(box.Checked(), c.checkedAfter) << "case " << int(c.action);
    }
}

TEST(Controls, SpeedButtonTogglesOnlyByUserClick) {
    TPanel panel;
    TSpeedButton a(nullptr, &panel), b(nullptr, &panel), plain(nullptr, &panel);
    a.GroupIndex = b.GroupIndex = 1;
    a.AllowAllUp = true;
    Events ev;
    ev.Watch(a);

    a.Click();  // from code: only OnClick
    EXPECT_FALSE(a.Down());
    a.SetDown(true);  // no event
    a.SetDown(false);
    EXPECT_EQ(ev.Text(), "click");

    a.UserClick();
    EXPECT_TRUE(a.Down());
    b.UserClick();  // the group's other button goes up
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    b.UserClick();  // without AllowAllUp it stays down
    EXPECT_TRUE(b.Down());
    a.UserClick();
    a.UserClick();  // with AllowAllUp a second click releases it
    EXPECT_FALSE(a.Down());
    plain.UserClick();  // no group: never down
    EXPECT_FALSE(plain.Down());
}

TEST(Controls, ButtonHandsItsModalResultToTheForm) {
    TForm form;
    TButton ok(&form);
    ok.ModalResult = mrOk;
    int clicks = 0;
    ok.OnClick = [&](TObject*) {
        ++clicks;
        EXPECT_EQ(form.ModalResult, mrOk);  // set before the handler runs
    };
    ok.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, ListBoxCaretSelectionAndClicks) {
    TListBox list;
    list.MultiSelect = true;
    for (const char* s : {"a", "b", "c"})
        list.Items().Add(s);
    Events ev;
    ev.Watch(list);

    list.SetItemIndex(2);  // the caret moves; nothing is selected, no event
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(ev.Text(), "");
    unsigned scrolls = list.ScrollRequests();
    list.SetItemIndex(1);
    EXPECT_EQ(list.ScrollRequests(), scrolls + 1);

    list.UserSelect(0);
    list.UserSelect(2, ssCtrl);  // Ctrl adds to the selection
    EXPECT_TRUE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.ItemIndex(), 2);
    list.UserSelect(1);  // a plain click selects only that item
    EXPECT_EQ(list.SelCount(), 1);
    EXPECT_EQ(ev.Text(), "click,click,click");

    list.SetSelected(7, true);  // out of range: ignored
    list.Items().Delete(2);
    list.SetItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), -1);  // past the items
    list.Clear();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
}

// However its items are emptied, a list keeps no mark for the lines that come next: no
// selection and no caret at the places of the old lines.
TEST(Controls, EmptiedListKeepsNoMarks) {
    struct Case {
        const char* how;
        void (*empty)(TListBox&);
    } cases[] = {
        {"Clear", [](TListBox& l) { l.Clear(); }},
        {"Items().Clear", [](TListBox& l) { l.Items().Clear(); }},
        {"Items().SetText", [](TListBox& l) { l.Items().SetText(""); }},
    };
    for (const Case& c : cases) {
        TListBox list;
        list.MultiSelect = true;
        for (const char* s : {"a", "b", "c", "d"})
            list.Items().Add(s);
        list.UserSelect(1);
        list.UserSelect(3, ssCtrl);
        c.empty(list);
        for (const char* s : {"a", "b", "c", "d"})
            list.Items().Add(s);
        EXPECT_EQ(list.SelCount(), 0) << c.how;
        EXPECT_EQ(list.ItemIndex(), -1) << c.how;
        list.UserSelect(2, ssCtrl);  // a new selection starts from nothing
        EXPECT_EQ(list.SelCount(), 1) << c.how;
        EXPECT_TRUE(list.Selected(2)) << c.how;
    }
}

TEST(Controls, LabelClickOnlyWhileEnabled) {
    TLabel label;
    int clicks = 0, doubles = 0;
    label.OnClick = [&](TObject*) { ++clicks; };
    label.OnDblClick = [&](TObject*) { ++doubles; };
    label.UserClick();
    label.UserDblClick();  // a double click: one OnClick, then OnDblClick
    EXPECT_EQ(doubles, 1);
    label.SetEnabled(false);
    label.UserClick();
    EXPECT_EQ(clicks, 1);
    label.Click();  // from code it runs regardless
    EXPECT_EQ(clicks, 2);
}

TEST(Controls, AnchorsFollowTheParentsSize) {
    struct Case {
        TAnchors anchors;
        TRect after;
    } cases[] = {
        {akLeft | akTop, {10, 20, 40, 60}},
        {akTop | akRight, {110, 20, 140, 60}},
        {akLeft | akBottom, {10, 70, 40, 110}},
        {akLeft | akTop | akRight | akBottom, {10, 20, 140, 110}},
        {0, {60, 45, 90, 85}},  // neither side: keeps its place relative to the middle
    };
    for (const Case& c : cases) {
        TPanel parent;
        parent.SetBounds(0, 0, 200, 100);
        TPanel child(nullptr, &parent);
        child.Anchors = c.anchors;
        child.SetBounds(10, 20, 30, 40);
        parent.SetBounds(0, 0, 300, 150);
        EXPECT_EQ(child.BoundsRect(), c.after) << c.anchors;
    }
}

TEST(Controls, PageControlChangesOnlyByUserOrSetter) {
    TPageControl pages;
    pages.SetBounds(0, 0, 200, 100);
    TTabSheet one(nullptr, &pages), two(nullptr, &pages);
    EXPECT_EQ(pages.ActivePage(), &one);  // the first page is active at start
    EXPECT_EQ(two.BoundsRect(), Rect(2, 24, 198, 98));
    int changes = 0;
    bool allow = false;
    pages.OnChanging = [&](TObject*, bool& a) { a = allow; };
    pages.OnChange = [&](TObject*) { ++changes; };
    pages.SetActivePage(&two);  // no event
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    pages.UserSelectPage(0);  // refused by OnChanging
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    allow = true;
    pages.UserSelectPage(0);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    EXPECT_EQ(changes, 1);
    pages.SetBounds(0, 0, 300, 150);  // pages follow their control's size
    EXPECT_EQ(one.Width(), 296);
}

TEST(Controls, CheckListBoxMarks) {
    TCheckListBox list;
    list.Items().Add("x");
    list.Items().Add("y");
    int checks = 0;
    list.OnClickCheck = [&](TObject*) { ++checks; };
    list.SetChecked(1, true);  // no event
    EXPECT_TRUE(list.Checked(1));
    EXPECT_FALSE(list.Checked(0));
    list.UserToggle(0);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(checks, 1);
    list.Clear();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_FALSE(list.Checked(0));
}

TEST(Controls, HandlerErrorOfAUserActionEndsInTheErrorBox) {
    CapturedDialogs boxes;
    TCheckBox box;
    box.OnClick = [](TObject*) { throw Exception("boom"); };
    box.UserClick();  // as in a message loop: shown, not thrown
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "boom");
    EXPECT_TRUE(box.Checked());
    EXPECT_THROW(box.SetChecked(false), Exception);  // from code it reaches the caller
    box.OnClick = [](TObject*) { throw 42; };        // not an Exception: an empty message
    box.UserClick();
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1], "");
}

// The disabled cell is the picture's whole shape in one grey, light and dark parts alike;
// the transparent pixels stay transparent.
TEST(Controls, DisabledCellKeepsTheWholeShapeInGrey) {
    TBitmap picture;
    picture.SetSize(3, 2, clWhite);
    picture.TransparentColor = clWhite;
    picture.SetPixel(0, 0, 0x203A70);
    picture.SetPixel(1, 0, 0xF4F4F4);
    picture.SetPixel(2, 1, 0xC0C0C0);
    const TBitmap glyph = WithDisabledCell(picture);
    ASSERT_EQ(glyph.Width, 6);
    ASSERT_EQ(glyph.Height, 2);
    EXPECT_EQ(glyph.TransparentColor, clWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(glyph.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
            const bool shape = picture.Pixel(x, y) != clWhite;
            EXPECT_EQ(glyph.Pixel(3 + x, y), shape ? clGray : clWhite) << x << "," << y;
        }
}

TEST(Controls, CanvasBrushCopyReplacesTheTransparentColour) {
    TBitmap source;
    source.SetSize(2, 1, 0xFF00FF);
    source.SetPixel(1, 0, 0x123456);
    TBitmap target;
    target.SetSize(2, 1, clWhite);
    TCanvas canvas(target);
    canvas.Brush.Color = 0x00AA00;
    canvas.BrushCopy(Rect(0, 0, 2, 1), source, Rect(0, 0, 2, 1), 0xFF00FF);
    EXPECT_EQ(target.Pixel(0, 0), 0x00AA00u);
    EXPECT_EQ(target.Pixel(1, 0), 0x123456u);
}
