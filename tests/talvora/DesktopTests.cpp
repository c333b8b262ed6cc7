// The real talvora on a virtual X display: its main window appears with its caption, and a
// screenshot of it is kept as a test artefact (talvora-main.png beside the test program).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopSession.h"
#include "ShellTestSupport.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Starts a program with exactly the given environment, stdin from /dev/null and stdout and stderr
// both going into the file out, which is truncated first. It returns the child's pid, or -1 when
// posix_spawn fails. argv[0] is used as a path with no PATH search, so args[0] must be a full
// path.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out) {
    // The pointers borrow from args and env, which outlive the spawn; each array ends in the null
    // pointer the exec interface needs.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so stderr is duplicated from the already
    // opened output file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // A failed spawn leaves pid unspecified, so it is reset to -1 for callers that test for a
    // positive pid.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end and returns what it printed.
std::string Capture(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& scratch) {
    pid_t pid = Spawn(args, env, scratch);
    // A program that could not start reads the same as one that printed nothing.
    if (pid < 0) return "";
    int status = 0;
    // The file is read only once the child has ended, so its output is complete.
    waitpid(pid, &status, 0);
    return ReadFile(scratch);
}

// Asks the process to end, then polls 50 times at 100 ms (about five seconds) to reap it before
// SIGKILL and a blocking wait. Pids of 0 or below are ignored, since kill would otherwise signal
// whole process groups.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// --- A screenshot from xwd's output, written as PNG with stored (uncompressed) blocks. ---

std::uint32_t Be32(const std::string& d, size_t at) {
    // The bytes go through uint8_t first so that negative chars do not sign-extend; for example,
    // 00 00 01 E9 gives 489.
    return (std::uint32_t(std::uint8_t(d[at])) << 24) |
           (std::uint32_t(std::uint8_t(d[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(d[at + 2])) << 8) | std::uint32_t(std::uint8_t(d[at + 3]));
}

// A bitwise CRC-32 with the reflected polynomial, as PNG chunks require. 0u - (crc & 1) is all
// ones only when the low bit is set, so the polynomial is XORed in just then.
std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string Be(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length covers the data alone, while the CRC covers the type and the data.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
    png += Be(std::uint32_t(data.size()));
    png += type + data;
    png += Be(Crc32(type + data));
}

// Converts a 24/32-bit ZPixmap xwd dump to PNG; false for any other layout.
bool XwdToPng(const std::string& xwd, const std::string& pngPath, int& width, int& height) {
    if (xwd.size() < 100) return false;
    // Big-endian XWD header words: header size, pixmap format, width, height, byte order, bits per
    // pixel, bytes per line and colour-map entry count.
    const std::uint32_t headerSize = Be32(xwd, 0), format = Be32(xwd, 8);
    width = int(Be32(xwd, 16));
    height = int(Be32(xwd, 20));
    const std::uint32_t byteOrder = Be32(xwd, 28), bitsPerPixel = Be32(xwd, 44),
                        bytesPerLine = Be32(xwd, 48), colours = Be32(xwd, 76);
    if (format != 2 || bitsPerPixel != 32 || width <= 0 || height <= 0) return false;
    // Pixels follow the header and a colour map of 12 bytes per entry; for example, a 100-byte
    // header with 256 colours puts them at 3172.
    const size_t pixels = headerSize + size_t(colours) * 12;
    if (xwd.size() < pixels + size_t(bytesPerLine) * height) return false;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG scanline starts with filter byte 0, so raw holds height × (1 + 3 × width)
        // bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const size_t at = pixels + size_t(y) * bytesPerLine + size_t(x) * 4;
            // A non-zero byteOrder reads the pixel most significant byte first. Red, green and
            // blue are taken from bits 16–23, 8–15 and 0–7.
            std::uint32_t v = byteOrder ? Be32(xwd, at)
                                        : (std::uint32_t(std::uint8_t(xwd[at + 3])) << 24) |
                                              (std::uint32_t(std::uint8_t(xwd[at + 2])) << 16) |
                                              (std::uint32_t(std::uint8_t(xwd[at + 1])) << 8) |
                                              std::uint32_t(std::uint8_t(xwd[at]));
            raw += char(v >> 16);
            raw += char(v >> 8);
            raw += char(v);
        }
    }
    // The zlib header 0x78 0x01 is 30721, a multiple of 31 as the format's check requires.
    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, with a starting at 1 and both sums kept modulo 65521.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // Stored deflate blocks hold at most 65535 bytes each. For 100000 raw bytes the loop writes
    // 65535 bytes, then 34465 bytes with the final bit set.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z += char(last ? 1 : 0);
        // LEN is little-endian, followed by NLEN, its ones' complement.
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(pos, n);
        if (last) break;
    }
    z += Be((b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    // Bit depth 8 and colour type 2 (RGB), with compression, filter and interlace all 0.
    Chunk(png, "IHDR",
          Be(std::uint32_t(width)) + Be(std::uint32_t(height)) + "\x08\x02" + std::string(3, '\0'));
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    desktop::KeepFile(pngPath, png);
    return true;
}

}  // namespace

TEST(Desktop, MainWindowShowsWithItsCaption) {
    const std::string talvora = std::string(BIN_DIR) + "/talvora";
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xwininfo") ||
        !fs::exists("/usr/bin/xwd"))
        GTEST_SKIP() << "Xvfb, xwininfo or xwd is not installed";
    ASSERT_TRUE(fs::exists(talvora));
    TempFolder t;
    // The lock folder is made owner-only and, like HOME, lies inside the temporary folder.
    fs::create_directory(t.path() + "run");
    fs::permissions(t.path() + "run", fs::perms::owner_all);
    fs::create_directory(t.path() + "home");

    // A server of this test's own: Xvfb picks a free display and reports it.
    desktop::Xvfb* server = desktop::Server();
    ASSERT_NE(server, nullptr) << "Xvfb is installed but does not start";
    const std::string dpy = server->display;
    // The program ends with the test, whichever way it ends.
    struct Child {
        pid_t pid = -1;
        ~Child() { Stop(pid); }
    } app;

    const std::vector<std::string> env = {"DISPLAY=" + dpy, "HOME=" + t.path() + "home",
                                          "MISSION_TOOLS_LOCK_FOLDER=" + t.path() + "run",
                                          "PATH=/usr/bin:/bin"};
    app.pid = Spawn({talvora}, env, t.path() + "talvora.txt");
    ASSERT_GT(app.pid, 0);

    const std::string caption = "Ruvadid Idorazov Eduzovuvi for DCS World";
    std::string windowId;
    // Up to thirty seconds: a sanitizer build on a busy machine takes a few to start.
    for (int i = 0; i < 300 && windowId.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string tree =
            Capture({"/usr/bin/xwininfo", "-root", "-tree"}, env, t.path() + "tree.txt");
        size_t at = tree.find("\"" + caption + "\"");
        if (at == std::string::npos) continue;
        // The window id is the first "0x" token on the caption's line. rfind gives npos on the
        // first line, and npos + 1 wraps to 0.
        size_t lineStart = tree.rfind('\n', at) + 1;
        size_t idStart = tree.find("0x", lineStart);
        windowId = tree.substr(idStart, tree.find(' ', idStart) - idStart);
    }
    ASSERT_FALSE(windowId.empty()) << "no window titled '" << caption
                                   << "'; talvora said: " << ReadFile(t.path() + "talvora.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it draw
    const std::string info =
        Capture({"/usr/bin/xwininfo", "-id", windowId}, env, t.path() + "info.txt");
    EXPECT_NE(info.find("\"" + caption + "\""), std::string::npos) << info;

    Capture({"/usr/bin/xwd", "-silent", "-id", windowId, "-out", t.path() + "main.xwd"}, env,
            t.path() + "xwd.txt");
    int width = 0, height = 0;
    const std::string png = std::string(BIN_DIR) + "/talvora-main.png";
    EXPECT_TRUE(XwdToPng(ReadFile(t.path() + "main.xwd"), png, width, height));
    EXPECT_GE(width, 489);
    EXPECT_GE(height, 443);
}
