// The single-instance guard against a fake window list: the first instance takes the
// name, a second one tells the user, brings the first window forward and ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "CapturedDialogs.h"
#include "FileUtils.h"
#include "Forms.h"
#include "IniFiles.h"
#include "Singleton.h"
#include "TestSupport.h"

namespace {

// Replaces the window-list hooks with lookups in the windows vector. The destructor restores the
// saved hooks.
struct FakeWindows {
    struct Window {
        HWND id;
        std::string title;
        bool iconic = false;
        int shows = 0;
        bool foreground = false;
    };
    std::vector<Window> windows;
    WindowListHooks saved = WindowList();
    FakeWindows() {
        // Matches the title exactly and returns the first hit; 0 means no such window.
        WindowList().findWindow = [this](const std::string& title) -> HWND {
            for (Window& w : windows)
                if (w.title == title) return w.id;
            return 0;
        };
        WindowList().isIconic = [this](HWND id) { return Find(id).iconic; };
        // Also asserts that only SW_SHOW is ever requested. Showing clears iconic, so a second
        // check would see the window restored.
        WindowList().showWindow = [this](HWND id, int command) {
            EXPECT_EQ(command, SW_SHOW);
            Find(id).shows++;
            Find(id).iconic = false;
        };
        WindowList().setForegroundWindow = [this](HWND id) { return Find(id).foreground = true; };
    }
    ~FakeWindows() { WindowList() = saved; }
    // Throws for an id never added, so a call on an unknown window fails the test rather than
    // touching another window's record.
    Window& Find(HWND id) {
        for (Window& w : windows)
            if (w.id == id) return w;
        throw std::runtime_error("no such window");
    }
};

// Built from the process id and a counter, so neither tests run one after another nor test
// processes running side by side share a lock name.
std::string identification;  // set per test before the form is created
std::string settingsFile;    // in a folder of the test's own, set with it

class TfrmGuarded : public TForm {
  public:
    // The caption is the title the guard searches for. The identification is set here, before the
    // form finishes loading, and OnClose writes the settings file, whose absence later shows the
    // form was never closed.
    explicit TfrmGuarded(TComponent* owner) : TForm(owner) {
        Caption = "Ruvadid Idorazov Eduzovuvi for DCS World";
        sglOnlyOne.SetIdentification(identification);
        OnClose = [](TObject*, TCloseAction&) {
            TIniFile(SettingsFile()).WriteInteger("MAIN", "Top", 1);
        };
    }
    TSingleton sglOnlyOne{this};
    static std::string SettingsFile() { return settingsFile; }
};

struct SingletonTest : ::testing::Test {
    // The lock folder is taken from MISSION_TOOLS_LOCK_FOLDER, which SetUp points at this folder.
    TempDir locks;  // the user's own lock folder stays untouched
    TempDir settings;
    EnvironmentVariable lockFolder{"MISSION_TOOLS_LOCK_FOLDER", nullptr};
    void SetUp() override {
        lockFolder.Set(locks.path.c_str());
        settingsFile = settings / "settings.ini";
        // Reset at start and end so no form or lock from an earlier test remains; the first test
        // shows that a reset releases the lock.
        Application->ResetForTests();
        // Static, so each SetUp call gets a new name, including the extra calls that tests make
        // inside their loops.
        static int n = 0;
        identification = "Talvora-155-test-" + IntToStr(getpid()) + "-" + IntToStr(++n);
        // Deleted so the check that no settings were written starts from a missing file.
        DeleteFile(TfrmGuarded::SettingsFile());
    }
    void TearDown() override {
        Application->ResetForTests();
        DeleteFile(TfrmGuarded::SettingsFile());
    }
};

}  // namespace

TEST_F(SingletonTest, FirstInstanceTakesTheName) {
    CapturedDialogs desktop;
    TfrmGuarded* form = nullptr;
    Application->CreateForm(form);
    EXPECT_FALSE(form->sglOnlyOne.AlreadyRunning());
    EXPECT_TRUE(form->sglOnlyOne.HoldsMutex());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(form->Caption, "Ruvadid Idorazov Eduzovuvi for DCS World");
    EXPECT_EQ(form->sglOnlyOne.Version(), "Singleton Version 1.2 (Varnom)");
    EXPECT_TRUE(desktop.messages.empty());
    // A second lock object on the same name reports it as taken while the form holds it.
    EXPECT_TRUE(TNamedMutex(identification).AlreadyExists());  // held until the form goes
    Application->ResetForTests();
    EXPECT_FALSE(TNamedMutex(identification).AlreadyExists());
}

// Where no private folder can hold the lock, the program starts unguarded and says so in one
// line: a folder others may write, or a file in the folder's place.
TEST_F(SingletonTest, NoPrivateFolderStartsUnguardedAndSaysSo) {
    // Each round calls SetUp and TearDown itself, so it gets a fresh lock name and a reset
    // application.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "a file" : "a folder others may write");
        SetUp();
        const std::string place = locks.path + (file ? "/file" : "/open");
        if (file) {
            locks.Write("file", "");
        } else {
            // mkdir's mode is reduced by the umask, so chmod then sets the folder to exactly 0777,
            // writable by others.
            ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
            ASSERT_EQ(chmod(place.c_str(), 0777), 0);
        }
        // Replaces the lock folder SetUp chose, for this round only.
        setenv("MISSION_TOOLS_LOCK_FOLDER", place.c_str(), 1);
        CapturedDialogs desktop;
        // Capturing starts before CreateForm because the one-line notice is printed while the form
        // is created.
        testing::internal::CaptureStderr();
        TfrmGuarded* form = nullptr;
        Application->CreateForm(form);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(form->sglOnlyOne.AlreadyRunning());
        EXPECT_FALSE(form->sglOnlyOne.HoldsMutex());
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(desktop.messages.empty());
        EXPECT_EQ(said, "Starting without the single-instance lock '" + identification +
                            "': no private folder of this user can hold it.\n");
        TearDown();
    }
}

TEST_F(SingletonTest, SecondInstanceTable) {
    struct Case {
        bool windowExists, iconic;
        int beeps;
        size_t messages;
        int shows;
        bool foreground, showMainForm;
    } cases[] = {
        {true, true, 1, 1, 1, true, false},    // minimised first window: shown, then forward
        {true, false, 1, 1, 0, true, false},   // visible first window: only brought forward
        {false, false, 0, 0, 0, false, true},  // no such window: no beep, no message
    };
    for (const Case& c : cases) {
        SetUp();
        // Held by this process before the form exists, so the form's guard finds its name already
        // taken.
        TNamedMutex first(identification);
        ASSERT_TRUE(first.Held());
        FakeWindows fake;
        // A window with another title, so a match can only come from the title and never from
        // position in the list.
        fake.windows.push_back({77, "Some other window"});
        if (c.windowExists)
            fake.windows.push_back({42, "Ruvadid Idorazov Eduzovuvi for DCS World", c.iconic});
        CapturedDialogs desktop;

        TfrmGuarded* form = nullptr;
        Application->CreateForm(form);
        Application->Run();  // headless: returns; a desktop loop would end at once

        EXPECT_TRUE(form->sglOnlyOne.AlreadyRunning());
        EXPECT_TRUE(Application->Terminated());
        // The guard's lookup happened under the original caption; the caption is replaced only
        // afterwards.
        EXPECT_EQ(form->Caption, "2nd instance");
        EXPECT_EQ(desktop.beeps, c.beeps);
        ASSERT_EQ(desktop.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(desktop.messages[0],
                      "Application 'Ruvadid Idorazov Eduzovuvi for DCS World' is already "
                      "running.\nSorry: Only one is allowed!");
        }
        // ShowMainForm stays true only when no first window was found.
        EXPECT_EQ(Application->ShowMainForm, c.showMainForm);
        EXPECT_EQ(form->Visible(), c.showMainForm);  // its window shows only when unfound
        if (c.windowExists) {
            EXPECT_EQ(form->sglOnlyOne.OtherWindow(), 42u);
            EXPECT_EQ(fake.Find(42).shows, c.shows);
            EXPECT_EQ(fake.Find(42).foreground, c.foreground);
        }
        // The lock and form go away here without OnClose, so the settings file must still be
        // missing.
        Application->ResetForTests();  // the program ends without closing its main form
        EXPECT_FALSE(FileExists(TfrmGuarded::SettingsFile()));  // no settings written
    }
}

TEST_F(SingletonTest, EmptyIdentificationUsesTheExecutablesName) {
    identification = "";
    TfrmGuarded* form = nullptr;
    Application->CreateForm(form);
    // With an empty identification, the name of the running executable is used, here the test
    // binary's.
    EXPECT_EQ(form->sglOnlyOne.Identification(), "palette_tests");
}

// Neither a guard in the designer nor one made in code checks the lock, though the name is already
// held.
TEST_F(SingletonTest, DesignerAndCodeMakeNoCheck) {
    TNamedMutex first(identification);
    TSingleton designed;
    designed.SetIdentification(identification);
    designed.ComponentState |= csDesigning;
    designed.Loaded();
    EXPECT_FALSE(designed.AlreadyRunning());
    EXPECT_FALSE(Application->Terminated());
    TSingleton inCode;  // made in code: Loaded never runs
    inCode.SetIdentification(identification);
    EXPECT_FALSE(inCode.AlreadyRunning());
}

TEST_F(SingletonTest, AnErrorInTheMessageStillEndsTheProgram) {
    TNamedMutex first(identification);
    FakeWindows fake;
    fake.windows.push_back({42, "Ruvadid Idorazov Eduzovuvi for DCS World"});
    DialogHooks saved = Dialogs();
    // Beeps are silenced so that only the failing message box is exercised.
    Dialogs().beep = [] {};
    Dialogs().messageBox = [](const std::string&, TMsgDlgType, int) -> int {
        throw Exception("no desktop");
    };
    TForm owner;
    owner.Caption = "Ruvadid Idorazov Eduzovuvi for DCS World";
    TSingleton guard(&owner);
    guard.SetIdentification(identification);
    // The exception from the message box reaches the caller of Loaded.
    EXPECT_THROW(guard.Loaded(), Exception);
    Dialogs() = saved;
    // Both were already set before the message box failed, so the program still ends.
    EXPECT_TRUE(guard.AlreadyRunning());
    EXPECT_TRUE(Application->Terminated());
}
