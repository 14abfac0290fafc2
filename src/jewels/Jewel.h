#pragma once
#include "board/BoardRules.h"  // Power, JewelKinds
#include "platform/core/Math.h"

namespace velmora {

// The record of one jewel. JewelPosition is the logical cell: it changes at once on swaps
// and falls while the picture may still be moving.
struct Jewel {
    int JewelType = 0;   // colour 0-5 (arcade) or 0-6 (classic); 8 magic; 99 the star
    Vec2 JewelPosition;  // (x, y), whole numbers
    int JewelPower = 0;  // 0 plain, else a Power value
};

}  // namespace velmora
