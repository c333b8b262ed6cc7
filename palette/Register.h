// The package's palette registration, for a form designer: page "ZAZO".
#pragma once

#include <string>
#include <vector>

struct PaletteEntry {
    std::string page;
    std::string className;
};

// What Register has put on the palette, in order.
const std::vector<PaletteEntry>& PaletteComponents();
// Registers the package's components (once).
void Register();
