#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Picture.h"

// The desktop icon (the package's files and the window's): the red heart jewel on a violet tile
// with a soft light behind it. The tile is painted at the icon's own size so its edges stay sharp
// at every size; only the jewel, painted once at board size, is resampled.
namespace velmora::art {

// Straight RGBA bytes (R, G, B, A), `size` x `size`, row 0 at the top.
std::vector<std::uint8_t> PaintIcon(const Picture& jewel, int size);
// The same from the game's own jewel art (the window's icon, and tools/makeicon's files).
std::vector<std::uint8_t> PaintAppIcon(int size);

}  // namespace velmora::art
