// The version-block reader: an executable file of any bytes, its ELF section table and
// the block's lines. A file without a readable block raises our Exception; nothing else.
#include <string>
#include <vector>

#include "AppVerInfo.h"
#include "FuzzSupport.h"
#include "SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = InputText(data, size);
    const std::string path = WriteWorkFile("program", text);
    try {
        TAppVerInfo info(path);
        std::string translations = info.GetTranslations();
        translations += ",040904e4";
        size_t start = 0;
        for (int n = 0; n < 8 && start < translations.size(); ++n) {
            size_t comma = translations.find(',', start);
            if (comma == std::string::npos) comma = translations.size();
            const std::string t = translations.substr(start, comma - start);
            (void)info.GetProductName(t);
            (void)info.GetFileVersion(t);
            (void)info.GetChanges(t);
            start = comma + 1;
        }
    } catch (const Exception&) {
    }
    // The input as a block itself.
    std::vector<char> block(text.begin(), text.end());
    std::string value;
    (void)VerQueryValue(block, "\\VarFileInfo\\Translation", value);
    (void)VerQueryValue(block, "\\StringFileInfo\\040904E4\\Comments", value);
    return 0;
}
