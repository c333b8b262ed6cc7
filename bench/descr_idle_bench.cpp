// The CPU Talvora's Mission Descriptions window costs while it is open and nothing changes:
//   descr_idle_bench [--seconds S] [--texts ascii,cjk,emoji]
// Starts a private Xvfb server, creates Talvora's windows, shows the main window and the
// description window, and for each text: puts it into the mission description, lets the window
// draw it, then runs the program's own event loop for S seconds (10 by default) and takes the
// CPU time the process and the X server used meanwhile. The texts: plain ASCII prose, 3,000 CJK
// ideographs and 1,000 distinct emoji. One line per text:
//   text=NAME chars=N font='FAMILY' cpu_s=C xserver_cpu_s=X wall_s=W show_cpu_s=S
// font is the family the text's first character is drawn with (the memo's own face or the
// fallback fontconfig names for it); cpu_s and xserver_cpu_s the CPU seconds the process and
// the X server used in the idle time; show_cpu_s the CPU seconds the process took to hand the
// new text to the window and draw it once.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "FltkBackend.h"
#include "FontFallback.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"
#include "TalvoraIni.h"

// FLTK last: the X11 headers under it define names the windows use.
#define Screen X11Screen
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#undef Screen
#include <fontconfig/fontconfig.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A private X server on a display it picks itself; stopped when the bench ends.
struct Xvfb {
    pid_t pid = 0;
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const char* argv[] = {"Xvfb",        "-displayfd", "3",   "-screen", "0",
                              "1024x768x24", "-nolisten",  "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (rc != 0) pid = 0;
        if (number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    // User and system time of the server so far, from /proc.
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        size_t end = stat.rfind(')');
        if (end == std::string::npos) return 0;
        std::istringstream fields(stat.substr(end + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stod(field);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Utf8(unsigned codePoint) {
    char buf[8];
    int n = fl_utf8encode(codePoint, buf);
    return std::string(buf, size_t(n));
}

// The family fontconfig ranks first for FLTK's face at size among the fonts that have the
// character: the face's own font when it has it, else the fallback the backend picks.
std::string FamilyDrawing(Fl_Font face, int size, unsigned codePoint) {
    const char* name = Fl::get_font(face);
    if (*name == ' ' || *name == 'B' || *name == 'I' || *name == 'P') ++name;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddDouble(p, FC_PIXEL_SIZE, size);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcFontSet* sorted = FcFontSort(nullptr, p, FcTrue, nullptr, &result);
    std::string family = "(none)";
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcCharSet* covered = nullptr;
        FcChar8* found = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &covered) == FcResultMatch &&
            FcCharSetHasChar(covered, codePoint) &&
            FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &found) == FcResultMatch) {
            family = reinterpret_cast<const char*>(found);
            break;
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(p);
    return family;
}

struct Text {
    std::string name;
    std::vector<std::string> lines;
    int chars = 0;
    unsigned first = 0;  // the code point whose font is reported
};

// Prose of about 3,000 characters in lines of about 200.
Text Ascii() {
    Text t{"ascii", {}, 0, 'T'};
    const std::string sentence =
        "The strike package departs from the carrier at dawn, holds at the initial point and "
        "waits for the tanker before it pushes north along the river valley. ";
    std::string line;
    while (t.chars < 3000) {
        line += sentence;
        t.chars += int(sentence.size());
        if (line.size() > 200) t.lines.push_back(line), line.clear();
    }
    if (!line.empty()) t.lines.push_back(line);
    return t;
}

// 3,000 ideographs, as CJK text is written: no blanks, lines of 100.
Text Cjk() {
    Text t{"cjk", {}, 3000, 0x4E00};
    std::string line;
    for (unsigned i = 0; i < 3000; ++i) {
        line += Utf8(0x4E00 + i);
        if (i % 100 == 99) t.lines.push_back(line), line.clear();
    }
    return t;
}

// 1,000 distinct emoji in words of five and lines of fifty: those some font on the machine has,
// then, where that is fewer, others that show as boxes.
Text Emoji(Fl_Font face, int size) {
    Text t{"emoji", {}, 0, 0};
    fl_font(face, size);
    std::vector<unsigned> chosen, boxes;
    for (unsigned c = 0x1F300; c < 0x1FB00 && chosen.size() < 1000; ++c)
        (SomeFontHas(c) ? chosen : boxes).push_back(c);
    for (size_t i = 0; chosen.size() < 1000 && i < boxes.size(); ++i)
        chosen.push_back(boxes[i]);
    t.first = chosen.front();
    std::string line;
    for (unsigned c : chosen) {
        line += Utf8(c);
        ++t.chars;
        if (t.chars % 50 == 0)
            t.lines.push_back(line), line.clear();
        else if (t.chars % 5 == 0)
            line += ' ';
    }
    if (!line.empty()) t.lines.push_back(line);
    return t;
}

// Runs the program's own event loop for the given time.
void RunLoop(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end)
        Fl::wait(0.5);
}

int Usage() {
    std::fprintf(stderr, "usage: descr_idle_bench [--seconds S] [--texts ascii,cjk,emoji]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::string wanted = "ascii,cjk,emoji";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else if (a == "--texts" && i + 1 < argc)
            wanted = argv[++i];
        else
            return Usage();
    }
    Xvfb server;
    if (!server.Start()) {
        std::fprintf(stderr, "descr_idle_bench: Xvfb does not start\n");
        return 1;
    }
    // A new folder of its own, in TMPDIR, else /tmp.
    std::string folder = (std::filesystem::temp_directory_path() / "descr-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    const std::string ini = folder + "/talvora.ini";
    SetTalvoraIniPath(ini);
    // Apart from a Talvora the user runs: its single-instance lock lives in the same folder.
    setenv("MISSION_TOOLS_LOCK_FOLDER", folder.c_str(), 1);

    UseFltkBackend();
    CreateTalvoraForms();
    frmMainMizCont->Show();
    frmMainMizCont->btnShowDescr.SetDown(true);
    frmMainMizCont->btnShowDescr.Click();
    RunLoop(0.5);

    TMemo& memo = frmMizDescr->memMission;
    const Fl_Font face = FL_COURIER;  // the memo's fixed-pitch face
    const int size = memo.Font.PixelHeight();
    std::vector<Text> texts;
    for (const std::string name : {"ascii", "cjk", "emoji"})
        if (("," + wanted + ",").find("," + name + ",") != std::string::npos)
            texts.push_back(name == "ascii" ? Ascii() : name == "cjk" ? Cjk() : Emoji(face, size));
    for (const Text& t : texts) {
        const double before = ProcessCpuSeconds();
        memo.Clear();
        for (const std::string& line : t.lines)
            memo.Lines().Add(line);
        SyncAllForms();
        Fl::flush();
        const double shown = ProcessCpuSeconds() - before;
        RunLoop(std::min(1.0, seconds));  // what the first drawing left to do
        const double cpu = ProcessCpuSeconds(), xCpu = server.CpuSeconds();
        const auto start = Clock::now();
        RunLoop(seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf(
            "text=%s chars=%d font='%s' cpu_s=%.3f xserver_cpu_s=%.3f wall_s=%.2f "
            "show_cpu_s=%.3f\n",
            t.name.c_str(), t.chars, FamilyDrawing(face, size, t.first).c_str(),
            ProcessCpuSeconds() - cpu, server.CpuSeconds() - xCpu, wall, shown);
        std::fflush(stdout);
    }
    Application->DestroyForms();
    SetTalvoraIniPath("");
    DeleteDirectoryTree(folder);
    return 0;
}
