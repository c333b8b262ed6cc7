// Message boxes, the input box and the file chooser. Their texts show as the program wrote
// them, the boxes stay on the screen, and the chooser hands on whatever name was chosen or
// typed: whether it exists is for the caller to find out.
#define Screen X11Screen
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#undef Screen

#include "Dialogs.h"
#include "FileDialogs.h"
#include "FltkInternal.h"
#include "FolderDialog.h"

namespace {

constexpr Fl_Font kMessageFont = FL_HELVETICA;
constexpr int kMessageSize = 14;

// Breaks one line into pieces no wider than maxWidth: between words where it can, inside a
// word that is wider on its own.
void WrapLine(const std::string& line, int maxWidth, std::string& out) {
    std::string current;
    auto width = [](const std::string& s) { return fl_width(s.c_str(), int(s.size())); };
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        end = end == std::string::npos ? line.size() : end + 1;
        std::string word = line.substr(at, end - at);
        at = end;
        if (width(current + word) <= maxWidth) {
            current += word;
            continue;
        }
        if (!current.empty()) {
            out += current + '\n';
            current.clear();
        }
        // A word wider than the box on its own goes character by character.
        for (size_t i = 0; i < word.size();) {
            int len = fl_utf8len1(word[i]);
            std::string ch = word.substr(i, size_t(len > 0 ? len : 1));
            i += ch.size();
            if (!current.empty() && width(current + ch) > maxWidth) {
                out += current + '\n';
                current.clear();
            }
            current += ch;
        }
    }
    out += current;
}

// Tabs stand every eight average letters, measured in pixels as the system's message boxes
// measure them; FLTK counts characters instead, which in a proportional font leaves the
// columns of a tabbed text ragged. Each tab becomes the spaces that reach the next stop.
std::string ExpandTabs(const std::string& line) {
    if (line.find('\t') == std::string::npos) return line;
    const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const double stop = 8 * fl_width(letters) / 52;
    const double space = fl_width(" ");
    std::string out;
    for (char ch : line) {
        if (ch != '\t') {
            out += ch;
            continue;
        }
        // Half a blank short of a stop counts as at it, as the blanks of a tab end there.
        const double at = fl_width(out.c_str(), int(out.size())) + space / 2;
        const double next = (int(at / stop) + 1) * stop;
        do
            out += ' ';
        while (fl_width(out.c_str(), int(out.size())) + space / 2 < next);
    }
    return out;
}

int MessageTextWidth() {
    int screen = Fl::w();
    int width = screen - 140;  // room for the icon, the margins and a frame
    return width > 640 ? 640 : width < 200 ? 200 : width;
}

}  // namespace

std::string WrapForMessageBox(const std::string& text, int maxWidth) {
    fl_font(kMessageFont, kMessageSize);
    std::string out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? nl : nl - start);
        WrapLine(ExpandTabs(line), maxWidth, out);
        if (nl == std::string::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}

namespace {

std::string BoxText(const std::string& text) {
    return LabelText(WrapForMessageBox(text, MessageTextWidth()));
}

std::string FilterToPattern(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::string pattern;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!pattern.empty()) pattern += '\t';
        std::string masks = parts[i + 1];
        for (char& ch : masks)
            if (ch == ';') ch = ',';
        pattern += parts[i] + " (" +
                   (masks.find(',') != std::string::npos ? "{" + masks + "}" : masks) + ")";
    }
    return pattern.empty() ? "*" : pattern;
}

// The chooser makes a name typed without a folder absolute against the process's working
// folder, on every key; typed over the selected folder it would garble into a path there.
// Such a name is put in the folder the chooser shows before the chooser sees it.
struct NameInFolder {
    Fl_File_Chooser* chooser;
    Fl_Callback* chooserCallback;
    void* chooserData;
};

void OnTypedName(Fl_Widget* w, void* data) {
    auto* hook = static_cast<NameInFolder*>(data);
    auto* input = static_cast<Fl_Input*>(w);
    std::string name = input->value();
    const char* folder = hook->chooser->directory();
    // The chooser names the root folder "".
    if (!name.empty() && name[0] != '/' && name[0] != '~' && folder) {
        std::string prefix = folder;
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        int shift = int(prefix.size());
        int position = input->position() + shift, mark = input->mark() + shift;
        input->value((prefix + name).c_str());
        input->position(position, mark);
    }
    hook->chooserCallback(w, hook->chooserData);
}

// The chooser's name field, once the chooser is shown: its window is the one with its title.
Fl_File_Input* NameField(Fl_File_Chooser& chooser) {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w->label() != chooser.label()) continue;
        std::vector<Fl_Widget*> pending = {w};
        while (!pending.empty()) {
            Fl_Widget* widget = pending.back();
            pending.pop_back();
            if (auto* input = dynamic_cast<Fl_File_Input*>(widget)) return input;
            if (Fl_Group* g = widget->as_group())
                for (int i = 0; i < g->children(); ++i)
                    pending.push_back(g->child(i));
        }
    }
    return nullptr;
}

}  // namespace

void InstallDialogHooks() {
    fl_message_hotspot(0);
    fl_message_font(kMessageFont, kMessageSize);
    // The platform's message boxes answer with OK.
    fl_close = "OK";

    DialogHooks& d = Dialogs();
    d.beep = [] { fl_beep(FL_BEEP_DEFAULT); };
    d.messageBox = [](const std::string& text, TMsgDlgType type, int buttons) {
        SyncAllForms();
        fl_message_title(Application->Title.c_str());
        std::string shown = BoxText(text);
        if (buttons & (mbYes | mbNo)) {
            int r = fl_choice("%s", "No", "Yes", nullptr, shown.c_str());
            return r == 1 ? static_cast<int>(mrYes) : static_cast<int>(mrNo);
        }
        if (buttons & mbCancel) {
            int r = fl_choice("%s", "Cancel", "OK", nullptr, shown.c_str());
            return r == 1 ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        }
        if (type == TMsgDlgType::mtError || type == TMsgDlgType::mtWarning)
            fl_alert("%s", shown.c_str());
        else
            fl_message("%s", shown.c_str());
        return static_cast<int>(mrOk);
    };
    d.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value) {
        fl_message_title(caption.c_str());
        const char* answer = fl_input("%s", value.c_str(), BoxText(prompt).c_str());
        if (!answer) return false;
        value = answer;
        return true;
    };

    FileDialogs().openFile = [](TOpenDialog& dialog) {
        SyncAllForms();
        std::string dir = dialog.InitialDir.empty() ? "." : dialog.InitialDir;
        // CREATE: a typed name that does not exist is taken like any other.
        Fl_File_Chooser chooser(dir.c_str(), FilterToPattern(dialog.Filter).c_str(),
                                Fl_File_Chooser::CREATE,
                                dialog.Title.empty() ? "Open" : dialog.Title.c_str());
        chooser.show();
        NameInFolder hook{&chooser, nullptr, nullptr};
        if (Fl_File_Input* field = NameField(chooser)) {
            hook.chooserCallback = field->callback();
            hook.chooserData = field->user_data();
            if (hook.chooserCallback) field->callback(OnTypedName, &hook);
        }
        while (chooser.shown())
            Fl::wait();
        if (!chooser.value()) return false;
        dialog.FileName = chooser.value();
        return true;
    };
    FileDialogs().browseFolder = RunFolderDialog;
}
