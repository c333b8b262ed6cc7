#include <iterator>

#include "AirbaseData.h"

// The fill blanks go, and so do trailing blanks or control characters of the name itself.
static std::string TrimmedName(const std::string& key) {
    size_t end = key.size();
    while (end > 0 && static_cast<unsigned char>(key[end - 1]) <= 32)
        --end;
    return key.substr(0, end);
}

std::pair<AirbaseCoordinateMap::const_iterator, bool> AirbaseCoordinateMap::insert(
    const value_type& entry) {
    return emplace(entry.first, entry.second);
}

std::pair<AirbaseCoordinateMap::const_iterator, bool> AirbaseCoordinateMap::emplace(
    const std::string& key, Coord pos) {
    auto [it, added] = map_.emplace(key, pos);
    if (added) {
        // Same index as in the map; the walk costs nothing next to the file read it follows.
        auto index = std::distance(map_.begin(), it);
        positions_.insert(positions_.begin() + index, pos);
        names_.insert(names_.begin() + index, TrimmedName(key));
    }
    return {it, added};
}

void AirbaseCoordinateMap::clear() {
    map_.clear();
    positions_.clear();
    names_.clear();
}
