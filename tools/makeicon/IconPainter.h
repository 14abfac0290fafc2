#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Picture.h"

// The desktop icon: the red heart jewel on a violet tile with a soft light behind it.
// The tile is painted at the icon's own size so its edges stay sharp at every size;
// only the jewel, painted once at board size, is resampled.
namespace makeicon {

// Straight RGBA bytes (R, G, B, A), `size` x `size`, row 0 at the top.
std::vector<std::uint8_t> PaintIcon(const velmora::Picture& jewel, int size);

}  // namespace makeicon
