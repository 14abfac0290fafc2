#pragma once

#include <span>
#include <string_view>

#include "Board.h"

namespace levelgen {

// A board outline drawn as text, top row first: '#' a cell, '.' a hole.
struct Shape {
    std::string_view name;
    std::string_view rows[kHeight];
    int tier;        // 0 mild (few holes), 1 clear pattern, 2 strong pattern, 3 narrow
    bool symmetric;  // mirror-symmetric left to right; the others may be used mirrored
    int budget;      // per cent of the level's work this outline gets: below 100 where
                     // its narrow parts make lines scarce (measured with --estimate)
};

std::span<const Shape> ShapeLibrary();

// The outline as a board of 1s and 0s; `mirrored` flips it left to right.
Board ShapeBoard(const Shape& shape, bool mirrored);

}  // namespace levelgen
