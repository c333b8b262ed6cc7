// The floor for a pass over a mission text: reads it line by line and writes every line out
// unchanged (a last line without a line end stays without one):
//   line_copy IN OUT
// The last line printed is "lines=N seconds=S peak_kb=K".
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "PeakMemory.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: line_copy IN OUT\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(argv[1], std::ios::binary);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        std::fprintf(stderr, "line_copy: cannot open %s\n", !in ? argv[1] : argv[2]);
        return 1;
    }
    long lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lines;
        out << line;
        if (!in.eof()) out << '\n';
    }
    out.close();
    if (in.bad() || !out) {
        std::fprintf(stderr, "line_copy: copy failed\n");
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("lines=%ld seconds=%.4f peak_kb=%ld\n", lines, seconds, PeakResidentKb());
    return 0;
}
