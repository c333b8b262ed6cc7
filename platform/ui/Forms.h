// Forms, the application object and the screen. A program creates its forms through
// Application->CreateForm, which reads them (every component's Loaded), runs OnCreate and
// keeps them until the program ends; Run shows the main form and runs the message loop
// of the installed backend. Without a backend everything stays headless: Run returns at
// once, modal forms and message boxes go to test hooks.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Dialogs.h"
#include "Menus.h"

class TMemo;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
enum TBorderIconBits : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& Files)>;

struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

// A top-level window. Its Left/Top/Width/Height are the outer frame; the controls sit in
// the client area (ClientWidth x ClientHeight, below the menu bar). Visible is its shown
// state.
class TForm : public TControl {
  public:
    // Frame sizes used to relate the outer size to the client area.
    static constexpr int FrameWidth = 16, FrameHeight = 39, MenuHeight = 20;

    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;

    int Width() const override;
    int Height() const override;
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TSizeConstraints Constraints;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = TPosition::poDesigned;
    bool KeyPreview = false;
    TMainMenu* Menu = nullptr;
    int ModalResult = 0;
    // Files dropped from the desktop reach OnDropFiles only while this is set. A name that no
    // file can have (see ParseDroppedFiles) arrives as "".
    bool AcceptFiles = false;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TKeyEvent OnKeyDown;
    TDropFilesEvent OnDropFiles;
    // Whether a drop of Files would start a run; OnDropFiles refuses the others itself (a beep,
    // a box). The desktop asks as the drop comes in, so that its source hears whether the drop
    // was taken. Without it every drop the form may take counts as taken.
    std::function<bool(const std::vector<std::string>& Files)> DropStartsRun;

    // Shows the form (OnShow when it was hidden); Hide hides it without asking anyone.
    void Show();
    void Hide();
    // Shows the form until its ModalResult is set (a button, Close), then hides it.
    int ShowModal();
    bool Modal() const { return modal_; }
    // Another form's modal loop runs: this one takes no key and no menu command.
    bool BlockedByModal() const;
    // Shows the form's state on the screen at once without handling any input, so a run
    // that handles none still shows what it changed; drag sources hear "no" meanwhile, and
    // clicks and keys given to the forms while a run is under way beep.
    void Update();
    // OnCloseQuery, then OnClose with caHide (caFree for the main form, which ends the
    // application); a modal form ends with mrCancel.
    void Close();
    bool CloseQuery();

    // Real input. A key first meets the menu shortcuts (a match runs the item and ends
    // there), then OnKeyDown when KeyPreview is set. Returns true when the key is used up
    // (a shortcut took it or OnKeyDown set it to 0); otherwise the desktop hands it on to
    // the focused control (tests call that control's UserKeyPress). A hidden form and one
    // behind a modal form take no key (false).
    bool UserKeyDown(WORD key, TShiftState shift);
    // A drop runs OnDropFiles as a run of the form's own; while such a run or any of the
    // program's boxes is up, a drop only beeps.
    void UserDropFiles(const std::vector<std::string>& files);
    bool RefusesDrops() const;
    // Whether a drop of files now would start a run: one UserDropFiles neither refuses nor
    // hands to an OnDropFiles that refuses it.
    bool TakesDrop(const std::vector<std::string>& files) const;
    // A run of the form's own (a drop, Open, Repeat) is under way, its boxes included. The
    // desktop answers the clicks and keys given to the program's forms meanwhile with a beep
    // and lets them reach nothing; when the last run ends, it does so for those still on their
    // way, and refuses with a beep the drops released meanwhile, before it takes new ones.
    // TFormRun holds one for its life.
    void BeginRun();
    void EndRun();
    bool RunUnderWay() const { return runs_ > 0; }
    // The close button of the window frame.
    void UserClose();
    // The window manager moved or resized the window (outer frame).
    void UserMoved(int left, int top);
    void UserResized(int clientWidth, int clientHeight);

    void SetBounds(int left, int top, int width, int height) override;

  private:
    bool modal_ = false;
    int runs_ = 0;
    void ApplyConstraints(int& width, int& height) const;
    int MenuBarHeight() const { return Menu ? MenuHeight : 0; }
};

class TFormRun {
  public:
    explicit TFormRun(TForm& form) : form_(form) { form_.BeginRun(); }
    ~TFormRun() { form_.EndRun(); }
    TFormRun(const TFormRun&) = delete;
    TFormRun& operator=(const TFormRun&) = delete;

  private:
    TForm& form_;
};

// Shell drag and drop: accept or refuse dropped files on a form.
void DragAcceptFiles(TForm& form, bool accept);

// What a desktop backend provides; every hook may be empty (headless).
struct TBackend {
    std::function<void()> run;              // message loop until Application->Terminated()
    std::function<void()> processMessages;  // handle what is pending, then return
    std::function<void(TForm&)> showForm;
    std::function<void(TForm&)> hideForm;
    std::function<void(TForm&)> runModal;  // until form.ModalResult != 0 or it is hidden
    std::function<void(TForm&)> formDestroyed;
    std::function<void(TCursor)> setCursor;
    // The rows a word-wrapped memo shows at its current size, each without its line end.
    std::function<std::vector<std::string>(const TMemo&)> memoRows;
    // Draws the model's state now and answers drags, clicks and keys that are refused; handles
    // no other input.
    std::function<void()> update;
    // The last run of the form's own has ended: drops released and clicks and keys given
    // before now are refused.
    std::function<void(TForm&)> runEnded;
};

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}
    std::string Title;
    bool MainFormOnTaskBar = false;
    bool ShowMainForm = true;
    std::string ExeName() const;
    TForm* MainForm() const { return mainForm_; }
    // The form whose modal loop runs innermost; nullptr when none runs.
    TForm* ModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    // A modal form or one of the program's boxes is open.
    bool BoxOpen() const { return ModalForm() || OpenBoxes() > 0; }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

    // Creates a form owned by the application: constructs it, lets every component know
    // it has been loaded, then runs OnCreate (an error there goes to the error box and
    // the form is kept). The first form becomes the main form.
    template <typename T>
    void CreateForm(T*& ref) {
        auto form = std::make_unique<T>(this);
        ref = form.get();
        Adopt(std::move(form));
    }
    // Destroys the forms, last created first.
    void DestroyForms();

    void Run();
    void Terminate() { terminated_ = true; }
    // Tests live several programs' lives in one process: forms gone, flags as at start.
    void ResetForTests();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();

    // The application's error box: the message in an error message box.
    void ShowException(const std::exception& e);
    // Inside a catch block: shows the current exception (any kind) in the error box.
    void HandleException();

    TBackend Backend;
    // Headless ShowModal: called with the form while it is "shown"; it may click buttons
    // or set ModalResult. A form left without a result ends with mrCancel.
    std::function<void(TForm&)> ModalHandler;

  private:
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> modalForms_;
    bool terminated_ = false;
    void Adopt(std::unique_ptr<TForm> form);
    void LeaveModal(TForm& form);
    friend class TForm;
};

class TScreen {
  public:
    TCursor Cursor() const { return cursor_; }
    // Shows the cursor at once on every window (also during a run that handles no input).
    void SetCursor(TCursor cursor);

  private:
    TCursor cursor_ = TCursor::crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;
