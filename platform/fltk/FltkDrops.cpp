// Files dropped from the desktop: the drop target of a form and the drop's file list.
#include <cctype>
#include <map>

#include "Dialogs.h"
#include "FltkInternal.h"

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
    form->UserDropFiles(files);
    SyncAllForms();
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
    if (Waiting().erase(&form) > 0) Fl::remove_timeout(RunWaitingDrop, const_cast<TForm*>(&form));
}

int DropTarget::handle(int e) {
    switch (e) {
        case FL_DND_ENTER:
        case FL_DND_DRAG:
        case FL_DND_RELEASE:
            return form.AcceptFiles ? 1 : 0;
        case FL_DND_LEAVE:
            return 1;
        case FL_PASTE: {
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
        if (line.empty()) continue;
        if (line.rfind("file://", 0) == 0) {
            size_t slash = line.find('/', 7);
            line = slash == std::string::npos ? "" : line.substr(slash);
            std::string decoded;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '%' && i + 2 < line.size() &&
                    isxdigit(static_cast<unsigned char>(line[i + 1])) &&
                    isxdigit(static_cast<unsigned char>(line[i + 2]))) {
                    decoded += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    decoded += line[i];
                }
            }
            line = decoded;
        }
        if (!line.empty()) files.push_back(line);
    }
    return files;
}
