// List boxes, check lists and memos: the widgets show the model's lines, and a list scrolls
// its caret line into view whenever the model asks for it.
#define Screen X11Screen
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/x.H>
#undef Screen

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "CheckLst.h"
#include "FltkInternal.h"

namespace {

// A browser that places its view from the line heights themselves: the browser's own idea
// of what it shows is only brought up to date when it draws, and a view left below the last
// line stays there.
template <typename Base>
struct ListWidget : Base {
    ListWidget(int x, int y, int w, int h, int itemHeight)
        : Base(x, y, w, h), rowHeight(itemHeight) {}
    // Rows stand the list's item height apart, whatever the height of its font; the text
    // is centred in its row.
    int item_height(void* item) const override {
        return rowHeight > 0 ? rowHeight : Base::item_height(item);
    }
    int full_height() const override {
        return rowHeight > 0 ? rowHeight * this->size() : Base::full_height();
    }
    int incr_height() const override { return rowHeight > 0 ? rowHeight : Base::incr_height(); }
    const int rowHeight;
    int ViewHeight() const {
        int X, Y, W, H;
        this->bbox(X, Y, W, H);
        return H;
    }
    // Scrolls to pos, or as near as the lines allow.
    void Place(int pos) {
        int last = this->full_height() - ViewHeight();
        this->position(std::max(0, std::min(pos, last)));
    }
    // A view that reaches past the last line by a whole line or more (the list grew taller
    // or lost lines) moves up to the first line top that fills it, so the top line is whole.
    void Fill() {
        int last = this->full_height() - ViewHeight();
        if (this->position() <= std::max(0, last)) return;
        int lineTop = LineTopFrom(last);
        if (lineTop < this->position()) this->position(std::max(0, lineTop));
    }
    // The top of the first line that starts at y or below it (the list's end after the last).
    int LineTopFrom(int y) {
        int lineTop = 0;
        for (void* item = this->item_first(); item && lineTop < y; item = this->item_next(item))
            lineTop += this->item_height(item);
        return lineTop;
    }
    void ShowLine(int line) {
        int top = 0, height = 0, i = 1;
        for (void* item = this->item_first(); item; item = this->item_next(item), ++i) {
            height = this->item_height(item);
            if (i == line) break;
            top += height;
        }
        if (top < this->position()) {
            Place(top);
        } else if (top + height > this->position() + ViewHeight()) {
            // Scrolled down to the first line top that shows the line whole, so the line at
            // the top is whole too; below the last line the rest of the view stays blank.
            this->position(std::min(LineTopFrom(top + height - ViewHeight()), top));
        }
    }
};

template <typename F>
void WithList(Fl_Browser* b, F f) {
    if (auto* hold = dynamic_cast<ListWidget<Fl_Hold_Browser>*>(b))
        f(*hold);
    else if (auto* multi = dynamic_cast<ListWidget<Fl_Multi_Browser>*>(b))
        f(*multi);
}

// "@." ends the browser's format codes, so a line that starts with "@" shows as it is; an
// empty line stays empty, which the browser draws as high as a text line.
std::string BrowserLine(std::string_view text) {
    return (!text.empty() && text[0] == '@' ? "@." : "") + std::string(text);
}

// Whether a widget's line holds text as it was given (a C string: up to a NUL in it).
bool Holds(const char* line, std::string_view text) {
    return line && text.substr(0, text.find('\0')) == line;
}

// Whether the browser's line shows text as BrowserLine gave it.
bool BrowserShows(const char* line, std::string_view text) {
    if (!text.empty() && text[0] == '@') {
        if (!line || std::strncmp(line, "@.", 2) != 0) return false;
        line += 2;
    }
    return Holds(line, text);
}

}  // namespace

Fl_Browser* NewListWidget(int x, int y, int w, int h, const TListBox& list) {
    if (list.MultiSelect) return new ListWidget<Fl_Multi_Browser>(x, y, w, h, list.ItemHeight);
    return new ListWidget<Fl_Hold_Browser>(x, y, w, h, list.ItemHeight);
}

void SyncListBox(Rec& r, TListBox& lb) {
    auto* b = static_cast<Fl_Browser*>(r.widget);
    const Fl_Font font = ToFlFont(lb.Font);
    const int size = lb.Font.PixelHeight();
    bool changed = b->textfont() != font || b->textsize() != size;
    b->textfont(font);
    b->textsize(size);
    const TStringList& items = lb.Items();
    const int n = items.Count();
    const int shown = b->size();
    int same = 0;
    while (same < n && same < shown && BrowserShows(b->text(same + 1), items[same]))
        ++same;
    changed = changed || same < shown || same < n;
    int keep = -1;
    if (same < shown) {
        // Lines that changed or went lose their selection.
        for (int i = same; i < shown; ++i)
            lb.SetSelected(i, false);
        // The browser loses track of its view when lines it shows go one by one: it is
        // filled anew, at the place it had when the list kept its first lines, else at
        // the top.
        keep = same > 0 ? b->position() : 0;
        b->clear();
        same = 0;
    }
    for (int i = same; i < n; ++i)
        b->add(BrowserLine(items[i]).c_str());
    if (keep >= 0) WithList(b, [&](auto& list) { list.Place(keep); });
    for (int i = 0; i < n; ++i) {
        bool sel = lb.MultiSelect ? lb.Selected(i) : i == lb.ItemIndex();
        if ((b->selected(i + 1) != 0) != sel) b->select(i + 1, sel ? 1 : 0);
    }
    if (lb.ScrollRequests() != r.scrollRequests) {
        r.scrollRequests = lb.ScrollRequests();
        int line = lb.ItemIndex() + 1;
        if (line > 0) WithList(b, [&](auto& list) { list.ShowLine(line); });
        changed = true;
    }
    WithList(b, [&](auto& list) {
        int before = list.position();
        list.Fill();
        changed = changed || list.position() != before;
    });
    if (changed) b->redraw();
}

void SyncCheckListBox(Rec& r, TCheckListBox& cl) {
    auto* b = static_cast<Fl_Check_Browser*>(r.widget);
    const TStringList& items = cl.Items();
    bool same = b->nitems() == items.Count();
    for (int i = 0; same && i < items.Count(); ++i)
        same = Holds(b->text(i + 1), items[i]) && (b->checked(i + 1) != 0) == cl.Checked(i);
    if (same) return;
    b->clear();
    for (int i = 0; i < items.Count(); ++i)
        b->add(std::string(items[i]).c_str(), cl.Checked(i) ? 1 : 0);
    b->redraw();
}

Fl_Text_Display* NewMemoWidget(Rec& r, int x, int y, int w, int h) {
    auto* t = new Fl_Text_Display(x, y, w, h);
    r.buffer = std::make_unique<Fl_Text_Buffer>();
    t->buffer(r.buffer.get());
    return t;
}

namespace {

// The font, size and wrapping a memo's text is shown with.
void ShowLike(Fl_Text_Display& t, const TMemo& memo) {
    t.textfont(ToFlFont(memo.Font));
    t.textsize(memo.Font.PixelHeight());
    t.wrap_mode(memo.WordWrap ? Fl_Text_Display::WRAP_AT_BOUNDS : Fl_Text_Display::WRAP_NONE, 0);
}

std::string MemoText(const TMemo& memo) {
    std::string text;
    for (int i = 0; i < memo.Lines().Count(); ++i) {
        if (i) text += '\n';
        text += memo.Lines()[i];
    }
    return text;
}

std::string TextRange(Fl_Text_Buffer& buffer, int start, int end) {
    char* range = buffer.text_range(start, end);
    std::string text = range ? range : "";
    std::free(range);
    return text;
}

}  // namespace

void SyncMemo(Rec& r, TMemo& memo) {
    auto* t = static_cast<Fl_Text_Display*>(r.widget);
    const Rec::MemoLook look{ToFlFont(memo.Font), memo.Font.PixelHeight(), memo.WordWrap};
    std::string text = MemoText(memo);
    const bool newText = text != r.memoText;
    if (look == r.memoLook && !newText) return;
    if (look != r.memoLook) {
        // A text about to be replaced is not laid out again first.
        if (newText) r.buffer->text("");
        ShowLike(*t, memo);
        r.memoLook = look;
    }
    if (newText) {
        r.buffer->text(text.c_str());  // a new text shows from its start
        r.memoText = std::move(text);
    }
    t->redraw();
}

std::vector<std::string> MemoRows(const TMemo& memo) {
    // A display of the memo's kind and size outside any window breaks the text where the
    // memo's own widget does, whether its window was ever shown or synced since.
    fl_open_display();
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    Fl_Text_Buffer buffer;
    Fl_Text_Display display(0, 0, memo.Width(), memo.Height());
    Fl_Group::current(current);
    display.buffer(&buffer);
    ShowLike(display, memo);
    buffer.text(MemoText(memo).c_str());
    const int length = buffer.length();
    std::vector<std::string> rows;
    for (int pos = 0;;) {
        int next = display.skip_lines(pos, 1, true);
        if (next <= pos) next = length;
        // A row broken at a blank keeps it; a row that ends a line leaves its line end.
        int end = next > pos && buffer.byte_at(next - 1) == '\n' ? next - 1 : next;
        rows.push_back(TextRange(buffer, pos, end));
        if (next >= length) {
            if (end < next) rows.emplace_back();  // the last line is empty
            break;
        }
        pos = next;
    }
    display.buffer(nullptr);
    return rows;
}
