// Writes the product name the About window shows, for the version block this program carries,
// into the file named by its argument.
#include <fstream>

#include "FrmAbout.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    TfrmAbout about(nullptr);
    about.FormCreate(nullptr);
    std::ofstream out(argv[1], std::ios::binary);
    out << about.lblProductname.Caption;
    return out ? 0 : 1;
}
