/*
 * Keeps a tree of menu items in which each item adds itself to its parent's list when constructed
 * and removes itself when destroyed. It decides when a click from code or from the user runs
 * OnClick, and it also looks up shortcuts and turns them into display text.
 */
#include "Menus.h"

#include <algorithm>

#include "Forms.h"

TMenuItem::TMenuItem(TComponent* owner, TMenuItem* parent) : TComponent(owner), parent_(parent) {
    if (parent_) parent_->items_.push_back(this);
}

TMenuItem::~TMenuItem() {
    // Removing itself keeps the parent from holding a dangling pointer.
    if (parent_)
        parent_->items_.erase(std::remove(parent_->items_.begin(), parent_->items_.end(), this),
                              parent_->items_.end());
    // Children are not deleted; they stay alive with no parent.
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
}

void TMenuItem::Click() {
    if (Enabled && OnClick) OnClick(this);
}

bool TMenuItem::Reachable() const {
    // Walks up to the root, so any disabled or hidden ancestor blocks the item.
    for (const TMenuItem* m = this; m; m = m->parent_)
        if (!m->Enabled || !m->Visible) return false;
    return true;
}

void TMenuItem::UserClick() {
    if (!Reachable() || IsLine()) return;
    // A menu of a window behind a modal one cannot be opened.
    for (TComponent* c = Owner(); c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c)) {
            if (form->BlockedByModal()) return;
            // Only the nearest owning form is checked.
            break;
        }
    RunGuarded([&] { Click(); });
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    for (TMenuItem* item : items_) {
        if (!item->Enabled || !item->Visible) continue;
        if (item->ShortCut == shortCut && !item->IsLine()) return item;
        // Depth-first in item order, and the first match wins. A disabled or hidden item hides its
        // whole subtree.
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

std::string ShortCutToText(TShortCut shortCut) {
    if (!shortCut) return "";
    // For example, ShortCut('O', ssCtrl) gives "Ctrl+O". Modifiers always appear in the order
    // Ctrl, Alt, Shift.
    TShiftState shift = shortCut >> 16;
    WORD key = shortCut & 0xFFFF;
    std::string text;
    if (shift & ssCtrl) text += "Ctrl+";
    if (shift & ssAlt) text += "Alt+";
    if (shift & ssShift) text += "Shift+";
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        text += static_cast<char>(key);
    else if (key >= VK_F1 && key <= VK_F12)
        text += "F" + std::to_string(key - VK_F1 + 1);
    else
        text += "#" + std::to_string(key);
    return text;
}
