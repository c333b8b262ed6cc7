/*
 * Implements ownership, the parent tree, bounds with anchoring and the click paths. An owner lists
 * what it owns and a parent lists its children. Each destructor removes itself from its owner's or
 * parent's list and clears the back link in what it held, so neither list keeps a destroyed
 * object. SetBounds passes a size change on to anchored children through their own SetBounds. The
 * User* input paths run their handlers inside RunGuarded, so an exception from a handler ends at
 * the error box.
 */
#include "Controls.h"

#include <algorithm>

#include "Forms.h"

namespace {
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    // Erase-remove drops every occurrence of the item.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    ComponentState |= csDestroying;
    if (owner_) Erase(owner_->components_, this);
    // Owned components are not deleted here; they only lose their owner.
    for (TComponent* c : components_)
        c->owner_ = nullptr;
}

TControl::TControl(TComponent* owner, TControl* parent) : TComponent(owner) {
    // dynamic_cast gives null when the owner is not a control, which leaves the control without a
    // parent.
    SetParent(parent ? parent : dynamic_cast<TControl*>(owner));
}

TControl::~TControl() {
    if (parent_) Erase(parent_->children_, this);
    // Children are orphaned, not destroyed.
    for (TControl* c : children_)
        c->parent_ = nullptr;
}

void TControl::SetParent(TControl* parent) {
    // Setting the same parent again keeps the child's place in the order.
    if (parent == parent_ || parent == this) return;
    if (parent_) Erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void TControl::SetCaption(const std::string& value) {
    if (value == Caption) return;
    Caption = value;
    TextChanged();
}

TForm* TControl::ParentForm() {
    for (TControl* c = this; c; c = c->parent_)
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The deltas use the stored size, not Width()/Height(). For a form that stored size is the
    // client size, because TForm::SetBounds passes client sizes here.
    int dw = width - width_, dh = height - height_;
    bool changed = left != left_ || top != top_ || dw || dh;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Only a change of size moves children; a pure move touches none.
    if (dw || dh) AnchorChildren(dw, dh);
    if (changed) {
        Invalidate();
        BoundsChanged();
    }
}

void TControl::AnchorChildren(int dw, int dh) {
    for (TControl* c : children_) {
        int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
        bool left = c->Anchors & akLeft, right = c->Anchors & akRight;
        bool top = c->Anchors & akTop, bottom = c->Anchors & akBottom;
        // Example with dw = 40: a child anchored left and right widens by 40, one anchored right
        // only moves by 40, and one with neither moves by 20. Integer halving drops the odd pixel,
        // so dw = 5 moves it by 2.
        if (left && right)
            w += dw;
        else if (right)
            l += dw;
        else if (!left)
            l += dw / 2;
        if (top && bottom)
            h += dh;
        else if (bottom)
            t += dh;
        else if (!top)
            t += dh / 2;
        // Using the child's SetBounds lets grandchildren follow in turn and gives the child its
        // repaint and BoundsChanged.
        c->SetBounds(l, t, w, h);
    }
}

void TControl::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Invalidate();
    EnabledChanged();
}

void TControl::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    // Unlike SetEnabled, a visibility change tells no virtual hook.
    Invalidate();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::UserClick(int x, int y) {
    // The check comes before the guard, so a hidden or disabled control does not even get mouse
    // events.
    if (!Showing() || !EffectivelyEnabled()) return;
    RunGuarded([&] {
        if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, ssLeft, x, y);
        // The default reaction is Click, which runs OnClick. A throw in any step skips the rest,
        // including mouse up.
        ClickReaction();
        if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, 0, x, y);
    });
}

void TControl::UserDblClick(int x, int y) {
    if (!Showing() || !EffectivelyEnabled()) return;
    RunGuarded([&] {
        if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, ssLeft | ssDouble, x, y);
        if (OnDblClick) OnDblClick(this);
        if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, 0, x, y);
    });
}

// Keys do nothing unless a subclass overrides this.
void TControl::UserKeyPress(WORD, TShiftState) {}

TBitmap TGraphicControl::PaintToBitmap(std::vector<TCanvasText>* texts) {
    TBitmap bitmap;
    // The bitmap is sized to the control and given the parent's colour before Paint draws on it.
    bitmap.SetSize(Width(), Height(), ParentColor());
    TCanvas canvas(bitmap);
    Paint(canvas);
    if (texts) *texts = canvas.Texts();
    return bitmap;
}

TColor TGraphicControl::ParentColor() const {
    // Without a parent the default face colour is used.
    return Parent() ? Parent()->Color : clBtnFace;
}
