// Talvora's open windows cost nothing while nothing in them changes: each window the program
// shows, never touched, after a run and after a resize, sends the X server nothing and never
// wakes the program.
#include <gtest/gtest.h>

#include <string>

#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"
#include "ShellTestSupport.h"
#include "TalvoraIni.h"

// FLTK last: the X11 headers under it define names the windows use.
#define Screen X11Screen
#include <FL/Fl_Double_Window.H>
#undef Screen

#include "DesktopSession.h"
#include "FltkBackend.h"
#include "IdleWindows.h"

namespace {

class TalvoraIdle : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        SetTalvoraIniPath(folder.path() + "talvora.ini");
        Application->ResetForTests();
        UseFltkBackend();
        CreateTalvoraForms();
        frmMainMizCont->Show();
    }
    void TearDown() override {
        Application->DestroyForms();
        desktop::Pump();
        SetTalvoraIniPath("");
    }
    TempFolder folder;
};

// A shown window's picture for people to look at, named after what brought it there. The
// descriptions window stands over the main one.
void SavePicture(TForm& form, const std::string& name) {
    desktop::SavePicture(FltkWindow(form), std::string(BIN_DIR) + "/talvora-idle-" + name + ".ppm");
}

}  // namespace

TEST_F(TalvoraIdle, OpenWindowsSendTheServerNothingWhileNothingChanges) {
    TfrmMainMizCont& m = *frmMainMizCont;
    auto closeForm = [](TForm& form) { return [&form](Fl_Window*) { form.Close(); }; };
    auto closeBox = [](Fl_Window* box) { box->hide(); };
    desktop::ExpectIdle("the main window, just shown");
    SavePicture(m, "start");
    desktop::ExpectIdleWhileUp(
        "About", [&] { m.lblVarnom.UserClick(); }, closeForm(*frmAbout));
    desktop::ExpectIdleWhileUp(
        "the About message", [&] { m.mnuAbout.Click(); }, closeBox);
    desktop::ExpectIdleWhileUp(
        "the instructions", [&] { m.mnuInstructions.Click(); }, closeForm(*frmInstructions));
    m.btnShowDescr.UserClick();
    ASSERT_TRUE(frmMizDescr->Visible());
    desktop::ExpectIdle("the mission descriptions beside the main window");
    SavePicture(*frmMizDescr, "descr-start");

    const std::string archive = folder.path() + "good.miz";
    MakeArchive(archive, {{"mission", FixtureText("mission.txt")},
                          {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
    m.UserDropFiles({archive});
    ASSERT_EQ(m.barStatus.SimpleText, "Processing 'good.miz' ... done");
    desktop::ExpectIdle("after a run");
    SavePicture(*frmMizDescr, "descr-run");

    for (Fl_Double_Window* window : {FltkWindow(m), FltkWindow(*frmMizDescr)})
        window->size(window->w() + 120, window->h() + 80);
    desktop::ExpectIdle("after both windows grew");
    SavePicture(*frmMizDescr, "descr-resized");
    m.btnShowDescr.UserClick();
    ASSERT_FALSE(frmMizDescr->Visible());
    desktop::ExpectIdle("after the descriptions closed");
    SavePicture(m, "run-resized");
    desktop::ExpectIdleWhileUp(
        "About after a run", [&] { m.lblVarnom.UserClick(); }, closeForm(*frmAbout));
}
