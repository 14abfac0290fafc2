#pragma once
#include "platform/core/Math.h"

namespace velmora {

// The record of one jewel. JewelPosition is the logical cell: it changes at once on swaps
// and falls while the picture may still be moving.
struct Jewel {
    int JewelType = 0;   // colour 0-5 (arcade) or 0-6 (classic); 8 magic; 99 the star
    Vec2 JewelPosition;  // (x, y), whole numbers
    int JewelPower = 0;  // 0 plain, else a Power value
};

// What a special jewel does when it is removed.
struct Power {
    static constexpr int BOOM = 1;
    static constexpr int ROW_LIGHTING = 2;
    static constexpr int COLLUMN_LIGHTING = 3;
    static constexpr int TIME = 4;
    static constexpr int MAGIC = 8;
};

// Jewel types with a meaning of their own.
struct JewelKinds {
    static constexpr int MAGIC = 8;
    static constexpr int STAR = 99;
};

}  // namespace velmora
