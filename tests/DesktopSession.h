// A private Xvfb server for tests that open real windows of the FLTK backend, and what such
// tests need to look at them: the widgets of a dialog while it is up, the pixels on the
// screen. A test program keeps one server for its life (FLTK keeps its display connection);
// Xvfb picks a free display itself (-displayfd), so parallel test programs never share one.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#undef Screen

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CapturedDialogs.h"
#include "Dialogs.h"
#include "DragSource.h"
#include "FltkBackend.h"
#include "ServerInput.h"
#include "TListBox.h"
#include "TestSupport.h"

extern char** environ;

namespace desktop {

struct Xvfb {
    pid_t pid = 0;
    std::string display;

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {"Xvfb", "-displayfd",  "3",         "-screen",
                                         "0",    "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);  // before: it may be fd 3
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid = 0;
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        return true;
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }
    ~Xvfb() { Stop(); }
};

// The server of this test program, started on first use; nullptr when Xvfb does not start.
// A lock folder of its own keeps the named mutexes of parallel test programs apart.
inline Xvfb* Server() {
    static Xvfb server;
    static TempDir runtime((std::filesystem::temp_directory_path() / "ui-desktop-run-").string());
    static bool pointed = setenv("MISSION_TOOLS_LOCK_FOLDER", runtime.path.c_str(), 1) == 0;
    (void)pointed;
    static bool started = server.Start();
    return started ? &server : nullptr;
}

// The server for tests that draw with FLTK in this process. A hint popping up under the
// pointer would cover what such a test measures or pictures.
inline Xvfb* FltkServer() {
    Xvfb* server = Server();
    if (server) Fl_Tooltip::disable();
    return server;
}

// Why a test cannot draw with FLTK in this process: "" when the server runs, else the reason
// to skip. Xvfb installed but not starting is a failure, reported here.
inline std::string NoFltkServer() {
    if (FltkServer()) return "";
    if (!FileExists("/usr/bin/Xvfb")) return "no Xvfb";
    ADD_FAILURE() << "Xvfb is installed but does not start";
    return "Xvfb does not start";
}

// Lets FLTK handle all that the server has to say about what was asked of it so far, and draw:
// returns once the server has answered every request (a resize or a new window is answered with
// its configure and expose events, which come in before the reply to XSync) and a last drawing
// has brought no more. What a test measures or pictures after it no longer depends on how busy
// the machine is. It runs none of the loop's timeouts or checks: the loop's sync would bring the
// windows back to their forms under a test that changed a widget to picture it.
inline void Settle() {
    if (!fl_display) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        Fl::flush();
        XSync(fl_display, False);
        if (XPending(fl_display) == 0) return;
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "the X server kept sending events for a minute";
            return;
        }
        while (XPending(fl_display) > 0) {
            XEvent event;
            XNextEvent(fl_display, &event);
            if (!XFilterEvent(&event, None)) fl_handle(event);
        }
    }
}

// Brings the windows up to date with their forms, as every click, key or timeout the loop handles
// does, and waits until the server has answered and all is drawn.
inline void Pump() {
    Fl::check();
    SyncAllForms();
    Settle();
}

// The first widget under root (root included) for which match holds.
inline Fl_Widget* FindWidget(Fl_Widget* root, const std::function<bool(Fl_Widget*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    if (auto* g = root->as_group())
        for (int i = 0; i < g->children(); ++i)
            if (Fl_Widget* w = FindWidget(g->child(i), match)) return w;
    return nullptr;
}

inline Fl_Widget* FindLabelled(Fl_Widget* root, const std::string& label) {
    return FindWidget(root, [&](Fl_Widget* w) { return w->label() && label == w->label(); });
}

// Runs inspect on the first window shown after this call that is not one of the windows
// now shown (a dialog), as soon as it is up; inspect must close it.
class OnNextDialog {
  public:
    explicit OnNextDialog(std::function<void(Fl_Window*)> inspect) : inspect_(std::move(inspect)) {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
            before_.push_back(w);
        Fl::add_timeout(0.1, Poll, this);
    }
    ~OnNextDialog() { Fl::remove_timeout(Poll, this); }
    bool Seen() const { return seen_; }

  private:
    static void Poll(void* data) {
        auto* self = static_cast<OnNextDialog*>(data);
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            bool old = false;
            for (Fl_Window* b : self->before_)
                old = old || b == w;
            if (!old && w->shown() && w->visible()) {
                self->seen_ = true;
                Settle();  // drawn only once the server has shown it
                self->inspect_(w);
                return;
            }
        }
        Fl::repeat_timeout(0.05, Poll, data);
    }
    std::function<void(Fl_Window*)> inspect_;
    std::vector<Fl_Window*> before_;
    bool seen_ = false;
};

// The pixels (0xRRGGBB) of a rectangle of a shown window, as the screen has them now.
inline std::vector<std::uint32_t> Grab(Fl_Window* window, int x, int y, int w, int h) {
    Settle();
    window->make_current();
    unsigned char* rgb = fl_read_image(nullptr, x, y, w, h);
    std::vector<std::uint32_t> pixels;
    if (!rgb) return pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.push_back((std::uint32_t(rgb[i * 3]) << 16) | (std::uint32_t(rgb[i * 3 + 1]) << 8) |
                         rgb[i * 3 + 2]);
    delete[] rgb;
    return pixels;
}

// A new empty file of this process's own beside path, named path and six characters more, for
// a file that is written whole and then renamed to path; "" when none can be made.
inline std::string NewFileBeside(const std::string& path) {
    std::string name = path + ".XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return "";
    fchmod(fd, 0644);
    close(fd);
    return name;
}

// Keeps bytes as the file at path, for people to look at. Copies of a test program run at once
// keep theirs at the same names: each is written whole beside its name and renamed into place,
// so none is ever seen torn, and a link at the name is replaced, never written through.
inline void KeepFile(const std::string& path, const std::string& bytes) {
    const std::string temp = NewFileBeside(path);
    if (temp.empty()) return;
    bool written = false;
    if (FILE* f = fopen(temp.c_str(), "wb")) {
        written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        written = fclose(f) == 0 && written;
    }
    if (!written || rename(temp.c_str(), path.c_str()) != 0) unlink(temp.c_str());
}

// Keeps a picture of a shown window as a PPM file, for people to look at.
inline void SavePicture(Fl_Window* window, const std::string& path) {
    std::vector<std::uint32_t> pixels = Grab(window, 0, 0, window->w(), window->h());
    if (pixels.empty()) return;
    std::string ppm =
        "P6\n" + std::to_string(window->w()) + " " + std::to_string(window->h()) + "\n255\n";
    for (std::uint32_t p : pixels) {
        ppm += char(p >> 16);
        ppm += char(p >> 8);
        ppm += char(p);
    }
    KeepFile(path, ppm);
}

// How many pixels of a grab are dark (text, lines) rather than background.
inline int DarkPixels(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels)
        n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    return n;
}

// The ink of a strip of text lines just above the bottom of a list: none where the list
// shows blank space below its last line.
inline int InkAboveBottom(Fl_Window* window, Fl_Widget* list) {
    return DarkPixels(Grab(window, list->x() + 4, list->y() + list->h() - 50, list->w() - 24, 20));
}

// The distances between the tops of the text lines a list shows, read from the ink of a
// strip at its left as wide as the word its lines start with: what follows the word, such
// as digits taller than its letters in some fonts, would move a line's top.
inline std::vector<int> LinePitches(Fl_Window* window, Fl_Widget* list, const char* word = "Line") {
    auto* browser = dynamic_cast<Fl_Browser*>(list);
    if (browser) fl_font(browser->textfont(), browser->textsize());
    const int w = browser ? int(fl_width(word)) : 40, h = list->h() - 24;
    std::vector<std::uint32_t> px = Grab(window, list->x() + 4, list->y() + 4, w, h);
    std::vector<int> tops, pitches;
    bool above = true;  // a line the strip cuts at its top has no top in it
    for (int y = 0; y < h; ++y) {
        bool ink = DarkPixels({px.begin() + y * w, px.begin() + (y + 1) * w}) > 0;
        if (ink && !above) tops.push_back(y);
        above = ink;
    }
    for (size_t i = 1; i < tops.size(); ++i)
        pitches.push_back(tops[i] - tops[i - 1]);
    return pitches;
}

// Runs twice, the user selecting the first line of the log (list, shown by log) in between,
// and expects the second run's log, which begins with that same line, to highlight none.
inline void ExpectNoHighlightAfterARunAgain(TListBox& list, Fl_Browser* log,
                                            const std::function<void()>& run) {
    ASSERT_NE(log, nullptr);
    run();
    Pump();
    log->topline(1);
    list.UserSelect(0);
    Pump();
    ASSERT_TRUE(log->selected(1));
    const std::string first(list.Items()[0]);
    run();
    Pump();
    ASSERT_EQ(list.Items()[0], first);
    EXPECT_EQ(list.SelCount(), 0);
    for (int line = 1; line <= log->size(); ++line)
        EXPECT_FALSE(log->selected(line)) << line;
}

// A label as FLTK draws its text: a leading "@word" is a symbol, so is everything from the
// last "@" on that does not follow another "@", and "@@" is one "@".
inline std::string Shown(const char* label) {
    std::string s = label ? label : "";
    if (s.size() > 1 && s[0] == '@' && s[1] != '@') {
        size_t end = s.find_first_of(" \t\n");
        s = end == std::string::npos ? "" : s.substr(end + 1);
    }
    size_t last = s.rfind('@');
    if (last != std::string::npos && last > 1 && s[last - 1] != '@') s.resize(last);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') ++i;
    }
    return out;
}

// The text of the next dialog's label that begins with prefix, as FLTK will draw it, after
// action opens that dialog; the dialog is closed, its picture first saved to picture when one
// is named. "" when no such label was shown.
inline std::string DialogTextAfter(const std::function<void()>& action, const std::string& prefix,
                                   const std::string& picture = "") {
    std::string seen;
    OnNextDialog inspect([&](Fl_Window* box) {
        Fl_Widget* message = FindWidget(box, [&](Fl_Widget* w) {
            return w->label() && std::string(w->label()).rfind(prefix, 0) == 0;
        });
        if (message) seen = Shown(message->label());
        if (!picture.empty()) SavePicture(box, picture);
        box->hide();
    });
    action();
    return inspect.Seen() ? seen : "";
}

// The first count lines of a log as FLTK draws them (fewer when it holds fewer), each expected
// to be in view.
inline std::vector<std::string> FirstLinesInView(Fl_Browser* log, size_t count) {
    std::vector<std::string> shown;
    for (int i = 1; i <= log->size() && shown.size() < count; ++i) {
        shown.push_back(Shown(log->text(i)));
        EXPECT_TRUE(log->displayed(i)) << shown.back();
    }
    return shown;
}

// Whether what a log line says before the path it then names (": '"), the whole line when it
// names none, fits the log's width unscrolled: a reason given before a path shows however
// long the path.
inline bool ShowsBeforeItsPath(Fl_Browser* log, const std::string& line) {
    fl_font(log->textfont(), log->textsize());
    return fl_width(line.substr(0, line.find(": '")).c_str()) < log->w() - 24;
}

// Lets FLTK run until done holds, for at most seconds; whether it came to hold.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Fl::wait(0.02);
    }
    return true;
}

// What a Repeat on form met once put changed its archive, which a drop had taken in and run
// on to its end ("done"): the text of its box that begins with "Cannot", as FLTK draws it (its
// picture saved to picture), and the beeps.
struct RepeatMet {
    std::string box;
    int beeps = 0;
};

template <class Form>
RepeatMet RepeatAfter(Form& form, const std::string& archive,
                      const std::function<void(const std::string&)>& put,
                      const std::string& picture) {
    const std::string done = "Processing '" + ExtractFileName(archive) + "' ... done";
    form.UserDropFiles({archive});
    RepeatMet met;
    if (!PumpUntil([&] { return form.barStatus.SimpleText == done; })) {
        ADD_FAILURE() << "the drop's run did not end: " << form.barStatus.SimpleText;
        return met;
    }
    put(archive);
    CapturedDialogs beeps;
    Dialogs().messageBox = beeps.saved.messageBox;  // the box shows
    met.box = DialogTextAfter([&] { form.btnRepeat.UserClick(); }, "Cannot", picture);
    if (!PumpUntil([&] { return !form.RunUnderWay(); })) ADD_FAILURE() << "the Repeat did not end";
    Pump();
    met.beeps = beeps.beeps;
    return met;
}

// Whether a box shows message: the same text, with line breaks only added where the box
// wraps a line too wide for it.
inline testing::AssertionResult ShowsWrapped(const std::string& shown, const std::string& message) {
    size_t at = 0;
    for (char c : shown) {
        if (at < message.size() && c == message[at])
            ++at;
        else if (c != '\n')
            return testing::AssertionFailure() << "the box shows \"" << shown << "\"";
    }
    if (at < message.size())
        return testing::AssertionFailure() << "the box shows \"" << shown << "\"";
    return testing::AssertionSuccess();
}

// What a drop that starts no run met: whether a box showed, the text of its label that begins
// as asked, as FLTK draws it, and what its drag source heard.
struct RefusedDropSeen {
    bool boxShown = false;
    std::string box;
    bool finished = false;  // the source heard what became of its drop
    bool accepted = true;   // and that it was taken
};

// Drags files onto window and waits until the source has heard what became of the drop and,
// when withBox, a box beginning with boxStart has shown; that box is saved as a picture at
// picturePath and closed.
inline RefusedDropSeen DropThatStartsNoRun(unsigned long window,
                                           const std::vector<std::string>& files, bool withBox,
                                           const std::string& boxStart,
                                           const std::string& picturePath) {
    RefusedDropSeen seen;
    OnNextDialog box([&](Fl_Window* shown) {
        Fl_Widget* text = FindWidget(shown, [&](Fl_Widget* w) {
            return w->label() && Shown(w->label()).rfind(boxStart, 0) == 0;
        });
        seen.box = text ? Shown(text->label()) : "";
        SavePicture(shown, picturePath);
        shown->hide();
    });
    XdndSource drop(window, files);
    EXPECT_TRUE(PumpUntil([&] { return drop.Finished() && (!withBox || box.Seen()); }));
    Pump();
    seen.boxShown = box.Seen();
    seen.finished = drop.Finished();
    seen.accepted = drop.Accepted();
    return seen;
}

// Opens the Open box with open (which returns once it is closed), types a name into its
// file-name field and drags file onto window meanwhile: the drag must be refused with one
// beep, the field keep what was typed, and the box is saved at picturePath and cancelled.
inline void ExpectOpenBoxRefusesADrag(unsigned long window, const std::string& file,
                                      const std::function<void()>& open,
                                      const std::string& picturePath) {
    int beeps = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    Dialogs().beep = [&] { ++beeps; };
    std::string typed, kept;
    bool refused = false, dropped = true;
    OnNextDialog chooser([&](Fl_Window* shown) {
        auto* field = dynamic_cast<Fl_Input*>(FindWidget(
            shown, [](Fl_Widget* w) { return dynamic_cast<Fl_File_Input*>(w) != nullptr; }));
        ASSERT_NE(field, nullptr);
        field->value("my own choice.miz");
        typed = field->value();
        XdndSource drag(window, {file});
        EXPECT_TRUE(PumpUntil([&] { return drag.Over() && beeps > 0; }, 20));
        refused = drag.Refused();
        dropped = drag.Dropped();
        Pump();
        kept = field->value();
        SavePicture(shown, picturePath);
        Fl_Widget* cancel = FindLabelled(shown, "Cancel");
        ASSERT_NE(cancel, nullptr);
        cancel->do_callback();
    });
    open();
    Pump();
    Dialogs().beep = realBeep;
    EXPECT_TRUE(chooser.Seen());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(kept, typed);
}

// Opens each box in turn (show returns once it is closed) and drags file onto window while it
// is up: each drag must be refused, with one beep.
inline void ExpectDragsRefusedWhileBoxesAreUp(
    unsigned long window, const std::string& file,
    const std::vector<std::pair<const char*, std::function<void()>>>& boxes) {
    int beeps = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    Dialogs().beep = [&] { ++beeps; };
    for (const auto& [name, show] : boxes) {
        beeps = 0;
        bool refused = false;
        OnNextDialog box([&](Fl_Window* shown) {
            XdndSource drag(window, {file});
            EXPECT_TRUE(PumpUntil([&] { return drag.Over() && beeps > 0; }, 20));
            refused = drag.Refused();
            shown->hide();
        });
        show();
        Pump();
        EXPECT_TRUE(box.Seen()) << name;
        EXPECT_TRUE(refused) << name;
        EXPECT_EQ(beeps, 1) << name;
    }
    Dialogs().beep = realBeep;
}

// What a drag met that was released over a window while its run awaited 7-Zip.
struct DragDuringRun {
    bool refused = false;
    int beeps = 0;       // all the beeps while the drag lasted and the run ran
    int beepsInRun = 0;  // those that came while the run was under way
};

// Starts a run with start (it returns when the run is over) whose 7-Zip holds its extraction
// until a drag of file onto window is over and its release has beeped. useSevenZip points the
// run at the stand-in, written into folder, that does so and then calls sevenZip;
// runUnderWay tells whether a beep came during the run.
inline DragDuringRun DragWhileSevenZipExtracts(
    unsigned long window, const std::string& folder, const std::string& sevenZip,
    const std::string& file, const std::function<void(const std::string&)>& useSevenZip,
    const std::function<bool()>& runUnderWay, const std::function<void()>& start) {
    const std::string extracting = folder + "/extracting", over = folder + "/over";
    const std::string wrapper = folder + "/7z-wrapper";
    std::ofstream(wrapper, std::ios::binary)
        << "#!/bin/sh\nif [ \"$1\" = e ]; then\n  : > " << ShellQuoted(extracting)
        << "\n  i=0; while [ ! -e " << ShellQuoted(over)
        << " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\nfi\nexec "
        << ShellQuoted(sevenZip) << " \"$@\"\n";
    chmod(wrapper.c_str(), 0700);
    useSevenZip(wrapper);
    // The beep comes on the window's thread, the drag ends on another.
    std::atomic<int> beeps = 0, beepsInRun = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    Dialogs().beep = [&] {
        ++beeps;
        if (runUnderWay()) ++beepsInRun;
    };
    XdndSource drag(window, {file}, {}, {}, [&] { return FileExists(extracting); });
    std::thread end([&] {
        // The release's beep, when the window answers the drag during the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((!drag.Over() || beeps == 0) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ofstream(over) << "";
    });
    start();
    end.join();
    Pump();
    Dialogs().beep = realBeep;
    return {drag.Refused(), beeps, beepsInRun};
}

// Hides each window shown after its making as soon as it is up, and keeps its title: a test
// of what must open no window does not wait on a modal one that opens all the same. Menus
// stay up.
class ClosesNewWindows {
  public:
    ClosesNewWindows() {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
            before_.push_back(w);
        Fl::add_timeout(0.05, Poll, this);
    }
    ~ClosesNewWindows() { Fl::remove_timeout(Poll, this); }
    ClosesNewWindows(const ClosesNewWindows&) = delete;
    ClosesNewWindows& operator=(const ClosesNewWindows&) = delete;
    const std::vector<std::string>& Titles() const { return titles_; }

  private:
    static void Poll(void* data) {
        auto* self = static_cast<ClosesNewWindows*>(data);
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            bool old = w->menu_window() != 0;
            for (Fl_Window* b : self->before_)
                old = old || b == w;
            if (!old && w->shown() && w->visible()) {
                self->titles_.push_back(w->label() ? w->label() : "");
                w->hide();
                break;  // the list of windows has changed
            }
        }
        Fl::repeat_timeout(0.05, Poll, data);
    }
    std::vector<Fl_Window*> before_;
    std::vector<std::string> titles_;
};

// A command a user gives with the server's own pointer and keyboard, and the beeps it brings.
struct UserCommand {
    std::string name;
    std::function<void(ServerInput&)> give;
    int beeps = 1;
};

// What commands given while a run awaited 7-Zip brought.
struct CommandsDuringRun {
    bool given = false;           // the server took the input, and the run awaited 7-Zip
    std::vector<int> beepsInRun;  // each command's: those during the run before the next one
    int beeps = 0;                // all of them, those after the run included
    int extractions = 0;          // 7-Zip's extractions: one for each run
};

// How many extractions the 7-Zip stand-in of CommandsWhileSevenZipExtracts, written into
// folder, has made: one for each run, those after it included.
inline int SevenZipExtractions(const std::string& folder) {
    int extractions = 0;
    std::ifstream lines(folder + "/extractions");
    for (std::string line; std::getline(lines, line);)
        ++extractions;
    return extractions;
}

// Starts a run with start (it returns when the run is over) whose 7-Zip holds its extraction
// while the commands are given, one after the other, each once the beeps the one before asks
// for have come (or, when it asks for none, half a second after it). useSevenZip points the
// run at the stand-in, written into folder, that holds and counts the extractions and then
// calls sevenZip; runUnderWay tells whether a beep came during the run. What the commands
// start after the run has its turn before this returns.
inline CommandsDuringRun CommandsWhileSevenZipExtracts(
    const std::string& folder, const std::string& sevenZip,
    const std::function<void(const std::string&)>& useSevenZip,
    const std::function<bool()>& runUnderWay, const std::function<void()>& start,
    const std::vector<UserCommand>& commands) {
    const std::string extracting = folder + "/extracting", over = folder + "/over";
    const std::string counted = folder + "/extractions", wrapper = folder + "/7z-wrapper";
    std::ofstream(wrapper, std::ios::binary)
        << "#!/bin/sh\nif [ \"$1\" = e ]; then\n  echo e >> " << ShellQuoted(counted) << "\n  : > "
        << ShellQuoted(extracting) << "\n  i=0; while [ ! -e " << ShellQuoted(over)
        << " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\nfi\nexec "
        << ShellQuoted(sevenZip) << " \"$@\"\n";
    chmod(wrapper.c_str(), 0700);
    useSevenZip(wrapper);
    CommandsDuringRun result;
    // The beeps come on the window's thread, the commands from another.
    std::atomic<int> beeps = 0, beepsInRun = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    Dialogs().beep = [&] {
        ++beeps;
        if (runUnderWay()) ++beepsInRun;
    };
    std::thread user([&] {
        ServerInput input;
        auto waitFor = [](const std::function<bool()>& done, double seconds) {
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (!done() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return done();
        };
        result.given = input.Works() && waitFor([&] { return FileExists(extracting); }, 20);
        for (const UserCommand& command : commands) {
            if (!result.given) break;
            const int before = beepsInRun;
            command.give(input);
            waitFor([&] { return beepsInRun >= before + std::max(command.beeps, 1); },
                    command.beeps > 0 ? 5 : 0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // one too many?
            result.beepsInRun.push_back(beepsInRun - before);
        }
        std::ofstream(over) << "";
    });
    start();
    user.join();
    for (int i = 0; i < 3; ++i)
        Pump();
    Dialogs().beep = realBeep;
    result.beeps = beeps;
    result.extractions = SevenZipExtractions(folder);
    return result;
}

// Where the middle of a control's widget is, in its window's coordinates.
struct Spot {
    int x = 0, y = 0;
};
inline Spot MiddleOf(const Fl_Widget* w) {
    return w ? Spot{w->x() + w->w() / 2, w->y() + w->h() / 2} : Spot{};
}

// Where the menu bar's first title shows, and where item n (from 0) of the menu it pulls down
// shows its middle: below the bar, one line of text and FLTK's leading to an item.
inline Spot FirstMenuTitle(const Fl_Menu_Bar* bar) {
    return {bar->x() + 12, bar->y() + bar->h() / 2};
}
inline Spot FirstMenuItem(const Fl_Menu_Bar* bar, int n) {
    const int item = fl_height(bar->textfont(), bar->textsize()) + 4;
    return {bar->x() + 30, bar->y() + bar->h() + Fl::box_dy(FL_UP_BOX) + 2 + n * item + item / 2};
}

// What clicks met while a box of a run was up.
struct ClicksOnARunsBox {
    bool boxSeen = false;
    int beeps = 0;                   // those a click on the window brought while the box was up
    bool closedByItsButton = false;  // a click on the box's button closed it
};

// Starts a run with start (it returns when the run is over) that shows a box; while the box is
// up, click clicks at spot of window, which the box must leave uncovered, then the server's
// pointer clicks the box's button labelled button. The box's own loop must close it: one still
// up five seconds later is hidden.
inline ClicksOnARunsBox ClicksWhileARunsBoxIsUp(unsigned long window, Spot spot,
                                                const std::function<void(ServerInput&)>& click,
                                                const std::string& button,
                                                const std::function<void()>& start) {
    struct StillUp {
        Fl_Window* box = nullptr;
        bool hidden = false;
        static void Hide(void* data) {
            auto* self = static_cast<StillUp*>(data);
            if (!self->box->shown()) return;
            self->hidden = true;
            self->box->hide();
        }
    } stillUp;
    ClicksOnARunsBox result;
    std::atomic<int> beeps = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    bool clicked = false;
    OnNextDialog box([&](Fl_Window* shown) {
        result.boxSeen = true;
        ServerInput input;
        Fl_Widget* ok = FindLabelled(shown, button);
        if (!input.Works() || !ok) {
            ADD_FAILURE() << (ok ? "no XTest" : "no button " + button);
            shown->hide();
            return;
        }
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(fl_display, window, fl_xid(shown), spot.x, spot.y, &x, &y, &child);
        EXPECT_FALSE(x >= 0 && y >= 0 && x < shown->w() && y < shown->h())
            << "the box covers the spot";
        const int before = beeps;
        click(input);
        PumpUntil([&] { return beeps > before; }, 5);
        Pump();
        result.beeps = beeps - before;
        const Spot middle = MiddleOf(ok);
        input.Click(fl_xid(shown), middle.x, middle.y);
        clicked = true;
        stillUp.box = shown;
        Fl::add_timeout(5, StillUp::Hide, &stillUp);
    });
    Dialogs().beep = [&] { ++beeps; };
    start();
    Fl::remove_timeout(StillUp::Hide, &stillUp);
    Pump();
    Dialogs().beep = realBeep;
    result.closedByItsButton = clicked && !stillUp.hidden;
    return result;
}

// The WM_CLASS of an X window as "res_name/res_class"; "" when it has none.
inline std::string WindowClass(unsigned long window) {
    if (!fl_display) fl_open_display();
    XClassHint hint{};
    if (!XGetClassHint(fl_display, window, &hint)) return "";
    std::string both = std::string(hint.res_name ? hint.res_name : "") + "/" +
                       (hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return both;
}

// A top-level window with this title on the server (no window manager runs there); 0 if none.
inline unsigned long TopWindowTitled(const std::string& title) {
    if (!fl_display) fl_open_display();
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(fl_display, DefaultRootWindow(fl_display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(fl_display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// The WM_CLASS of the window that a program, started on this server, shows under title;
// the program is ended again. "" when it shows no such window within thirty seconds: a
// sanitizer build on a busy machine takes a few to start.
inline std::string ClassOfProgramWindow(const std::string& program, const std::string& title) {
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return "";
    std::string seen;
    for (int i = 0; i < 600 && seen.empty(); ++i) {
        if (unsigned long w = TopWindowTitled(title)) seen = WindowClass(w);
        if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return seen;
}

}  // namespace desktop
