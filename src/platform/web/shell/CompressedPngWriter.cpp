// The page's icons go over the network to every player, so they are written compressed
// (stb_image_write's own deflate) instead of the desktop tools' stored blocks: the same
// pixels at a fraction of the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) return false;
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}
