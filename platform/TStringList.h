// A list of 8-bit text lines kept in one buffer with line offsets, so a large mission
// costs one allocation per grow and no line is copied when read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FileUtils.h"

class TStringList {
  public:
    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    // Raises EStringListError when index is outside 0 .. Count() - 1. The view stays valid
    // until the list is next changed.
    std::string_view Strings(int index) const;
    std::string_view operator[](int index) const { return Strings(index); }

    void Add(std::string_view line);
    void Insert(int index, std::string_view line);
    void Put(int index, std::string_view line);
    void Delete(int index);
    void Clear();
    // First line equal to text, -1 when none.
    int IndexOf(std::string_view text) const;

    // Lines joined with CR LF after every line.
    std::string Text() const;
    // Splits text into lines: a UTF-8 byte-order mark is dropped, a UTF-16 one selects
    // UTF-16 (converted to UTF-8); lines end at CR, LF or CR LF.
    void SetText(std::string_view text);

    // Raise Exception when the file cannot be read or written. Saving writes no mark and
    // replaces the file whole or not at all (WriteFileSafely).
    void LoadFromFile(const std::string& path);
    void SaveToFile(const FileAt& file) const;

    void Reserve(size_t bytes, size_t lines);

    // Increases whenever the list is emptied (SetText and LoadFromFile empty it first), so
    // whoever marks its lines can tell that the lines it marked are gone.
    unsigned Clears() const { return clears_; }

  private:
    struct Span {
        size_t offset;
        size_t length;
    };
    std::string buffer_;
    std::vector<Span> lines_;
    unsigned clears_ = 0;

    Span Append(std::string_view line);
    void Assign(std::string&& text);
    void CheckIndex(int index) const;
};
