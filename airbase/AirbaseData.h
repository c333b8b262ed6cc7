// The loaded airbase tables of the current theatre; they outlive every scan.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Coord.h"
#include "TStringList.h"

// Airbase key to position, in byte order of the keys. Beside the map it keeps the
// positions and the trimmed names as flat arrays in the same order, so the nearest-airbase
// search is one pass over an array. The map is reachable read-only; insert, emplace and
// clear are the only ways to change it and keep the arrays in step.
class AirbaseCoordinateMap {
  public:
    using map_type = std::map<std::string, Coord>;
    using key_type = map_type::key_type;
    using mapped_type = map_type::mapped_type;
    using value_type = map_type::value_type;
    using size_type = map_type::size_type;
    using const_iterator = map_type::const_iterator;
    using iterator = const_iterator;

    // A key already present keeps its first position; the result tells whether it was new.
    std::pair<const_iterator, bool> insert(const value_type& entry);
    std::pair<const_iterator, bool> emplace(const std::string& key, Coord pos);
    void clear();

    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    const_iterator find(const std::string& key) const { return map_.find(key); }
    const Coord& at(const std::string& key) const { return map_.at(key); }
    size_type count(const std::string& key) const { return map_.count(key); }
    bool contains(const std::string& key) const { return map_.contains(key); }
    size_type size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    // Entry i in key order: its position and its key without trailing blanks and controls.
    const std::vector<Coord>& Positions() const { return positions_; }
    const std::vector<std::string>& Names() const { return names_; }

  private:
    map_type map_;
    std::vector<Coord> positions_;
    std::vector<std::string> names_;
};

struct AirbaseData {
    // Raw file lines; more than two lines mark a file as loaded.
    TStringList airfieldFileLines;
    TStringList coordinatesFileLines;
    // Airdrome ID to airfield name.
    std::map<int, std::string> AirfieldTable;
    // Airbase key (name padded to 35) to position; custom locations start with "* ".
    AirbaseCoordinateMap AirbaseCoordinates;
};
