// One coalition: its countries in order of appearance and the mission's coalition key.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MizCountry.h"

class TMizCoalition {
  public:
    TMizCoalition() = default;
    explicit TMizCoalition(std::string label) : Label(std::move(label)) {}
    // Coalition records are lent, never copied.
    TMizCoalition(const TMizCoalition&) = delete;
    TMizCoalition& operator=(const TMizCoalition&) = delete;

    const std::string& GetKey() const { return Key; }
    void SetKey(std::string key) { Key = std::move(key); }
    const std::string& GetLabel() const { return Label; }

    void AddCountry(TMizCountry country) { Countries.push_back(std::move(country)); }
    int GetCountryCount() const { return static_cast<int>(Countries.size()); }
    // 1-based; out of range: a country named "invalid".
    TMizCountry CountryAt(int index) const;
    const TMizCountry& CountryRef(int index) const;
    // The country index is not guarded: outside 1..count raises EOutOfRange.
    TMizGroup GroupAt(int country, int group, int category) const;

  private:
    std::vector<TMizCountry> Countries;
    std::string Key;
    std::string Label;
};
