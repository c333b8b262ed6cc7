#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string MakeWorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string folder = base + "/fuzz-work-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(FuzzWorkFolder(), ec);
    });
    return folder;
}

}  // namespace

const std::string& FuzzWorkFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static objects
    // are gone.
    static const std::string* folder = new std::string(MakeWorkFolder());
    return *folder;
}

std::string WriteWorkFile(const std::string& name, std::string_view bytes) {
    std::string path = FuzzWorkFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FuzzCheck(static_cast<bool>(out), "cannot write the fuzz input file");
    return path;
}

uint8_t TakeByte(std::string_view& text) {
    if (text.empty()) return 0;
    uint8_t b = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    return b;
}

void FuzzCheck(bool ok, const char* message) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", message);
    std::abort();
}
