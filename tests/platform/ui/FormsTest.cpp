// Forms and the application object: creation order, keys, closing, modal forms, drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons.h"
#include "CapturedDialogs.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "Menus.h"
#include "SysInfo.h"
#include "SysUtils.h"

namespace {

// Each test appends events here in the order they happen and compares the whole list. The fixture
// clears it before every test, and tests clear it between cases, so an entry always belongs to the
// step just taken.
std::vector<std::string> trail;

// Records "loaded" when its Loaded runs. Owned by TfrmTest, so in the first test each form puts
// "loaded" before "create": CreateForm runs its components' Loaded before the form's OnCreate.
struct Loud : TComponent {
    using TComponent::TComponent;
    void Loaded() override { trail.push_back("loaded"); }
};

// Members are built before this body runs, in declaration order: guard, mnuMain, then mnuFile
// under mnuMain's items, then mnuOpen under mnuFile. So Menu may point at mnuMain here. KeyPreview
// lets OnKeyDown see keys that no shortcut takes.
class TfrmTest : public TForm {
  public:
    explicit TfrmTest(TComponent* owner) : TForm(owner) {
        Caption = "Test form";
        Menu = &mnuMain;
        SetClientWidth(300);
        SetClientHeight(200);
        KeyPreview = true;
        mnuFile.Caption = "File";
        mnuOpen.Caption = "Open";
        // Ctrl+Alt+O exactly; the cases below show that an extra Shift no longer matches.
        mnuOpen.ShortCut = ShortCut('O', ssCtrl | ssAlt);
        mnuOpen.OnClick = [](TObject*) { trail.push_back("open"); };
        OnCreate = [](TObject*) { trail.push_back("create"); };
        OnKeyDown = [](TObject*, WORD& key, TShiftState) {
            trail.push_back("key " + std::string(1, static_cast<char>(key)));
        };
    }
    Loud guard{this};
    TMainMenu mnuMain{this};
    TMenuItem mnuFile{this, &mnuMain.Items()};
    TMenuItem mnuOpen{this, &mnuFile};
};

// Resets the application before and after each test, so a main form, modal form or terminated
// state of one test does not carry into the next.
struct FormsFixture : ::testing::Test {
    void SetUp() override {
        Application->ResetForTests();
        trail.clear();
    }
    void TearDown() override { Application->ResetForTests(); }
};

}  // namespace

TEST_F(FormsFixture, CreateFormLoadsThenCreatesAndTheFirstIsMain) {
    TfrmTest* main = nullptr;
    TfrmTest* second = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(second);
    EXPECT_EQ(trail, (std::vector<std::string>{"loaded", "create", "loaded", "create"}));
    EXPECT_EQ(Application->MainForm(), main);
    EXPECT_FALSE(main->Visible());  // hidden until shown
    // Frame sizes are added to the client size; MenuHeight counts only because the constructor
    // sets Menu.
    EXPECT_EQ(main->Width(), 300 + TForm::FrameWidth);
    EXPECT_EQ(main->Height(), 200 + TForm::FrameHeight + TForm::MenuHeight);
}

// A throw from OnCreate reaches CreateForm, which shows the exception's message in a box and still
// hands back the form.
TEST_F(FormsFixture, AnErrorInOnCreateIsShownAndTheFormKept) {
    CapturedDialogs boxes;
    struct Failing : TForm {
        explicit Failing(TComponent* o) : TForm(o) {
            OnCreate = [](TObject*) { throw Exception("cannot read"); };
        }
    };
    Failing* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"cannot read"}));
}

TEST_F(FormsFixture, KeysMeetMenuShortcutsFirst) {
    TfrmTest* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    struct Case {
        WORD key;
        TShiftState shift;
        bool taken;
        const char* trail;
    } cases[] = {
        {'O', ssCtrl | ssAlt, true, "open"},              // the shortcut; no key event
        {'O', ssCtrl | ssAlt | ssShift, false, "key O"},  // no shortcut matches
        {'X', ssCtrl | ssAlt, false, "key X"},
    };
    // Each case leaves exactly one entry: either the menu item's "open" or the OnKeyDown note,
    // never both, since a taken shortcut stops the key there.
    for (const Case& c : cases) {
        trail.clear();
        EXPECT_EQ(form->UserKeyDown(c.key, c.shift), c.taken);
        ASSERT_EQ(trail.size(), 1u);
        EXPECT_EQ(trail[0], c.trail);
    }
    trail.clear();
    // With its menu disabled, the item's shortcut no longer matches, so the key falls through to
    // the preview handler.
    form->mnuFile.Enabled = false;  // a disabled menu hides its items' shortcuts
    EXPECT_FALSE(form->UserKeyDown('O', ssCtrl | ssAlt));
    EXPECT_EQ(trail, (std::vector<std::string>{"key O"}));
    trail.clear();
    form->mnuOpen.Click();      // from code: the item's own state counts, not its menu's
    form->mnuOpen.UserClick();  // the user cannot reach it
    form->mnuOpen.Enabled = false;
    form->mnuOpen.Click();
    // Only the first Click counts. UserClick is refused because mnuFile is still disabled, and the
    // last Click finds mnuOpen itself disabled.
    EXPECT_EQ(trail, (std::vector<std::string>{"open"}));
    form->mnuOpen.Enabled = true;
    trail.clear();
    // Without preview, Ctrl+Q matches no shortcut and OnKeyDown is never called, so nothing is
    // noted.
    form->KeyPreview = false;
    form->UserKeyDown('Q', ssCtrl);
    EXPECT_TRUE(trail.empty());
    form->Hide();
    form->mnuFile.Enabled = true;
    EXPECT_FALSE(form->UserKeyDown('O', ssCtrl | ssAlt));  // a hidden form takes no keys
}

TEST_F(FormsFixture, ClosingTheMainFormEndsTheApplication) {
    TfrmTest* main = nullptr;
    TfrmTest* other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    main->Show();
    other->Show();
    std::vector<TCloseAction> actions;
    auto record = [&](TObject*, TCloseAction& a) { actions.push_back(a); };
    main->OnClose = record;
    other->OnClose = record;

    // Closing a form that is not the main form only hides it; the application keeps running.
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(Application->Terminated());

    bool allow = false;
    main->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
    main->Close();  // refused
    EXPECT_TRUE(main->Visible());
    allow = true;
    main->OnClose = [&](TObject*, TCloseAction& a) { a = TCloseAction::caNone; };
    main->Close();  // kept by its handler
    EXPECT_FALSE(Application->Terminated());
    // Only two closes reach record. The caNone close went to the handler set just before, and the
    // refused close ran no OnClose. So actions hold other's caHide, then main's caFree from
    // UserClose.
    main->OnClose = record;
    main->UserClose();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(actions, (std::vector<TCloseAction>{TCloseAction::caHide, TCloseAction::caFree}));
}

TEST_F(FormsFixture, ModalFormsEndWithTheirResult) {
    TForm dialog;
    TButton ok(&dialog);
    ok.ModalResult = mrOk;
    int shows = 0, closes = 0;
    dialog.OnShow = [&](TObject*) { ++shows; };
    dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };

    // The handler stands in for the modal loop. Clicking ok, whose ModalResult is mrOk, ends the
    // form with mrOk. Each of the three ShowModal calls shows and closes the form once, giving
    // shows and closes of 3.
    Application->ModalHandler = [&](TForm& f) {
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.Modal());
        ok.UserClick();
    };
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible());
    Application->ModalHandler = [](TForm& f) { f.Close(); };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    Application->ModalHandler = nullptr;  // nobody answers: cancelled
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(closes, 3);  // closing a modal form runs OnClose
}

// While a modal form is up, every other form takes no key command and no menu, also a
// modal form below another; the form on top takes its own. Afterwards all take them again.
TEST_F(FormsFixture, FormsBehindAModalFormTakeNoKeysOrMenus) {
    TfrmTest* main = nullptr;
    TfrmTest* about = nullptr;
    TfrmTest* box = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(about);
    Application->CreateForm(box);
    main->Show();
    // True only if Ctrl+Alt+O was not taken and neither the preview nor the menu click added
    // anything to trail.
    auto refused = [](TfrmTest* form) {
        trail.clear();
        bool taken = form->UserKeyDown('O', ssCtrl | ssAlt);
        form->UserKeyDown('X', ssCtrl);  // no preview either
        form->mnuOpen.UserClick();
        return !taken && trail.empty();
    };
    std::vector<std::string> seen;
    Application->ModalHandler = [&](TForm& f) {
        if (&f == about) {
            EXPECT_TRUE(refused(main));
            trail.clear();
            EXPECT_TRUE(about->UserKeyDown('O', ssCtrl | ssAlt));
            about->mnuOpen.UserClick();
            EXPECT_EQ(trail, (std::vector<std::string>{"open", "open"}));
            // The nested ShowModal calls this handler again for box, which pushes "box" before
            // this call reaches its own push. That is why seen ends as {"box", "about"}.
            box->ShowModal();
            EXPECT_TRUE(refused(box));  // closed again: hidden
            // Once box is closed, about is the form on top again and takes its keys and menu.
            EXPECT_FALSE(refused(about));
        } else {
            EXPECT_TRUE(refused(main));
            EXPECT_TRUE(refused(about));
            EXPECT_FALSE(refused(box));
        }
        seen.push_back(f.Caption);
    };
    about->Caption = "about";
    box->Caption = "box";
    about->ShowModal();
    EXPECT_EQ(seen, (std::vector<std::string>{"box", "about"}));
    EXPECT_EQ(Application->ModalForm(), nullptr);
    EXPECT_FALSE(refused(main));
}

TEST_F(FormsFixture, DropsArriveOnlyWhileAccepted) {
    TForm form;
    form.Show();
    std::vector<std::string> got;
    form.OnDropFiles = [&](TObject*, const std::vector<std::string>& files) { got = files; };
    form.UserDropFiles({"/tmp/a.miz"});
    EXPECT_TRUE(got.empty());
    DragAcceptFiles(form, true);
    form.UserDropFiles({"/tmp/a.miz", "/tmp/b.miz"});
    EXPECT_EQ(got.size(), 2u);
}

// A drop runs its handler as the form's run: a drop during it, or while any box or modal form
// is up, only beeps; the desktop hears once when the form's last run ends.
TEST_F(FormsFixture, DropDuringARunOrABoxOnlyBeeps) {
    // The hooks replaced below are put back at the end of the test.
    DialogHooks saved = Dialogs();
    int beeps = 0, ended = 0;
    TForm form, other, modal;
    // Counts only run ends of form itself, so other's drop adds nothing.
    Application->Backend.runEnded = [&](TForm& f) { ended += &f == &form; };
    DragAcceptFiles(form, true);
    DragAcceptFiles(other, true);
    std::vector<std::vector<std::string>> got, gotOther;
    std::function<void()> during, duringBox;
    form.OnDropFiles = [&](TObject*, const std::vector<std::string>& files) {
        got.push_back(files);
        if (during) during();
    };
    other.OnDropFiles = [&](TObject*, const std::vector<std::string>& f) { gotOther.push_back(f); };
    Dialogs().beep = [&] { ++beeps; };
    Dialogs().messageBox = [&](const std::string&, TMsgDlgType, int) {
        if (duringBox) duringBox();
        return static_cast<int>(mrOk);
    };
    Dialogs().inputQuery = [&](const std::string&, const std::string&, std::string&) {
        if (duringBox) duringBox();
        return false;
    };
    Application->ModalHandler = [&](TForm&) { form.UserDropFiles({"/tmp/behind modal.miz"}); };

    during = [&] {
        EXPECT_TRUE(form.RunUnderWay());
        form.UserDropFiles({"/tmp/inside.miz"});  // the run's own window: refused
        other.UserDropFiles({"/tmp/other.miz"});  // another window's drop goes on
        // A second run nested inside the drop's run: ended is still 1 afterwards, so the end is
        // reported once, after the outer run ends.
        TFormRun open(form);                      // Open inside: no end until the drop's
    };
    form.UserDropFiles({"/tmp/a.miz"});
    EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"/tmp/a.miz"}}));
    EXPECT_EQ(gotOther, (std::vector<std::vector<std::string>>{{"/tmp/other.miz"}}));
    // The one beep is inside.miz, refused during the form's run; other.miz went through.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.RunUnderWay());

    during = nullptr;
    // Each box calls duringBox while it is up, and the modal form's handler drops too. All three
    // drops beep and none reaches got.
    duringBox = [&] { form.UserDropFiles({"/tmp/behind box.miz"}); };
    ShowMessage("a box");
    EXPECT_EQ(InputBox("caption", "prompt", "x"), "x");
    modal.ShowModal();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(beeps, 4);  // behind the message box, the input box and the modal form
    Dialogs() = saved;
}

TEST_F(FormsFixture, SizeConstraintsAndMenuHeight) {
    TForm form;
    form.Constraints.MinWidth = 501;
    form.Constraints.MinHeight = 501;
    form.SetClientWidth(489);
    form.SetClientHeight(443);
    // 489 plus the frame gives 505, above the 501 minimum, so it stands; the height, below the
    // minimum, is raised.
    EXPECT_EQ(form.Width(), 505);
    EXPECT_EQ(form.Height(), 501);  // 443 + 39 = 482, raised to the minimum
    form.SetWidth(300);
    // A width set directly is raised to the minimum as well.
    EXPECT_EQ(form.Width(), 501);
    form.SetBounds(10, 20, 600, 700);
    EXPECT_EQ(form.Left(), 10);
    // SetBounds takes outer sizes, so the client width is the outer width less the frame.
    EXPECT_EQ(form.ClientWidth(), 600 - TForm::FrameWidth);
}

TEST_F(FormsFixture, ScreenCursorAndDialogsWithoutDesktop) {
    TCursor shown = TCursor::crDefault;
    // The cursor goes through the backend hook; with the hook null afterwards, later cursor
    // changes reach no desktop.
    Application->Backend.setCursor = [&](TCursor c) { shown = c; };
    Screen->SetCursor(TCursor::crHourGlass);
    EXPECT_EQ(shown, TCursor::crHourGlass);
    Screen->SetCursor(TCursor::crDefault);
    Application->Backend.setCursor = nullptr;

    TOpenDialog dialog;
    auto saved = FileDialogs();
    FileDialogs().openFile = nullptr;
    // With no openFile hook, Execute returns false, as if cancelled.
    EXPECT_FALSE(dialog.Execute());  // no desktop: cancelled
    FileDialogs().openFile = [](TOpenDialog& d) {
        d.FileName = d.InitialDir + "x.miz";
        return true;
    };
    dialog.InitialDir = "/tmp/";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/x.miz");
    FileDialogs() = saved;
    // With the input hook at its saved value, InputBox returns its default here.
    EXPECT_EQ(InputBox("c", "p", "fallback"), "fallback");
}

// The name is cut at its first dot, so "Quen.wick.exe" gives "Quen". The all-capital "TALVORA"
// comes out as "Talvora", while "talvora", "Quen" and "a" keep their case.
TEST(ApplicationTitle, ExeNameCutAtTheFirstDot) {
    struct Case {
        const char* exe;
        const char* title;
    } cases[] = {{"/opt/x/talvora", "talvora"},
                 {"/x/TALVORA.EXE", "Talvora"},
                 {"/x/Quen.wick.exe", "Quen"},
                 {"/x/a", "a"}};
    for (const Case& c : cases)
        EXPECT_EQ(DefaultApplicationTitle(c.exe), c.title) << c.exe;
}
