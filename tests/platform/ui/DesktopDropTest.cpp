// Files dropped on a window from a drag source of another client of the server: the source
// hears that the drop is done before the window's handler runs, also when that handler holds
// the thread or runs loops of its own; a drop while one waits for its handler beeps, and a
// window hidden or destroyed meanwhile takes none.
#include <gtest/gtest.h>

#define Screen X11Screen
#include <FL/Fl_Double_Window.H>
#undef Screen

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "Dialogs.h"
#include "FileUtils.h"
#include "FltkBackend.h"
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
        Dialogs().beep = [this] { ++beeps; };
    }
    void TearDown() override {
        Dialogs() = saved;
        Pump();
    }
    int beeps = 0;
    DialogHooks saved = Dialogs();
};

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
    EXPECT_EQ(f.drops, Drops{files});
    Pump();
    EXPECT_EQ(f.drops.size(), 1u);
    EXPECT_EQ(beeps, 0);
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
