// The line-list loader: byte-order marks, UTF-16, and CR, LF and CR LF line ends. Loading
// from a file and from memory agree, and lines saved and loaded again come back the same.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SysUtils.h"
#include "TStringList.h"

namespace {

std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list[i]);
    return out;
}

// A first line that begins like a byte-order mark is read as one when loaded again.
bool StartsLikeMark(const std::vector<std::string>& lines) {
    if (lines.empty()) return false;
    std::string_view first = lines.front();
    return first.starts_with("\xEF\xBB\xBF") || first.starts_with("\xFF\xFE") ||
           first.starts_with("\xFE\xFF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = InputText(data, size);
    TStringList fromMemory;
    fromMemory.SetText(text);
    const std::vector<std::string> lines = LinesOf(fromMemory);
    for (const std::string& line : lines)
        FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");

    TStringList fromFile;
    fromFile.LoadFromFile(WriteWorkFile("lines.txt", text));
    FuzzCheck(LinesOf(fromFile) == lines, "file and memory loads differ");

    if (!StartsLikeMark(lines)) {
        TStringList again;
        again.SetText(fromMemory.Text());
        FuzzCheck(LinesOf(again) == lines, "lines joined and split again differ");
        const std::string saved = FuzzWorkFolder() + "saved.txt";
        fromMemory.SaveToFile(saved);
        TStringList reloaded;
        reloaded.LoadFromFile(saved);
        FuzzCheck(LinesOf(reloaded) == lines, "lines saved and loaded again differ");
    }

    try {
        (void)fromMemory[fromMemory.Count()];
        FuzzCheck(false, "a line past the end was read");
    } catch (const EStringListError&) {
    }
    if (!lines.empty()) {
        FuzzCheck(fromMemory.IndexOf(lines.back()) >= 0, "IndexOf misses a line");
        fromMemory.Put(0, lines.back());
        fromMemory.Insert(fromMemory.Count(), lines.front());
        fromMemory.Delete(0);
        FuzzCheck(fromMemory.Count() == static_cast<int>(lines.size()), "edits lost a line");
    }
    return 0;
}
