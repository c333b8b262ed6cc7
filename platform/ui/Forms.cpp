/*
 * Implements forms, the application object and the screen on top of optional backend hooks. The
 * application is a function-local static created on first use. It owns the forms, keeps the main
 * form and a stack of modal forms, and sends exceptions from handlers to its error box. A form
 * stores its client size in the base control and reports its outer size by adding the frame and,
 * when it has a menu, the menu bar. Runs counted by BeginRun/EndRun make a form refuse drops while
 * one is under way.
 */
#include "Forms.h"

#include <algorithm>

#include "SysInfo.h"
#include "SysUtils.h"

namespace {
TApplication& TheApplication() {
    static TApplication application;
    return application;
}
TScreen theScreen;
}  // namespace

TApplication* Application = &TheApplication();
TScreen* Screen = &theScreen;

void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        // Catches every kind of exception; HandleException rethrows it to tell std::exception from
        // the rest.
        Application->HandleException();
    }
}

// --- TForm -------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TControl(owner, nullptr) {
    // When the owner is a control, the base constructor picked it as parent, but a form is always
    // top-level. It starts hidden so that the first Show runs OnShow.
    SetParent(nullptr);
    SetVisible(false);
}

TForm::~TForm() {
    // Drops the application's main-form and modal-stack pointers to this form, then tells the
    // backend.
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
    Application->LeaveModal(*this);
    if (Application->Backend.formDestroyed) Application->Backend.formDestroyed(*this);
}

int TForm::Width() const {
    // width_ holds the client width; for example, client 400 reports 416.
    return width_ + FrameWidth;
}
int TForm::Height() const {
    // Client height 300 with a menu reports 300 + 39 + 20 = 359.
    return height_ + FrameHeight + MenuBarHeight();
}

void TForm::SetClientWidth(int value) {
    // Goes through SetBounds with the outer size so that the constraints, which apply to the outer
    // size, still hold.
    SetBounds(left_, top_, value + FrameWidth, Height());
}
void TForm::SetClientHeight(int value) {
    SetBounds(left_, top_, Width(), value + FrameHeight + MenuBarHeight());
}

void TForm::ApplyConstraints(int& width, int& height) const {
    // A limit of 0 means none. Minimums apply before maximums, so a maximum below the minimum
    // wins: min 200, max 100 and width 50 give 100.
    if (Constraints.MinWidth > 0 && width < Constraints.MinWidth) width = Constraints.MinWidth;
    if (Constraints.MinHeight > 0 && height < Constraints.MinHeight) height = Constraints.MinHeight;
    if (Constraints.MaxWidth > 0 && width > Constraints.MaxWidth) width = Constraints.MaxWidth;
    if (Constraints.MaxHeight > 0 && height > Constraints.MaxHeight) height = Constraints.MaxHeight;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    ApplyConstraints(width, height);
    // Converts the outer size to the client size: outer 416 x 359 with a menu stores 400 x 300.
    TControl::SetBounds(left, top, width - FrameWidth, height - FrameHeight - MenuBarHeight());
}

void TForm::Show() {
    bool wasVisible = Visible();
    // OnShow runs only on the change from hidden to shown; the backend is told on every call.
    if (!wasVisible) {
        SetVisible(true);
        if (OnShow) OnShow(this);
    }
    if (Application->Backend.showForm) Application->Backend.showForm(*this);
}

void TForm::Hide() {
    // An already hidden form runs no OnHide and no backend hook.
    if (!Visible()) return;
    SetVisible(false);
    if (OnHide) OnHide(this);
    if (Application->Backend.hideForm) Application->Backend.hideForm(*this);
}

int TForm::ShowModal() {
    // The guard clears the modal flag and pops the modal stack even when a handler or the backend
    // throws out of the loop.
    struct Reset {
        TForm& f;
        ~Reset() {
            f.modal_ = false;
            Application->LeaveModal(f);
        }
    } reset{*this};
    ModalResult = 0;
    modal_ = true;
    // Nested ShowModal calls stack up; the innermost one is at the back.
    Application->modalForms_.push_back(this);
    Show();
    for (;;) {
        // The backend loop comes first, else the test handler. With neither, the form ends at once
        // as cancelled.
        if (Application->Backend.runModal)
            Application->Backend.runModal(*this);
        else if (Application->ModalHandler)
            Application->ModalHandler(*this);
        if (ModalResult == 0) ModalResult = mrCancel;
        // Closing a modal form asks OnCloseQuery and runs OnClose; caNone keeps it open.
        bool canClose = CloseQuery();
        TCloseAction action = TCloseAction::caHide;
        if (canClose && OnClose) OnClose(this, action);
        bool keep = !canClose || action == TCloseAction::caNone;
        // Only a backend loop runs again. Headless, the loop ends after one pass even when the
        // close was refused.
        if (!keep || !Application->Backend.runModal) break;
        // Cleared so that the backend loop runs until a new result is set.
        ModalResult = 0;
    }
    modal_ = false;
    // Hide runs OnHide; the result is returned as the loop left it.
    Hide();
    return ModalResult;
}

bool TForm::BlockedByModal() const {
    // Only the innermost modal form counts, and a form is never blocked by its own modal loop.
    const TForm* modal = Application->ModalForm();
    return modal && modal != this;
}

void TForm::Update() {
    if (Application->Backend.update) Application->Backend.update();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // Inside ShowModal, Close only sets the result; the modal loop then asks OnCloseQuery and runs
    // OnClose.
    if (modal_) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    bool isMain = Application->MainForm() == this;
    // The main form defaults to caFree, which ends the application. OnClose may choose caHide
    // instead to keep the program running. caNone and caMinimize do nothing here.
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caHide) {
        Hide();
    } else if (action == TCloseAction::caFree) {
        Hide();
        if (isMain) Application->Terminate();
    }
}

bool TForm::UserKeyDown(WORD key, TShiftState shift) {
    if (!Showing() || BlockedByModal()) return false;
    bool taken = false;
    RunGuarded([&] {
        if (Menu) {
            // Only the modifier bits form the shortcut; mouse and double-click bits are stripped.
            TShortCut sc = ShortCut(key, shift & (ssShift | ssAlt | ssCtrl));
            if (TMenuItem* item = Menu->Items().FindShortCut(sc)) {
                // Set before Click, so an item that throws still counts as having taken the key.
                // OnKeyDown never sees a matched shortcut.
                taken = true;
                item->Click();
                return;
            }
        }
        WORD k = key;
        // The handler edits a copy, and only a key set to 0 counts as taken; other changes to the
        // key are dropped.
        if (KeyPreview && OnKeyDown) OnKeyDown(this, k, shift);
        taken = k == 0;
    });
    return taken;
}

void TForm::UserDropFiles(const std::vector<std::string>& files) {
    // Without a handler, a drop is ignored silently, with no beep.
    if (!AcceptFiles || !OnDropFiles) return;
    // Not inside the form's own run, nor behind a box, whose loop would run it there.
    if (RefusesDrops()) {
        MessageBeep();
        return;
    }
    // Counts as a run while the handler works, so a second drop meanwhile is refused. EndRun
    // follows even when the handler throws.
    TFormRun run(*this);
    RunGuarded([&] { OnDropFiles(this, files); });
}

bool TForm::RefusesDrops() const {
    return RunUnderWay() || Application->BoxOpen();
}

bool TForm::TakesDrop(const std::vector<std::string>& files) const {
    // The same conditions as UserDropFiles, plus DropStartsRun; a missing DropStartsRun counts as
    // yes.
    return AcceptFiles && OnDropFiles && !RefusesDrops() &&
           (!DropStartsRun || DropStartsRun(files));
}

void TForm::BeginRun() {
    ++runs_;
}

void TForm::EndRun() {
    // An extra EndRun at zero is ignored, and the backend hears only when the last run ends.
    if (runs_ > 0 && --runs_ == 0 && Application->Backend.runEnded)
        Application->Backend.runEnded(*this);
}

void TForm::UserClose() {
    RunGuarded([&] { Close(); });
}

void TForm::UserMoved(int left, int top) {
    // The position is stored directly: no constraints, no repaint and no BoundsChanged.
    left_ = left;
    top_ = top;
}

void TForm::UserResized(int clientWidth, int clientHeight) {
    // The base SetBounds takes the client size directly, so constraints are not applied to a size
    // the window manager chose, but anchored children still follow.
    TControl::SetBounds(left_, top_, clientWidth, clientHeight);
}

void DragAcceptFiles(TForm& form, bool accept) {
    form.AcceptFiles = accept;
}

// --- TApplication ------------------------------------------------------------------------

TApplication::TApplication() : Title(DefaultApplicationTitle(ApplicationExeName())) {}

TApplication::~TApplication() {
    // The hooks are dropped first, so destroying the forms at exit reaches no backend.
    Backend = TBackend{};
    DestroyForms();
}

std::string TApplication::ExeName() const {
    return ApplicationExeName();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm* f = form.get();
    forms_.push_back(std::move(form));
    // The first adopted form becomes the main form before OnCreate runs, so the handler already
    // sees it.
    if (!mainForm_) mainForm_ = f;
    // Iterates a copy, so components added during Loaded do not disturb the loop. csLoading is set
    // only around each call.
    for (TComponent* c : std::vector<TComponent*>(f->Components())) {
        c->ComponentState |= csLoading;
        c->Loaded();
        c->ComponentState &= ~csLoading;
    }
    if (f->OnCreate) RunGuarded([&] { f->OnCreate(f); });
}

void TApplication::LeaveModal(TForm& form) {
    modalForms_.erase(std::remove(modalForms_.begin(), modalForms_.end(), &form),
                      modalForms_.end());
}

void TApplication::DestroyForms() {
    // pop_back destroys the forms last-created first; each destructor clears mainForm_ when it is
    // the main form.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
}

void TApplication::ResetForTests() {
    DestroyForms();
    terminated_ = false;
    modalForms_.clear();
    ShowMainForm = true;
    MainFormOnTaskBar = false;
    ModalHandler = nullptr;
}

void TApplication::Run() {
    // With ShowMainForm false the main form stays hidden. Without a backend Run returns at once.
    if (ShowMainForm && mainForm_) mainForm_->Show();
    if (Backend.run) Backend.run();
}

void TApplication::ProcessMessages() {
    if (Backend.processMessages) Backend.processMessages();
}

void TApplication::ShowException(const std::exception& e) {
    // 1 << mrOk makes OK the only button in the set.
    MessageDlg(e.what(), TMsgDlgType::mtError, 1 << mrOk);
}

void TApplication::HandleException() {
    try {
        // Rethrows the exception being handled; called outside a catch block, this would terminate
        // the program.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        // Exceptions not derived from std::exception show an empty message.
        ShowException(Exception(""));
    }
}

void TScreen::SetCursor(TCursor cursor) {
    // The cursor is stored even without a backend, so Cursor() reports it.
    cursor_ = cursor;
    if (Application->Backend.setCursor) Application->Backend.setCursor(cursor);
}
