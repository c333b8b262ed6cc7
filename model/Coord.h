// A position in mission map metres.
#pragma once

struct Coord {
    double x = 0;
    double y = 0;
};

inline bool operator==(const Coord& a, const Coord& b) {
    return a.x == b.x && a.y == b.y;
}
