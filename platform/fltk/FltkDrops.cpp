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
#undef Screen

namespace {

// Drops whose names came in and whose handler has not run yet, one per form.
std::map<const TForm*, std::vector<std::string>>& Waiting() {
    static std::map<const TForm*, std::vector<std::string>> waiting;
    return waiting;
}

void RunWaitingDrop(void* data) {
    auto* form = static_cast<TForm*>(data);
    auto it = Waiting().find(form);
    if (it == Waiting().end()) return;
    const std::vector<std::string> files = std::move(it->second);
    Waiting().erase(it);
    // The source's confirmation goes out before the handler holds the thread.
    Fl::flush();
    if (FltkWindowId(*form) == 0) return;  // closed meanwhile
    // A box opened or a run began since the drop came: it beeps there.
    form->UserDropFiles(files);
    SyncAllForms();
}

// The end of a form's run is marked by a message to ourselves through the server: whatever a
// drag source sent before it (a drop released during the run) comes in before the mark, and
// is refused. Each form's mark is its number; marks come back in order.
Atom FenceAtom() {
    static Atom atom = XInternAtom(fl_display, "_MISSION_TOOLS_DROP_FENCE", False);
    return atom;
}
::Window fenceWindow = 0;
unsigned long fencesSent = 0;
std::map<const TForm*, unsigned long>& Fences() {
    static std::map<const TForm*, unsigned long> fences;
    return fences;
}

int FenceHandler(void* event, void*) {
    auto* e = static_cast<XEvent*>(event);
    if (e->type != ClientMessage || e->xclient.window != fenceWindow ||
        e->xclient.message_type != FenceAtom())
        return 0;
    const unsigned long passed = static_cast<unsigned long>(e->xclient.data.l[0]);
    for (auto it = Fences().begin(); it != Fences().end();)
        it = it->second <= passed ? Fences().erase(it) : std::next(it);
    return 1;
}

bool Fenced(const TForm& form) {
    return Fences().count(&form) > 0;
}

bool Refusing(const TForm& form) {
    return form.RefusesDrops() || Fenced(form);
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

}  // namespace

// FLTK confirms a drop to its source only when the paste returns, and not at all once
// another event loop has run meanwhile: the handler, which may run a whole run with boxes
// and loops of its own, starts only after it.
void QueueDrop(TForm& form, std::vector<std::string> files) {
    if (!Waiting().try_emplace(&form, std::move(files)).second) {
        MessageBeep();  // as a drop during a run is refused
        return;
    }
    Fl::add_timeout(0.0, RunWaitingDrop, &form);
}

void ForgetDrop(const TForm& form) {
    Fences().erase(&form);
    if (Waiting().erase(&form) > 0) Fl::remove_timeout(RunWaitingDrop, const_cast<TForm*>(&form));
}

void FenceDrops(TForm& form) {
    // A drop still waiting for its handler came before the run ended: refused too.
    if (Waiting().erase(&form) > 0) {
        Fl::remove_timeout(RunWaitingDrop, &form);
        MessageBeep();
    }
    if (!fl_display) return;
    if (!fenceWindow) {
        fenceWindow =
            XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 1, 1, 0, 0, 0);
        Fl::add_system_handler(FenceHandler, nullptr);
    }
    Fences()[&form] = ++fencesSent;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenceWindow;
    e.xclient.message_type = FenceAtom();
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(fencesSent);
    XSendEvent(fl_display, fenceWindow, False, NoEventMask, &e);
    // Once the server has it, any drop sent before is ahead of it in the queue.
    XSync(fl_display, False);
}

// A drop is taken or refused when it is released: the drag is accepted also while the form
// refuses drops, so that a refused drop beeps rather than vanish. A drag last seen while the
// form refused (a run, a box) was released then, even when its drop comes in only later.
int DropTarget::handle(int e) {
    switch (e) {
        case FL_DND_ENTER:
        case FL_DND_DRAG:
            if (!form.AcceptFiles) return 0;
            staleDrag = Refusing(form);
            return 1;
        case FL_DND_LEAVE:
            staleDrag = false;
            return 1;
        case FL_DND_RELEASE:
            if (!form.AcceptFiles) return 0;
            if (staleDrag || Refusing(form)) {
                staleDrag = false;
                MessageBeep();
                return 0;  // FLTK tells the source at once
            }
            return 1;
        case FL_PASTE: {
            if (Refusing(form)) {
                MessageBeep();
                return 1;
            }
            QueueDrop(form, ParseDroppedFiles(std::string(Fl::event_text() ? Fl::event_text() : "",
                                                          Fl::event_length())));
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
