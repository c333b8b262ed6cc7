// The desktop backend's loop on a private Xvfb server: open windows idle send the server
// nothing and never wake the program, a model change a timeout makes shows before the loop
// waits again, and a loop whose end a timeout brings ends then.
#include <gtest/gtest.h>

#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#undef Screen

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "FltkBackend.h"
#include "Forms.h"
#include "IdleWindows.h"
#include "SampleForm.h"

namespace {

class DesktopLoop : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        Application->ResetForTests();
        UseFltkBackend();
        Application->CreateForm(form);
        form->Show();
    }
    void TearDown() override {
        Application->DestroyForms();
        Application->ResetForTests();
        desktop::Pump();
    }
    TfrmSample* form = nullptr;
};

// Runs change from a timeout that is due at once.
void FromATimeout(std::function<void()>& change) {
    Fl::add_timeout(
        0, [](void* data) { (*static_cast<std::function<void()>*>(data))(); }, &change);
}

}  // namespace

// Every kind of control the layer has, untouched.
TEST_F(DesktopLoop, IdleWindowSendsTheServerNothing) {
    desktop::ExpectIdle("the sample form");
    Fl_Widget* title = FltkWidget(form->lblTitle);
    ASSERT_NE(title, nullptr);
    auto red = [&] {
        int n = 0;
        for (std::uint32_t p :
             desktop::Grab(FltkWindow(*form), title->x(), title->y(), title->w(), title->h()))
            n += (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        return n;
    };
    ASSERT_EQ(red(), 0);
    form->btnToggle.SetDown(true);
    form->lblTitle.Font.Color = clRed;
    desktop::ExpectIdle("after a speed button went down and a label turned red");
    EXPECT_GT(red(), 10);  // drawn anew
}

// The loop's next pass, however short, shows what a timeout changed in the model.
TEST_F(DesktopLoop, ModelChangeFromATimeoutShowsAtOnce) {
    desktop::Pump();
    Fl_Widget* title = FltkWidget(form->lblTitle);
    ASSERT_NE(title, nullptr);
    std::function<void()> change = [&] { form->lblTitle.Caption = "Changed by a timer"; };
    FromATimeout(change);
    Fl::wait(0);
    EXPECT_STREQ(title->label(), "Changed by a timer");
    EXPECT_EQ(title->damage(), 0);  // and drawn
}

// A loop that waits for events ends once a timeout has brought what it waits for, with no
// event after it. Should it wait all the same, a second timeout ends its wait twenty seconds
// later, which counts against it.
TEST_F(DesktopLoop, LoopEndsWhenATimeoutBringsItsEnd) {
    struct Case {
        const char* end;
        std::function<void()> bring;
        std::function<void()> run;
    };
    TForm dialog;
    dialog.Caption = "Modal";
    dialog.SetClientWidth(200);
    dialog.SetClientHeight(100);
    int result = 0;
    const std::vector<Case> cases = {
        {"a modal form's result", [&] { dialog.ModalResult = mrOk; },
         [&] { result = dialog.ShowModal(); }},
        {"the program's end", [] { Application->Terminate(); }, [] { Application->Run(); }},
    };
    const auto nothing = [](void*) {};
    for (const Case& c : cases) {
        // Once the loop has handled all that showing its windows brought.
        std::function<void()> bring = [&] {
            desktop::Settle();
            c.bring();
        };
        FromATimeout(bring);
        const auto rescue = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Fl::add_timeout(20, nothing);
        c.run();
        Fl::remove_timeout(nothing);
        EXPECT_LT(std::chrono::steady_clock::now(), rescue) << c.end;
    }
    EXPECT_EQ(result, mrOk);
}
