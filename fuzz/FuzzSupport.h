// What every fuzz target shares: a work folder of its own for the files an input is
// written to, and the split of one input into parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// This process's work folder, ending in '/': made new on first use, of mode 0700 (mkdtemp in
// TMPDIR, else /tmp), so that no other user can have made it first or put anything in it, and
// removed with everything in it when the process ends, never through a link.
const std::string& FuzzWorkFolder();
// Writes bytes to a new file name inside the work folder, never through a link, and returns
// the file's path.
std::string WriteWorkFile(const std::string& name, std::string_view bytes);
// The input as text.
inline std::string_view InputText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}
// Takes the first byte off text (0 when empty).
uint8_t TakeByte(std::string_view& text);
// Aborts with message when a property of the code under test does not hold.
void FuzzCheck(bool ok, const char* message);
