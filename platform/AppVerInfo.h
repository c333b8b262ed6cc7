// Reads string values of an executable's version block. The build embeds the block as the
// ELF section ".appverinfo" (see VersionBlock.cmake); the reader finds it in the file on
// disk. Block format: UTF-8 lines "<query path><TAB><value>", values with backslash-n,
// backslash-t and a doubled backslash escaped; "\VarFileInfo\Translation" holds "llll cccc" pairs
// of hexadecimal words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The platform side of the reader: size of a file's block (0 and the errno value in
// error when there is none), reading it, and querying one path in it (parts compared
// without regard to case).
size_t GetFileVersionInfoSize(const std::string& fileName, int& error);
bool GetFileVersionInfo(const std::string& fileName, size_t size, std::vector<char>& block,
                        int& error);
bool VerQueryValue(const std::vector<char>& block, const std::string& path, std::string& value);

class TAppVerInfo {
  public:
    // Raises Exception with the system's text when the block cannot be read.
    explicit TAppVerInfo(const std::string& fileName);
    TAppVerInfo(const TAppVerInfo&) = delete;
    TAppVerInfo& operator=(const TAppVerInfo&) = delete;

    // Every translation as eight lower-case hexadecimal digits, joined by commas.
    std::string GetTranslations() const;
    // The value under "\StringFileInfo\<translation>\<key>"; "" when there is none.
    std::string GetValue(const std::string& translation, const std::string& key) const;

    std::string GetComments(const std::string& t) const { return GetValue(t, "Comments"); }
    std::string GetProductName(const std::string& t) const { return GetValue(t, "ProductName"); }
    std::string GetLegalCopyright(const std::string& t) const {
        return GetValue(t, "LegalCopyright");
    }
    std::string GetFileDescription(const std::string& t) const {
        return GetValue(t, "FileDescription");
    }
    std::string GetFileVersion(const std::string& t) const { return GetValue(t, "FileVersion"); }
    std::string GetAuthor(const std::string& t) const { return GetValue(t, "Author"); }
    std::string GetChanges(const std::string& t) const { return GetValue(t, "Changes"); }

  private:
    std::vector<char> block_;
    bool haveBlock_ = false;
};
