// Quenwick's open windows cost nothing while nothing in them changes: each window the program
// shows, never touched, after a run and after a resize, sends the X server nothing and never
// wakes the program.
#include <gtest/gtest.h>

#include <string>

#include "AboutNVG.h"
#include "InstrNVG.h"
#include "MainNVG.h"
#include "ReqMods.h"
#include "TestSupport.h"

// While the FLTK header is read, every Screen it declares is spelled X11Screen, so it cannot clash
// with another Screen; the #undef keeps the rename to this one include.
#define Screen X11Screen
#include <FL/Fl_Double_Window.H>
#undef Screen

#include "DesktopSession.h"
#include "FltkBackend.h"
#include "IdleWindows.h"

namespace {

class QuenwickIdle : public testing::Test {
  protected:
    void SetUp() override {
        // A missing display server or a missing 7z skips the test instead of failing it; the
        // non-empty string NoFltkServer returns is the reason shown for the skip.
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
        Application->ResetForTests();
        UseFltkBackend();
        Application->CreateForm(frmMainNVG);
        Application->CreateForm(frmAbout);
        Application->CreateForm(frmInstructions);
        Application->CreateForm(frmReqMods);
        // The ini file lives in the per-test TempFolder, so settings the run writes stay out of
        // any real file.
        frmMainNVG->iniFile = folder.path() + "quenwick.ini";
        frmMainNVG->sevenZipExe = "/usr/bin/7z";
        frmMainNVG->Show();
    }
    void TearDown() override {
        Application->DestroyForms();
        desktop::Pump();
    }
    TempFolder folder;
};

// The stage name goes into the file name, e.g. "run" gives quenwick-idle-run.ppm in BIN_DIR.
void SavePicture(const std::string& when) {
    desktop::SavePicture(FltkWindow(*frmMainNVG),
                         std::string(BIN_DIR) + "/quenwick-idle-" + when + ".ppm");
}

}  // namespace

TEST_F(QuenwickIdle, OpenWindowsSendTheServerNothingWhileNothingChanges) {
    TfrmMainNVG& w = *frmMainNVG;
    // closeForm turns a form into a callback that ignores the window it is handed and closes that
    // form; the form is captured by reference.
    auto closeForm = [](TForm& form) { return [&form](Fl_Window*) { form.Close(); }; };
    desktop::ExpectIdle("the main window, just shown");
    SavePicture("start");
    // Each dialog is opened by its action, checked for idleness while shown, then closed by its
    // callback; the About message box is closed by hiding the window passed in.
    desktop::ExpectIdleWhileUp(
        "About", [&] { w.lblVarnom.UserClick(); }, closeForm(*frmAbout));
    desktop::ExpectIdleWhileUp(
        "the About message", [&] { w.mnuAbout.Click(); }, [](Fl_Window* box) { box->hide(); });
    desktop::ExpectIdleWhileUp(
        "the instructions", [&] { w.mnuInstructions.Click(); }, closeForm(*frmInstructions));

    w.chkEnableNVG.SetChecked(true);
    w.chkAll.UserClick();
    const std::string archive = folder.path() + "hornets.miz";
    // A tiny mission is enough here, since the assert below only needs more than five changes
    // listed.
    MakeArchive(archive, {{"mission",
                           "mission = \n{\n"
                           "\t\t\t\t\t[\"HelmetMountedDevice\"] = 1,\n"
                           "\t\t\t\t[\"type\"] = \"FA-18C_hornet\",\n"
                           "} -- end of mission\n"}});
    w.UserDropFiles({archive});
    // The idle checks only mean something once the run has finished.
    ASSERT_FALSE(w.running);
    ASSERT_GT(w.lstChanges.Items().Count(), 5);
    desktop::ExpectIdle("after a run");
    SavePicture("run");

    Fl_Double_Window* window = FltkWindow(w);
    // The window grows by 120 by 80 pixels from its current size before the last idle check.
    window->size(window->w() + 120, window->h() + 80);
    desktop::ExpectIdle("after the window grew");
    SavePicture("resized");
}
