// The base of the window model: components with an owner, controls with a parent, their
// designed bounds, anchors, enabled and visible state and their events. Setters change
// state and fire only the events the platform fires for that setter; the User* functions
// are what the desktop backend calls for real input (tests call them too): they act only
// on an enabled, showing control, and an exception from a handler ends at the
// application's error box, as in a message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Graphics.h"

using WORD = std::uint16_t;

class TObject {
  public:
    virtual ~TObject() = default;
};

enum TComponentStateBits : unsigned { csLoading = 1, csDesigning = 2, csDestroying = 4 };

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;
    unsigned ComponentState = 0;

    TComponent* Owner() const { return owner_; }
    // Components owned, in order of creation.
    const std::vector<TComponent*>& Components() const { return components_; }
    // The platform's notice that the component has been read from its form's design.
    virtual void Loaded() {}

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

// Modifier keys and mouse buttons held.
using TShiftState = unsigned;
enum TShiftBits : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual-key codes: letters are 'A'..'Z', digits '0'..'9'.
constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
               VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E,
               VK_NUMPAD0 = 0x60, VK_F1 = 0x70, VK_F12 = 0x7B;

enum TAnchorBits : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

enum class TCursor { crDefault, crArrow, crHourGlass, crDrag, crHelp, crHandPoint };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

class TForm;

class TControl : public TComponent {
  public:
    // The parent defaults to the owner when the owner is a control (a form). Declare a
    // container before the controls it holds.
    explicit TControl(TComponent* owner = nullptr, TControl* parent = nullptr);
    ~TControl() override;

    std::string Caption;
    std::string Hint;
    bool ShowHint = false;
    TCursor Cursor = TCursor::crDefault;
    TAnchors Anchors = akLeft | akTop;
    TAlign Align = TAlign::alNone;
    TFont Font;
    TColor Color = clBtnFace;

    // Changes the caption and, when it differs, tells the control (the desktop's notice of
    // a changed text).
    void SetCaption(const std::string& value);

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent);
    // Child controls in order of creation.
    const std::vector<TControl*>& Controls() const { return children_; }
    // The form the control is placed on (itself for a form); nullptr when none.
    TForm* ParentForm();

    int Left() const { return left_; }
    int Top() const { return top_; }
    // A form answers with its outer frame; every other control with its own size.
    virtual int Width() const { return width_; }
    virtual int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, Width(), Height()); }
    void SetTop(int value) { SetBounds(left_, value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(left_, top_, value, Height()); }
    void SetHeight(int value) { SetBounds(left_, top_, Width(), value); }
    // Children anchored right or bottom follow a change of size.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {left_, top_, left_ + Width(), top_ + Height()}; }
    TRect ClientRect() const { return {0, 0, width_, height_}; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents (a form counts when it is shown).
    bool Showing() const;
    // Enabled, and so are all its parents.
    bool EffectivelyEnabled() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseMove;

    // Runs OnClick, as a click from code does.
    virtual void Click();
    // A left click of the mouse at (x, y) in the control: mouse down, the control's own
    // reaction and OnClick, mouse up. Nothing on a disabled or hidden control.
    void UserClick(int x = 1, int y = 1);
    // The second press of a double click (the first was a UserClick): mouse down,
    // OnDblClick, mouse up; no second OnClick.
    void UserDblClick(int x = 1, int y = 1);
    // A key that reaches the focused control (after the form's preview).
    virtual void UserKeyPress(WORD key, TShiftState shift);

    // Asks for a repaint; the backend redraws on its next pass.
    void Invalidate() { ++paintRequests_; }
    unsigned PaintRequests() const { return paintRequests_; }

  protected:
    // The control's own reaction to a left click (toggling a box, pressing a button).
    virtual void ClickReaction() { Click(); }
    virtual void EnabledChanged() {}
    virtual void BoundsChanged() {}
    virtual void TextChanged() {}
    // Moves and stretches anchored children after the client area changed by dw, dh.
    void AnchorChildren(int dw, int dh);

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

  private:
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    bool enabled_ = true;
    bool visible_ = true;
    unsigned paintRequests_ = 0;
};

// A control that paints itself on a canvas (the backend shows the result).
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
    virtual void Paint(TCanvas& canvas) = 0;
    // Paints into a bitmap of the control's size, for the backend and for tests.
    TBitmap PaintToBitmap(std::vector<TCanvasText>* texts = nullptr);
    // The colour of the parent's background (the brush a graphic control paints with).
    TColor ParentColor() const;
};

// Runs fn as the message loop runs a handler: an exception ends at the application's
// error box instead of leaving.
void RunGuarded(const std::function<void()>& fn);
