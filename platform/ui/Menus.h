// Menu bars and their items.
#pragma once

#include <string>
#include <vector>

#include "Controls.h"

// A key with its modifiers: the key in the low word, the TShiftState bits above it.
using TShortCut = std::uint32_t;
constexpr TShortCut ShortCut(WORD key, TShiftState shift) {
    return key | (shift << 16);
}

class TMenuItem : public TComponent {
  public:
    // parent: the menu item (or the menu bar's Items()) that shows this item.
    explicit TMenuItem(TComponent* owner = nullptr, TMenuItem* parent = nullptr);
    ~TMenuItem() override;

    std::string Caption;  // "-" is a separator line
    TShortCut ShortCut = 0;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    std::string Hint;
    TNotifyEvent OnClick;

    TMenuItem* Parent() const { return parent_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsLine() const { return Caption == "-"; }

    // Runs OnClick, as a click from code does: only while the item itself is enabled
    // (a disabled menu above it does not matter).
    void Click();
    // The user chooses the item: only when it and every menu above it are enabled and
    // visible and its form is not behind a modal one; an error ends at the application's
    // error box.
    void UserClick();
    bool Reachable() const;
    // The reachable item under this one whose shortcut is key with shift; nullptr if none.
    TMenuItem* FindShortCut(TShortCut shortCut);

  private:
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
  public:
    explicit TMainMenu(TComponent* owner = nullptr) : TComponent(owner), items_(nullptr) {}
    // The menu bar's own items hang below this root.
    TMenuItem& Items() { return items_; }

  private:
    TMenuItem items_;
};

// "Ctrl+Alt+O" and so on, for the backend's menu texts.
std::string ShortCutToText(TShortCut shortCut);
