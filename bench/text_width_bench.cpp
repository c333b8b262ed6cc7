// Times measuring and drawing log lines through the desktop backend's text drawing, on the
// display DISPLAY names (an Xvfb will do):
//   text_width_bench [CALLS]
// For each line, the last lines printed are
// "<kind> width_calls=N width_s=S draw_calls=M draw_s=D", kind one of ascii, latin1, hebrew,
// arabic, mark.
#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#undef Screen

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FontFallback.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::atol(argv[1]) : 100000;
    if (calls <= 0) {
        std::fprintf(stderr, "usage: text_width_bench [CALLS]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "text_width_bench: no DISPLAY\n");
        return 2;
    }
    fl_open_display();
    UseFontFallback();
    // 66 characters, as a line of the log.
    struct Line {
        const char* kind;
        std::string text;
    };
    const std::vector<Line> lines = {
        {"ascii", "Mission file : Operation Clear Skies over the Caucasus, v2.miz  ok"},
        {"latin1", "Mission file : Opération Ciel Dégagé über dem Kaukasus, v2.miz ok"},
        {"hebrew", "Mission file : מבצע שמיים בהירים מעל הקווקז, v2.miz             ok"},
        {"arabic", "Mission file : عملية السماء الصافية فوق القوقاز, v2.miz        ok"},
        {"mark", "Mission file : Ope\u0301ration Ciel De\u0301gage\u0301, v2.miz               ok"},
    };
    Fl_Double_Window window(800, 40);
    window.show();
    Fl::check();
    window.make_current();
    fl_font(FL_COURIER, 12);
    for (const Line& line : lines) {
        const int n = int(line.text.size());
        double sum = 0;
        Clock::time_point start = Clock::now();
        for (long i = 0; i < calls; ++i)
            sum += fl_width(line.text.data(), n);
        const double widthSeconds = Since(start);
        const long drawCalls = calls / 10;
        fl_color(FL_BLACK);
        start = Clock::now();
        for (long i = 0; i < drawCalls; ++i)
            fl_draw(line.text.data(), n, 4, 20);
        XSync(fl_display, False);
        const double drawSeconds = Since(start);
        std::printf("%s width_calls=%ld width_s=%.4f draw_calls=%ld draw_s=%.4f (width %.0f)\n",
                    line.kind, calls, widthSeconds, drawCalls, drawSeconds, sum / double(calls));
    }
    return 0;
}
