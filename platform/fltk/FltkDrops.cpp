// Files dropped from the desktop: the drop target of a form and the drop's file list.
#include <limits.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "Dialogs.h"
#include "FltkInternal.h"

#define Screen X11Screen
#include <FL/x.H>
#include <X11/Xatom.h>
#undef Screen

namespace {

// The source of a drop FLTK took from it, to be told whether the drop started a run; source 0
// when there is none to tell (names handed to the form without a drag).
struct DropAnswer {
    ::Window target = 0, source = 0;
};

// Drops whose names came in and whose handler has not run yet, one per form.
struct WaitingDrop {
    std::vector<std::string> files;
    DropAnswer answer;
};
std::map<const TForm*, WaitingDrop>& Waiting() {
    static std::map<const TForm*, WaitingDrop> waiting;
    return waiting;
}

// Drops handed to FLTK whose names have not reached the form yet, one per form, with the
// serial number of the program's first request after the hand-over.
struct HandedDrop {
    DropAnswer answer;
    unsigned long handedAt = 0;
};
std::map<const TForm*, HandedDrop>& Unpasted() {
    static std::map<const TForm*, HandedDrop> unpasted;
    return unpasted;
}

// The Xdnd messages of a drag over one of the program's windows. While a box is open, or
// while a form that takes files runs (and its run's leftovers are answered), they are answered
// here and never reach FLTK, which would hand a drop to the box under the pointer (into its
// text field) and tell the source it was taken: the source hears "no" to each position and
// to a drop, and a drag that ends over the window beeps.
struct XdndAtoms {
    Atom aware, enter, position, status, leave, drop, finished, copy;
};
const XdndAtoms& Xdnd() {
    static const XdndAtoms atoms{XInternAtom(fl_display, "XdndAware", False),
                                 XInternAtom(fl_display, "XdndEnter", False),
                                 XInternAtom(fl_display, "XdndPosition", False),
                                 XInternAtom(fl_display, "XdndStatus", False),
                                 XInternAtom(fl_display, "XdndLeave", False),
                                 XInternAtom(fl_display, "XdndDrop", False),
                                 XInternAtom(fl_display, "XdndFinished", False),
                                 XInternAtom(fl_display, "XdndActionCopy", False)};
    return atoms;
}

// FLTK reads a message's data as longs whatever its format, and so does this handler.
bool IsDragMessage(const XEvent& e) {
    if (e.type != ClientMessage) return false;
    const Atom t = e.xclient.message_type;
    const XdndAtoms& a = Xdnd();
    return t == a.enter || t == a.position || t == a.leave || t == a.drop;
}

::Window SourceOf(const XEvent& e) {
    return static_cast<::Window>(e.xclient.data.l[0]);
}

// A drag whose messages were answered here, by the window it is over, until a message of it
// reaches FLTK again. A window has one drag over it at a time, the one that came last: so what
// is kept stays bounded whatever is sent in the name of other windows, and no message costs a
// round trip to the server, which would read a flood of them into Xlib's queue at once.
struct RefusedDrag {
    ::Window source = 0;
    bool enterHeld = false;  // FLTK has not seen its XdndEnter
    XEvent enter{};
};
std::map<::Window, RefusedDrag>& RefusedDrags() {
    static std::map<::Window, RefusedDrag> drags;
    return drags;
}

// The refused drag of source over target, if that is the one over it.
RefusedDrag* RefusedDragOf(::Window target, ::Window source) {
    auto it = RefusedDrags().find(target);
    return it != RefusedDrags().end() && it->second.source == source ? &it->second : nullptr;
}

void ForgetRefusedDrag(::Window target, ::Window source) {
    if (RefusedDragOf(target, source)) RefusedDrags().erase(target);
}

const TForm* draining = nullptr;  // its run has just ended; what was sent meanwhile is refused

// Whether xid is a window of the program. fl_find would tell too, but reorders FLTK's list of
// windows, whose first one counts as the top.
bool ProgramWindow(::Window xid) {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (fl_xid(w) == xid) return true;
    return false;
}

bool RefusesDragsTo(::Window xid) {
    if (!ProgramWindow(xid)) return false;
    if (Application->BoxOpen()) return true;
    const TForm* form = FltkFormOf(xid);
    return form && form->AcceptFiles && (form->RunUnderWay() || form == draining);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Whether a drag's source window exists: anyone may send messages in the name of a window
// that does not, or is gone. Asked without a word from FLTK's error handler.
bool SourceExists(::Window source) {
    if (source == 0) return false;
    XSync(fl_display, False);  // the errors of earlier requests still reach FLTK's handler
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes a{};
    const bool exists = XGetWindowAttributes(fl_display, source, &a) != 0;
    XSetErrorHandler(previous);
    return exists;
}

void ForgetDragsOfSourcesGone(void*) {
    std::erase_if(RefusedDrags(),
                  [](const auto& drag) { return !SourceExists(drag.second.source); });
}

// Once the refused drags' messages have stopped for a while, those whose source is gone are
// forgotten: they will send no leave.
void LookForSourcesGone() {
    Fl::remove_timeout(ForgetDragsOfSourcesGone);
    Fl::add_timeout(0.5, ForgetDragsOfSourcesGone);
}

void Send(::Window source, Atom type, ::Window target, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = source;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(target);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    // Not flushed here: Xlib reads every event the server holds for the program at a flush, so
    // a flood of messages answered one by one would pile up in its queue. FLTK flushes before
    // it waits for events.
    XSendEvent(fl_display, source, False, NoEventMask, &e);
}

// Tells the source whether its drop was taken, in the words of version 5 of the protocol:
// taken as a copy, or not taken at all.
void Answer(const DropAnswer& drop, bool taken) {
    if (drop.source == 0 || !fl_display) return;
    Send(drop.source, Xdnd().finished, drop.target, taken ? 1 : 0, taken ? Xdnd().copy : None, 0,
         0);
    XFlush(fl_display);  // before the handler holds the thread
}

DropAnswer TakeUnpasted(const TForm& form) {
    auto it = Unpasted().find(&form);
    if (it == Unpasted().end()) return {};
    const DropAnswer answer = it->second.answer;
    Unpasted().erase(it);
    return answer;
}

// Whether the drag that left target ended over it: the pointer is on it with no button held.
// A source whose drop was refused leaves at the release instead of dropping.
bool ReleasedOver(::Window target) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(fl_display, target, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    if (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(fl_display, target, &a) && x >= 0 && y >= 0 && x < a.width &&
           y < a.height;
}

void Refuse(const XEvent& e) {
    const ::Window source = SourceOf(e);
    const ::Window target = e.xclient.window;
    const Atom type = e.xclient.message_type;
    const XdndAtoms& a = Xdnd();
    if (type == a.enter) {
        RefusedDrags()[target] = RefusedDrag{source, true, e};
        LookForSourcesGone();
    } else if (type == a.position) {
        if (!RefusedDragOf(target, source)) RefusedDrags()[target] = RefusedDrag{source};
        Send(source, a.status, target, 0, 0, 0, None);
        LookForSourcesGone();
    } else if (type == a.drop) {
        ForgetRefusedDrag(target, source);
        MessageBeep();
        Send(source, a.finished, target, 0, None, 0, 0);
    } else if (type == a.leave) {
        ForgetRefusedDrag(target, source);
        if (ReleasedOver(target)) MessageBeep();
    }
}

// A message of a drag that was refused before and may be taken now: FLTK sees the drag from
// its XdndEnter on; a drag that was refused when it ended beeps.
int TakeUpRefusedDrag(const XEvent& e) {
    const ::Window target = e.xclient.window;
    const RefusedDrag* refused = RefusedDragOf(target, SourceOf(e));
    if (!refused) return 0;
    RefusedDrag drag = *refused;
    RefusedDrags().erase(target);
    const Atom type = e.xclient.message_type;
    const XdndAtoms& a = Xdnd();
    if (type == a.enter) return 0;  // a new drag
    if (type == a.leave) {
        if (ReleasedOver(target)) MessageBeep();
        return drag.enterHeld ? 1 : 0;
    }
    if (type == a.drop) {  // dropped on the refusal: refused
        Refuse(e);
        return 1;
    }
    if (!drag.enterHeld) return 0;
    XEvent again = e;
    XPutBackEvent(fl_display, &again);
    XPutBackEvent(fl_display, &drag.enter);
    return 1;
}

// A drop on a form goes to FLTK in the name of the form's own window: FLTK confirms every drop
// alike once the names are in, and the form's window takes that confirmation, while the
// source hears from Answer whether the drop starts a run.
int HandDropToFltk(const XEvent& e) {
    const ::Window target = e.xclient.window;
    if (SourceOf(e) == target) return 0;  // handed over already
    const TForm* form = FltkFormOf(target);
    if (!form) return 0;
    Answer(TakeUnpasted(*form), false);  // its names never came
    Unpasted()[form] = HandedDrop{{target, SourceOf(e)}, NextRequest(fl_display)};
    XEvent handed = e;
    handed.xclient.data.l[0] = static_cast<long>(target);
    XPutBackEvent(fl_display, &handed);
    return 1;
}

// FLTK's confirmation of a drop handed to it, which comes back to the form's window: a drop
// whose names never reached the form (FLTK or the form refused it at the release) is refused.
// The confirmation of an earlier drop, sent before this one was handed over, is not its.
bool TakeFltkConfirmation(const XEvent& e) {
    if (e.type != ClientMessage || e.xclient.message_type != Xdnd().finished ||
        SourceOf(e) != e.xclient.window)
        return false;
    std::erase_if(Unpasted(), [&](const auto& drop) {
        const HandedDrop& handed = drop.second;
        if (handed.answer.target != e.xclient.window || e.xclient.serial < handed.handedAt)
            return false;
        Answer(handed.answer, false);
        return true;
    });
    return true;
}

int DragHandler(void* event, void*) {
    const XEvent& e = *static_cast<XEvent*>(event);
    if (TakeFltkConfirmation(e)) return 1;
    if (!IsDragMessage(e)) return 0;
    if (!RefusesDragsTo(e.xclient.window)) {
        if (TakeUpRefusedDrag(e)) return 1;
        return e.xclient.message_type == Xdnd().drop ? HandDropToFltk(e) : 0;
    }
    // FLTK forgets a drag it has seen begin when it leaves.
    const RefusedDrag* refused = RefusedDragOf(e.xclient.window, SourceOf(e));
    const bool seenByFltk = !refused || !refused->enterHeld;
    Refuse(e);
    return e.xclient.message_type == Xdnd().leave && seenByFltk ? 0 : 1;
}

Bool RefusedWaiting(Display*, XEvent* e, XPointer) {
    return IsDragMessage(*e) && RefusesDragsTo(e->xclient.window);
}

void RunWaitingDrop(void* data) {
    auto* form = static_cast<TForm*>(data);
    auto it = Waiting().find(form);
    if (it == Waiting().end()) return;
    const WaitingDrop drop = std::move(it->second);
    Waiting().erase(it);
    // The source hears before the handler holds the thread. A box opened or a run began since
    // the drop came: it beeps there.
    const bool shown = FltkWindowId(*form) != 0;  // not closed meanwhile
    Answer(drop.answer, shown && form->TakesDrop(drop.files));
    if (!shown) return;
    form->UserDropFiles(drop.files);
    SyncAllForms();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsNoCase(const std::string& s, const char* prefix) {
    const size_t n = strlen(prefix);
    return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// Whether a file URI's host is this machine: none, "localhost" or its own name.
bool LocalHost(const std::string& host) {
    if (host.empty() || strcasecmp(host.c_str(), "localhost") == 0) return true;
    char name[HOST_NAME_MAX + 1] = {};
    return gethostname(name, sizeof name - 1) == 0 && strcasecmp(host.c_str(), name) == 0;
}

// The path of a file URI with its escapes decoded; "" when it names no local file, an escape
// is broken or it escapes a "/": that is a slash inside one name, which no file can have, not
// a folder's end.
std::string UriPath(const std::string& uri) {
    std::string rest = uri.substr(5);  // after "file:"
    if (rest.rfind("//", 0) == 0) {
        const size_t slash = rest.find('/', 2);
        if (slash == std::string::npos || !LocalHost(rest.substr(2, slash - 2))) return "";
        rest = rest.substr(slash);
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int high = i + 1 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
        if (high < 0 || low < 0 || high * 16 + low == '/') return "";
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

// Whether the system can hold a file of this name: absolute, no NUL, within its limits.
bool HoldableName(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() >= PATH_MAX) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 1;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start > NAME_MAX) return false;
        start = end + 1;
    }
    return true;
}

// The handler, which may run a whole run with boxes and loops of its own, starts only after
// FLTK's paste has returned.
void QueueDrop(TForm& form, std::vector<std::string> files, const DropAnswer& answer) {
    if (!Waiting().try_emplace(&form, WaitingDrop{std::move(files), answer}).second) {
        MessageBeep();  // as a drop during a run is refused
        Answer(answer, false);
        return;
    }
    Fl::add_timeout(0.0, RunWaitingDrop, &form);
}

// Refuses the drop waiting for form's handler, if one waits: its source hears "no" and the
// handler never runs. Whether one waited.
bool RefuseWaitingDrop(const TForm& form) {
    auto waiting = Waiting().find(&form);
    if (waiting == Waiting().end()) return false;
    Answer(waiting->second.answer, false);
    Waiting().erase(waiting);
    Fl::remove_timeout(RunWaitingDrop, const_cast<TForm*>(&form));
    return true;
}

// The window speaks version 5 of the drag protocol, in which the source hears whether its drop
// was taken; FLTK offers version 4, whose sources take every drop for done.
void OfferDropAnswers(Fl_Window& window) {
    if (!window.shown()) return;
    const long version = 5;
    XChangeProperty(fl_display, fl_xid(&window), Xdnd().aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

}  // namespace

void ForgetDrop(const TForm& form) {
    if (draining == &form) draining = nullptr;
    RefuseWaitingDrop(form);
    Answer(TakeUnpasted(form), false);
}

void InstallDragAnswers() {
    Fl::remove_system_handler(DragHandler);  // once, however often the backend is set up
    Fl::add_system_handler(DragHandler, nullptr);
}

void AnswerRefusedDrags() {
    if (!fl_display) return;
    Xdnd();  // the atoms are known before the search, which may call no Xlib function
    XEvent e;
    while (XCheckIfEvent(fl_display, &e, RefusedWaiting, nullptr))
        Refuse(e);
    XFlush(fl_display);  // no event loop flushes the answers during a run
}

size_t RefusedDragsHeld() {
    return RefusedDrags().size();
}

void FenceDrops(TForm& form) {
    // A drop still waiting for its handler came before the run ended: refused too.
    if (RefuseWaitingDrop(form)) MessageBeep();
    if (!fl_display) return;
    // Once the server has answered, whatever a source sent before is in the queue.
    XSync(fl_display, False);
    draining = &form;
    AnswerRefusedDrags();
    draining = nullptr;
}

// FLTK sees a drag only while the form may take it (DragHandler answers the others).
int DropTarget::handle(int e) {
    switch (e) {
        case FL_SHOW:
            if (window()) OfferDropAnswers(*window());
            return Fl_Box::handle(e);
        case FL_DND_ENTER:
        case FL_DND_DRAG:
            return form.AcceptFiles ? 1 : 0;
        case FL_DND_LEAVE:
            return 1;
        case FL_DND_RELEASE:
            if (!form.AcceptFiles) return 0;
            if (form.RefusesDrops()) {
                MessageBeep();
                return 0;  // FLTK confirms at once, and the source hears "no"
            }
            return 1;
        case FL_PASTE: {
            const DropAnswer answer = TakeUnpasted(form);
            if (form.RefusesDrops()) {
                MessageBeep();
                Answer(answer, false);
                return 1;
            }
            QueueDrop(form,
                      ParseDroppedFiles(std::string(Fl::event_text() ? Fl::event_text() : "",
                                                    Fl::event_length())),
                      answer);
            return 1;
        }
        default:
            return 0;
    }
}

std::vector<std::string> ParseDroppedFiles(const std::string& text) {
    std::vector<std::string> files;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;  // a URI list's comment
        std::string path = StartsNoCase(line, "file:") ? UriPath(line) : line;
        files.push_back(HoldableName(path) ? path : "");
    }
    return files;
}
