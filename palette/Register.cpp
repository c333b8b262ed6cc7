/*
 * Holds the palette entries in a function-local static list, which Register fills once, using a
 * non-empty list as its done flag.
 */
#include "Register.h"

#include "PaletteImages.h"

namespace {
std::vector<PaletteEntry>& Entries() {
    static std::vector<PaletteEntry> entries;
    return entries;
}
}  // namespace

const std::vector<PaletteEntry>& PaletteComponents() {
    return Entries();
}

void Register() {
    if (!Entries().empty()) return;
    RegisterPaletteImages();
    for (const char* name : {"TSingleton", "TBrowseForBinder", "TLED", "TLEDLabel"})
        Entries().push_back({"ZAZO", name});
}
