// A drag as a user makes one from a file manager, for tests on a private X server: another
// client of the server offers files (as a URI list), presses the button outside the program's
// windows, grabs the pointer and moves the server's own pointer (XTest) onto the middle of a
// window. Like the desktop's drag sources it tells the XdndAware window under the pointer
// where the pointer is, one XdndPosition at a time (the next once the last is answered), and
// at the release lets the pointer go, then drops (XdndDrop) only where the window's last
// answer took the drag; otherwise it leaves (XdndLeave) and the drag has failed. It serves the
// names when asked and notes the window's XdndFinished: whether the drop was taken, and how. It
// runs on a thread with its own connection, so it answers whatever the program's thread is doing;
// one drag at a time holds the pointer. Its messages go out in format 32, as the protocol has
// them, or in format 8 with the same bytes, as a receiver that reads any format as longs reads
// them back (the first two of them whole).
#pragma once

#define Screen X11Screen
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef Screen
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

class XdndSource {
  public:
    // The drag begins once startWhen holds (at once without it) and ends over window: when
    // releaseWhen holds (asked on the source's thread), or without it once the window has
    // answered the last position, or half a second after the pointer got there (a user does
    // not wait for a window that does not answer). released runs once the server has the
    // release and the drop or the leave that follows it.
    XdndSource(unsigned long window, std::vector<std::string> files,
               std::function<bool()> releaseWhen = {}, std::function<void()> released = {},
               std::function<bool()> startWhen = {}, int format = 32)
        : window_(window),
          files_(std::move(files)),
          releaseWhen_(std::move(releaseWhen)),
          onReleased_(std::move(released)),
          startWhen_(std::move(startWhen)),
          format_(format),
          thread_([this] { Run(); }) {}
    ~XdndSource() {
        stop_ = true;
        thread_.join();
    }
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // The pointer is over one of the program's windows, which was told so.
    bool Entered() const { return entered_; }
    // The pointer has come to the middle of the window, which has answered that place and
    // takes the drag: it is held there until releaseWhen holds.
    bool HeldTaken() const { return heldTaken_; }
    // The button has been released and the window told what became of the drag.
    bool Released() const { return released_; }
    // Released where the window's last answer took the drag: XdndDrop was sent.
    bool Dropped() const { return dropped_; }
    // Released where the window's last answer was "no": the drag failed, refused.
    bool Refused() const { return refused_; }
    // Released over a window that had not answered: the drag failed unanswered.
    bool Unanswered() const { return unanswered_; }
    bool Finished() const { return finished_; }
    // What the window's XdndFinished told, as a source reads it: whether the drop was taken,
    // and as what ("XdndActionCopy"; "" for nothing). A window of version 4 or older tells
    // neither: its source takes every drop for done, as its last XdndStatus offered it.
    bool Accepted() const { return accepted_; }
    std::string Action() const {
        std::lock_guard<std::mutex> hold(actionHeld_);
        return action_;
    }
    // The drag is over for its source: refused, unanswered, or dropped and finished.
    bool Over() const { return refused_ || unanswered_ || finished_ || failed_; }
    // The drag could not be made (no XTest, the pointer could not be grabbed).
    bool Failed() const { return failed_; }
    // The window the drag ended over (the one under the pointer); 0 before the release.
    unsigned long ReleasedOver() const { return releasedOver_; }
    // Seconds from the drop to its confirmation; negative while there is none.
    double SecondsToFinish() const { return seconds_; }
    // Whether the confirmation comes within seconds, waiting without letting FLTK run: it
    // must have left this program before.
    bool FinishedWithin(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!finished_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return finished_;
    }

  private:
    static std::mutex& PointerHeld() {
        static std::mutex held;
        return held;
    }

    std::string UriList() const {
        std::string list;
        for (const std::string& file : files_) {
            list += "file://";
            for (unsigned char c : file) {
                if (isalnum(c) || strchr("/._-~", c)) {
                    list += static_cast<char>(c);
                } else {
                    char hex[4];
                    snprintf(hex, sizeof hex, "%%%02X", c);
                    list += hex;
                }
            }
            list += "\r\n";
        }
        return list;
    }

    void Run() {
        while (startWhen_ && !stop_ && !startWhen_())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Display* d = XOpenDisplay(nullptr);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!d || !XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) {
            if (d) XCloseDisplay(d);
            failed_ = true;
            return;
        }
        d_ = d;
        auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
        a_ = {atom("XdndAware"),     atom("XdndEnter"),     atom("XdndPosition"),
              atom("XdndStatus"),    atom("XdndLeave"),     atom("XdndDrop"),
              atom("XdndFinished"),  atom("XdndSelection"), atom("XdndActionCopy"),
              atom("text/uri-list"), atom("TARGETS")};
        root_ = DefaultRootWindow(d);
        // Out of sight but viewable, as the pointer grab needs.
        XSetWindowAttributes wa{};
        wa.override_redirect = True;
        source_ = XCreateWindow(d, root_, -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                CopyFromParent, CWOverrideRedirect, &wa);
        XMapWindow(d, source_);
        names_ = UriList();
        {
            std::lock_guard<std::mutex> hold(PointerHeld());
            Drag();
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The source lives on after the drag, as a file manager does, and answers still.
        while (!stop_ && std::chrono::steady_clock::now() < giveUp)
            Pump(20);
        XDestroyWindow(d, source_);
        XCloseDisplay(d);
    }

    // The XdndAware window at a point of the screen and its version; 0 where there is none.
    ::Window AwareAt(int x, int y, long& version) {
        int wx = 0, wy = 0;
        ::Window child = 0;
        XTranslateCoordinates(d_, root_, root_, x, y, &wx, &wy, &child);
        if (!child) return 0;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, child, a_.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                               &after, &data) != Success ||
            !data || count == 0) {
            if (data) XFree(data);
            return 0;
        }
        version = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        return child;
    }

    void Send(::Window to, Atom type, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = format_;
        const long data[5] = {static_cast<long>(source_), l1, l2, l3, l4};
        if (format_ == 32)
            std::copy(data, data + 5, e.xclient.data.l);
        else
            memcpy(e.xclient.data.b, data, sizeof e.xclient.data.b);
        XSendEvent(d_, to, False, NoEventMask, &e);
        XFlush(d_);
    }

    void SendPosition() {
        Send(over_, a_.position, 0, (long(x_) << 16) | y_, CurrentTime, long(a_.copy));
        statusPending_ = true;
        movedSince_ = false;
        entered_ = true;
    }

    // The pointer is at x, y: a new window under it is left or entered, and told where it is.
    void MovedTo(int x, int y) {
        x_ = x;
        y_ = y;
        long version = 0;
        const ::Window now = AwareAt(x, y, version);
        if (now != over_) {
            if (over_) Send(over_, a_.leave, 0, 0, 0, 0);
            over_ = now;
            answer_ = 0;
            statusPending_ = false;
            version_ = std::min(version, 5L);
            if (over_) Send(over_, a_.enter, version_ << 24, long(a_.uriList), 0, 0);
        }
        if (!over_) return;
        if (statusPending_)
            movedSince_ = true;
        else
            SendPosition();
    }

    // Handles what the server has for the source, for up to ms milliseconds.
    void Pump(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                Handle(e);
            }
            pollfd fd{ConnectionNumber(d_), POLLIN, 0};
            poll(&fd, 1, 5);
        } while (std::chrono::steady_clock::now() < end);
    }

    void Handle(const XEvent& e) {
        if (e.type == ButtonRelease) {
            buttonUp_ = true;
        } else if (e.type == ClientMessage && e.xclient.message_type == a_.status) {
            if (static_cast<::Window>(e.xclient.data.l[0]) != over_) return;
            statusPending_ = false;
            answer_ = (e.xclient.data.l[1] & 1) && e.xclient.data.l[4] != None ? 1 : -1;
            offered_ = answer_ > 0 ? static_cast<Atom>(e.xclient.data.l[4]) : None;
            if (movedSince_ && !buttonUp_) SendPosition();
        } else if (e.type == ClientMessage && e.xclient.message_type == a_.finished) {
            seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - droppedAt_)
                           .count();
            const bool told = version_ >= 5;
            accepted_ = told ? (e.xclient.data.l[1] & 1) != 0 : offered_ != None;
            const Atom action = told ? static_cast<Atom>(e.xclient.data.l[2]) : offered_;
            char* name = action != None ? XGetAtomName(d_, action) : nullptr;
            {
                std::lock_guard<std::mutex> hold(actionHeld_);
                action_ = name ? name : "";
            }
            if (name) XFree(name);
            finished_ = true;
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = r.property ? r.property : r.target;
            if (r.target == a_.targets) {
                const Atom offered[] = {a_.uriList, a_.targets};
                XChangeProperty(d_, r.requestor, reply.xselection.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                2);
            } else {
                XChangeProperty(d_, r.requestor, reply.xselection.property, r.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(names_.data()),
                                static_cast<int>(names_.size()));
            }
            XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
            XFlush(d_);
        }
    }

    // A point of the screen outside every window, where the drag begins.
    void Outside(int& x, int& y) {
        const int w = DisplayWidth(d_, DefaultScreen(d_)), h = DisplayHeight(d_, DefaultScreen(d_));
        const int points[][2] = {{w - 2, h - 2}, {1, h - 2}, {w - 2, 1}, {1, 1}, {w / 2, h - 2}};
        for (const auto& p : points) {
            int wx = 0, wy = 0;
            ::Window child = 0;
            XTranslateCoordinates(d_, root_, root_, p[0], p[1], &wx, &wy, &child);
            x = p[0];
            y = p[1];
            if (!child) return;
        }
    }

    void Drag() {
        XSetSelectionOwner(d_, a_.selection, source_, CurrentTime);
        XWindowAttributes wa{};
        XGetWindowAttributes(d_, window_, &wa);
        int tx = 0, ty = 0, sx = 0, sy = 0;
        ::Window child = 0;
        XTranslateCoordinates(d_, window_, root_, wa.width / 2, wa.height / 2, &tx, &ty, &child);
        Outside(sx, sy);
        XTestFakeMotionEvent(d_, -1, sx, sy, CurrentTime);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        XSync(d_, False);
        bool grabbed = false;
        for (int i = 0; i < 200 && !grabbed && !stop_; ++i) {
            grabbed =
                XGrabPointer(d_, source_, False, ButtonReleaseMask | PointerMotionMask,
                             GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
            if (!grabbed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!grabbed) {
            XTestFakeButtonEvent(d_, 1, False, CurrentTime);
            XSync(d_, False);
            failed_ = true;
            return;
        }
        const int steps = 12;
        for (int i = 1; i <= steps && !stop_; ++i) {
            const int x = sx + (tx - sx) * i / steps, y = sy + (ty - sy) * i / steps;
            XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
            XSync(d_, False);
            MovedTo(x, y);
            Pump(15);
        }
        const auto arrived = std::chrono::steady_clock::now();
        const auto giveUp = arrived + std::chrono::seconds(120);
        for (;;) {
            Pump(10);
            const bool answeredLast = !statusPending_ && !movedSince_;
            heldTaken_ = answeredLast && answer_ > 0;
            const bool waited =
                std::chrono::steady_clock::now() - arrived > std::chrono::milliseconds(500);
            if (stop_ || std::chrono::steady_clock::now() > giveUp) break;
            if (releaseWhen_ ? releaseWhen_() : answeredLast || waited) break;
        }
        heldTaken_ = false;
        XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XSync(d_, False);
        for (int i = 0; i < 100 && !buttonUp_; ++i)
            Pump(10);
        // As the desktop's sources do, the pointer is let go before the window hears of the
        // release: the window sees the pointer come in first.
        XUngrabPointer(d_, CurrentTime);
        XSync(d_, False);
        releasedOver_ = over_;
        if (over_ && answer_ > 0) {
            droppedAt_ = std::chrono::steady_clock::now();
            Send(over_, a_.drop, 0, CurrentTime, 0, 0);
            dropped_ = true;
        } else if (over_) {
            Send(over_, a_.leave, 0, 0, 0, 0);
            (answer_ < 0 ? refused_ : unanswered_) = true;
        }
        XSync(d_, False);
        released_ = true;
        if (onReleased_) onReleased_();
    }

    struct Atoms {
        Atom aware, enter, position, status, leave, drop, finished, selection, copy, uriList,
            targets;
    };

    const unsigned long window_;
    const std::vector<std::string> files_;
    const std::function<bool()> releaseWhen_;
    const std::function<void()> onReleased_;
    const std::function<bool()> startWhen_;
    const int format_;
    // The source's thread alone uses these.
    Display* d_ = nullptr;
    Atoms a_{};
    ::Window root_ = 0, source_ = 0, over_ = 0;
    std::string names_;
    int x_ = 0, y_ = 0;
    int answer_ = 0;       // the window's last answer: 1 takes the drag, -1 refuses, 0 none yet
    Atom offered_ = None;  // the action it took the drag for
    long version_ = 0;     // of the protocol, as the window and the source share it
    bool statusPending_ = false, movedSince_ = false, buttonUp_ = false;
    std::chrono::steady_clock::time_point droppedAt_;
    // What the tests read.
    std::atomic<bool> stop_{false}, entered_{false}, heldTaken_{false}, released_{false},
        dropped_{false}, refused_{false}, unanswered_{false}, finished_{false}, failed_{false},
        accepted_{false};
    mutable std::mutex actionHeld_;
    std::string action_;
    std::atomic<unsigned long> releasedOver_{0};
    std::atomic<double> seconds_{-1};
    std::thread thread_;  // last: it runs on the members above
};

}  // namespace desktop
