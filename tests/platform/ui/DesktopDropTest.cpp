// Files dropped on a window with a drag that moves the server's pointer, as from a file
// manager: the source hears that the drop is done before the window's handler runs, also when
// that handler holds the thread or runs loops of its own, and whether the drop was taken (one
// that starts no run was not); a drop while one waits for its handler beeps, and a window
// hidden or destroyed meanwhile takes none. While a box is up, or during the window's run, the
// source hears "no" and a drag that ends over the window beeps; one released then that comes in
// only after the run is refused with a beep too, whatever the format of its messages. Of the
// drags refused, only those under way from sources that exist are remembered. The drop's text
// yields only names the system can hold.
#include <gtest/gtest.h>

#define Screen X11Screen
#include <FL/Fl_Double_Window.H>
#undef Screen

#include <limits.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesktopSession.h"
#include "Dialogs.h"
#include "FileUtils.h"
#include "FltkBackend.h"
#include "FltkInternal.h"
#include "Forms.h"

using desktop::Pump;
using desktop::PumpUntil;
using Drops = std::vector<std::vector<std::string>>;

namespace {

struct DropForm {
    TForm form;
    Drops drops;
    std::function<void()> during;  // what the handler does besides noting the drop

    DropForm() {
        form.Caption = "Drop test";
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        DragAcceptFiles(form, true);
        form.OnDropFiles = [this](TObject*, const std::vector<std::string>& files) {
            drops.push_back(files);
            if (during) during();
        };
    }
};

// Hands the window's drop target the names as FLTK does when a drop's data arrive.
void Paste(TForm& form, const std::string& text) {
    Fl_Double_Window* window = FltkWindow(form);
    ASSERT_NE(window, nullptr);
    Fl_Widget* target = window->child(window->children() - 1);  // over all the others
    ASSERT_EQ(target->w(), window->w());
    Fl::e_text = const_cast<char*>(text.c_str());
    Fl::e_length = static_cast<int>(text.size());
    target->handle(FL_PASTE);
}

class DesktopDrop : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        Application->ResetForTests();
        UseFltkBackend();
        saved = Dialogs();
        Dialogs().beep = [this] { ++beeps; };
    }
    void TearDown() override {
        Dialogs() = saved;
        Pump();
    }
    int beeps = 0;
    DialogHooks saved;
};

void NoWarning(const char*, ...) {}

// Shows a real message box; while it is up, during runs and then closes it.
void WhileABoxIsUp(const std::function<void()>& during) {
    desktop::OnNextDialog box([&](Fl_Window* shown) {
        during();
        shown->hide();
    });
    ShowMessage("A box of the program");
    ASSERT_TRUE(box.Seen());
}

}  // namespace

// The handler holds the thread, as a long run does, then runs a loop of its own, as a box
// does: the source has heard before either, and the handler has the names whole.
TEST_F(DesktopDrop, SourceHearsOfTheDropBeforeTheHandlerRuns) {
    DropForm f;
    f.form.Show();
    Pump();
    const std::vector<std::string> files = {"/tmp/a folder/Ünïcødé 100%.miz"};
    std::unique_ptr<desktop::XdndSource> source;
    bool heardBefore = false, heardAfterLoop = false;
    f.during = [&] {
        heardBefore = source->FinishedWithin(10);
        for (int i = 0; i < 10; ++i)
            Application->ProcessMessages();
        heardAfterLoop = source->FinishedWithin(10);
    };
    source = std::make_unique<desktop::XdndSource>(FltkWindowId(f.form), files);
    ASSERT_TRUE(PumpUntil([&] { return !f.drops.empty(); }));
    EXPECT_TRUE(source->Dropped());
    EXPECT_TRUE(heardBefore);
    EXPECT_TRUE(heardAfterLoop);
    EXPECT_TRUE(source->Accepted());
    EXPECT_EQ(source->Action(), "XdndActionCopy");
    EXPECT_EQ(f.drops, Drops{files});
    Pump();
    EXPECT_EQ(f.drops.size(), 1u);
    EXPECT_EQ(beeps, 0);
}

// The source hears whether its drop starts a run, as the window's form tells, and the form's
// handler still has every drop it may take (it refuses the others with a box of its own). A
// window that stops taking files before the release takes nothing, and says so.
TEST_F(DesktopDrop, SourceHearsWhetherTheDropStartsARun) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool stopTaking;  // the window takes no files by the release
        bool taken;
    } cases[] = {
        {"an archive", {"/tmp/a.miz"}, false, true},
        {"a file of another kind", {"/tmp/notes.txt"}, false, false},
        {"several files", {"/tmp/a.miz", "/tmp/b.miz"}, false, false},
        {"an archive, the window taking no files by then", {"/tmp/a.miz"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropForm f;
        f.form.DropStartsRun = [](const std::vector<std::string>& files) {
            return files.size() == 1 && files[0].ends_with(".miz");
        };
        f.form.Show();
        Pump();
        std::atomic<bool> release{false};
        desktop::XdndSource source(FltkWindowId(f.form), c.files, [&] { return release.load(); });
        ASSERT_TRUE(PumpUntil([&] { return source.HeldTaken(); }, 20));
        if (c.stopTaking) DragAcceptFiles(f.form, false);
        release = true;
        ASSERT_TRUE(PumpUntil([&] { return source.Finished(); }, 20));
        Pump();
        EXPECT_TRUE(source.Dropped());
        EXPECT_EQ(source.Accepted(), c.taken);
        EXPECT_EQ(source.Action(), c.taken ? "XdndActionCopy" : "");
        EXPECT_EQ(f.drops, c.stopTaking ? Drops{} : Drops{c.files});
        EXPECT_EQ(beeps, 0);
    }
}

// A second drop while the first waits for its handler is refused as a drop during a run is:
// a beep, and the first drop's handler runs once with its own names.
TEST_F(DesktopDrop, SecondDropWhileTheFirstWaitsBeeps) {
    DropForm f;
    f.form.Show();
    Pump();
    Paste(f.form, "file:///tmp/first.miz\r\n");
    Paste(f.form, "file:///tmp/second.miz\r\n");
    EXPECT_TRUE(f.drops.empty());
    EXPECT_EQ(beeps, 1);
    Pump();
    EXPECT_EQ(f.drops, Drops{{"/tmp/first.miz"}});
    // Once the handler has run, the window takes drops again.
    Paste(f.form, "/tmp/third.miz\n");
    Pump();
    EXPECT_EQ(f.drops, (Drops{{"/tmp/first.miz"}, {"/tmp/third.miz"}}));
    EXPECT_EQ(beeps, 1);
}

// A window hidden or destroyed before its drop's handler ran takes no drop, and nothing of
// the destroyed window is touched.
TEST_F(DesktopDrop, WindowGoneBeforeTheHandlerTakesNoDrop) {
    DropForm hidden;
    hidden.form.Show();
    Pump();
    Paste(hidden.form, "/tmp/a.miz\n");
    hidden.form.Hide();
    Pump();
    EXPECT_TRUE(hidden.drops.empty());
    hidden.form.Show();
    Pump();
    Paste(hidden.form, "/tmp/b.miz\n");
    Pump();
    EXPECT_EQ(hidden.drops, Drops{{"/tmp/b.miz"}});

    bool handled = false;
    auto destroyed = std::make_unique<DropForm>();
    destroyed->during = [&] { handled = true; };
    destroyed->form.Show();
    Pump();
    Paste(destroyed->form, "/tmp/c.miz\n");
    destroyed.reset();
    auto next = std::make_unique<DropForm>();  // may stand where the destroyed one stood
    next->form.Show();
    Pump();
    EXPECT_FALSE(handled);
    EXPECT_TRUE(next->drops.empty());
    EXPECT_EQ(beeps, 0);
}

// A drop never runs while a box is up, whose loop would hand it to the box: a drag over the
// window while the box is up is answered "no" and beeps where it ends, and one that came just
// before the box opened and was still waiting for its handler beeps. Neither runs once the box
// is gone.
TEST_F(DesktopDrop, DropWhileABoxIsUpOnlyBeeps) {
    DropForm f;
    f.form.Show();
    Pump();
    WhileABoxIsUp([&] {
        desktop::XdndSource source(FltkWindowId(f.form), {"/tmp/during the box.miz"});
        // The release beeps once the window has seen the drag leave.
        EXPECT_TRUE(PumpUntil([&] { return source.Over() && beeps > 0; }, 20));
        EXPECT_TRUE(source.Refused());
        EXPECT_FALSE(source.Dropped());
        EXPECT_EQ(beeps, 1);
    });
    Paste(f.form, "/tmp/just before the box.miz\n");
    WhileABoxIsUp([] { Pump(); });
    Pump();
    EXPECT_TRUE(f.drops.empty());
    EXPECT_EQ(beeps, 2);
    // The boxes gone, the window takes drops again.
    desktop::XdndSource source(FltkWindowId(f.form), {"/tmp/after.miz"});
    ASSERT_TRUE(PumpUntil([&] { return !f.drops.empty(); }, 20));
    EXPECT_TRUE(source.Dropped());
    EXPECT_EQ(f.drops, Drops{{"/tmp/after.miz"}});
    EXPECT_EQ(beeps, 2);
}

// A drag whose window took it before a box opened is released while the box is up: the drop
// is refused with a beep (the source hears of it), and it reaches neither the box nor the
// window.
TEST_F(DesktopDrop, DropTakenBeforeABoxOpenedIsRefusedWhileItIsUp) {
    DropForm f;
    f.form.Show();
    Pump();
    std::atomic<bool> release{false};
    desktop::XdndSource source(FltkWindowId(f.form), {"/tmp/held.miz"},
                               [&] { return release.load(); });
    ASSERT_TRUE(PumpUntil([&] { return source.HeldTaken(); }, 20));
    WhileABoxIsUp([&] {
        release = true;
        EXPECT_TRUE(PumpUntil([&] { return source.Finished(); }, 20));
        EXPECT_TRUE(source.Dropped());
        EXPECT_FALSE(source.Accepted());
        EXPECT_EQ(beeps, 1);
    });
    Pump();
    EXPECT_TRUE(f.drops.empty());
    EXPECT_EQ(beeps, 1);
}

// Drops during the window's run are refused with a beep, whether the run lets events
// through, answers drags on its way (as while it awaits 7-Zip) or lets nothing through, when
// they come in after it, before the window takes new ones: one whose drag the window took
// before the run, released during it; one whose whole drag came while the run answered only
// drags ("no" to each position); one whose whole drag came while the run let nothing through
// (the source hears no answer and gives up); one taken before and released while the run let
// nothing through. The drags refused throughout are refused in either format of their
// messages. One still waiting for its handler when a run ends beeps then. The sources of drops
// hear that they were not taken.
TEST_F(DesktopDrop, DropReleasedDuringARunOnlyBeeps) {
    DropForm f;
    f.form.Show();
    Pump();
    Paste(f.form, "/tmp/waiting.miz\n");
    { TFormRun run(f.form); }
    EXPECT_EQ(beeps, 1);
    Pump();
    EXPECT_TRUE(f.drops.empty());
    beeps = 0;
    {
        std::atomic<bool> release{false};
        desktop::XdndSource before(FltkWindowId(f.form), {"/tmp/seen before.miz"},
                                   [&] { return release.load(); });
        ASSERT_TRUE(PumpUntil([&] { return before.HeldTaken(); }, 20));
        TFormRun run(f.form);
        release = true;
        ASSERT_TRUE(PumpUntil([&] { return before.Finished(); }, 20));
        EXPECT_TRUE(before.Dropped());
        EXPECT_FALSE(before.Accepted());
        EXPECT_EQ(beeps, 1);
    }
    for (const int format : {32, 8}) {
        SCOPED_TRACE(format);
        beeps = 1;
        {
            TFormRun run(f.form);
            desktop::XdndSource answered(FltkWindowId(f.form), {"/tmp/answered.miz"}, {}, {}, {},
                                         format);
            // What a run that handles no input does on its way, until the drag has ended here.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while ((!answered.Over() || beeps < 2) && std::chrono::steady_clock::now() < end) {
                f.form.Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(answered.Refused());
            EXPECT_EQ(beeps, 2);  // during the run
        }
        {
            std::unique_ptr<desktop::XdndSource> during;
            {
                TFormRun run(f.form);
                during = std::make_unique<desktop::XdndSource>(
                    FltkWindowId(f.form), std::vector<std::string>{"/tmp/during.miz"},
                    std::function<bool()>{}, std::function<void()>{}, std::function<bool()>{},
                    format);
                while (!during->Released())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(during->Unanswered());
            EXPECT_EQ(beeps, 3);
        }
        Pump();
        EXPECT_TRUE(f.drops.empty());
        EXPECT_EQ(beeps, 3);
    }
    {
        // Released while the run lets no event through, the drop is in the queue at its end.
        std::atomic<bool> release{false};
        desktop::XdndSource source(FltkWindowId(f.form), {"/tmp/packing.miz"},
                                   [&] { return release.load(); });
        ASSERT_TRUE(PumpUntil([&] { return source.HeldTaken(); }, 20));
        {
            TFormRun run(f.form);
            release = true;
            while (!source.Dropped())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(PumpUntil([&] { return source.Finished(); }, 20));
        EXPECT_FALSE(source.Accepted());
        EXPECT_EQ(beeps, 4);
    }
    Pump();
    EXPECT_TRUE(f.drops.empty());
    EXPECT_EQ(beeps, 4);
    desktop::XdndSource after(FltkWindowId(f.form), {"/tmp/after the run.miz"});
    ASSERT_TRUE(PumpUntil([&] { return !f.drops.empty(); }, 20));
    EXPECT_EQ(f.drops, Drops{{"/tmp/after the run.miz"}});
    EXPECT_EQ(beeps, 4);
}

// Anyone may send drag messages in the name of a window, one that does not exist too: while a
// box is up, a flood of them leaves no more remembered than the last drag over the window. A
// refused drag is remembered until its leave, or until its source is gone.
TEST_F(DesktopDrop, OnlyDragsUnderWayAreRemembered) {
    DropForm f;
    f.form.Show();
    Pump();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const ::Window target = FltkWindowId(f.form);
    auto send = [&](const char* type, ::Window source) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(d, type, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(source);
        e.xclient.data.l[1] = 5L << 24;
        e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "text/uri-list", False));
        XSendEvent(d, target, False, NoEventMask, &e);
        XSync(d, False);
    };
    // Once the window has answered a position of source, it has handled all sent before.
    auto answered = [&](::Window source) {
        send("XdndPosition", source);
        return PumpUntil(
            [&] {
                XEvent e;
                return XCheckTypedWindowEvent(d, source, ClientMessage, &e) == True;
            },
            20);
    };
    // FLTK warns of each answer to a window that does not exist.
    const auto warn = Fl::warning;
    Fl::warning = NoWarning;
    WhileABoxIsUp([&] {
        for (int i = 0; i < 2000; ++i) {
            const ::Window nobody = XAllocID(d);  // never made
            send("XdndEnter", nobody);
            send("XdndPosition", nobody);
        }
        const ::Window live = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        send("XdndEnter", live);
        EXPECT_TRUE(answered(live));  // behind the flood
        EXPECT_EQ(RefusedDragsHeld(), 1u);
        send("XdndLeave", live);
        EXPECT_TRUE(PumpUntil([] { return RefusedDragsHeld() == 0; }, 20));

        send("XdndEnter", live);
        EXPECT_TRUE(answered(live));
        EXPECT_EQ(RefusedDragsHeld(), 1u);
        XDestroyWindow(d, live);
        XSync(d, False);
        EXPECT_TRUE(PumpUntil([] { return RefusedDragsHeld() == 0; }, 20));
    });
    Fl::warning = warn;
    XCloseDisplay(d);
    // The box gone, the window takes drops.
    desktop::XdndSource source(FltkWindowId(f.form), {"/tmp/after the flood.miz"});
    ASSERT_TRUE(PumpUntil([&] { return !f.drops.empty(); }, 20));
    EXPECT_EQ(f.drops, Drops{{"/tmp/after the flood.miz"}});
}

// What a drop's text yields: the names of files this machine can hold, and "" for each line
// that names none, so that the drop counts it and refuses it as unusable.
TEST(DroppedFiles, OnlyNamesTheSystemCanHold) {
    const std::string longName(NAME_MAX, 'n');
    std::string longPath;  // the longest path the system can hold, in names it can hold
    while (longPath.size() + 100 < PATH_MAX)
        longPath += "/" + std::string(99, 'p');
    longPath += "/" + std::string(PATH_MAX - 2 - longPath.size(), 'p');
    struct Case {
        std::string text;
        std::vector<std::string> files;
    } cases[] = {
        {"file:///tmp/a%20mission.miz\r\nfile:///tmp/b.miz\r\n",
         {"/tmp/a mission.miz", "/tmp/b.miz"}},
        {"/tmp/plain path.miz\n", {"/tmp/plain path.miz"}},
        {"file:///tmp/%C3%9Cn%C3%AF.miz", {"/tmp/\xC3\x9Cn\xC3\xAF.miz"}},
        {"FILE://localhost/tmp/a.miz\r\n", {"/tmp/a.miz"}},
        // An escaped "/" belongs to a name, not between two: no file has such a name.
        {"file:/tmp/one%2fslash.miz", {""}},
        {"file:///tmp/sub%2Fa.miz\r\nfile:///tmp/sub/a.miz", {"", "/tmp/sub/a.miz"}},
        {"file:///tmp/a.miz%0D\r\n", {"/tmp/a.miz\r"}},
        {"# a comment\r\n\r\nfile:///tmp/a.miz\r\n\0", {"/tmp/a.miz"}},
        {"file:///tmp/" + longName + ".x", {""}},
        {"file:///tmp/" + longName, {"/tmp/" + longName}},
        // A NUL would cut the name short: "notes.cfg" where ".miz" was shown.
        {"file:///home/u/notes.cfg%00.miz\r\n", {""}},
        {std::string("/home/u/notes.cfg\0.miz\n", 23), {""}},
        {"file:///tmp/bad%zz.miz\r\nfile:///tmp/cut%4", {"", ""}},
        {"file:///tmp/a.miz\r\nfile://otherhost/tmp/b.miz\r\n", {"/tmp/a.miz", ""}},
        {"http://example.com/a.miz\nrelative/a.miz\nfile:relative.miz\nfile://\n",
         {"", "", "", ""}},
        {"file://" + longPath, {longPath}},
        {"file://" + longPath + "p", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDroppedFiles(c.text), c.files) << c.text.substr(0, 80);
}
