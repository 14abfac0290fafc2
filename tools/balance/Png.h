#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora::balance {

// An RGB picture, rows top to bottom.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;  // w * h * 3

    Image(int width, int height, std::uint32_t fill);
    void Set(int x, int y, std::uint32_t colour);
    void Rect(int x0, int y0, int x1, int y1, std::uint32_t colour);  // inclusive, clipped
    void Line(int x0, int y0, int x1, int y1, std::uint32_t colour);
    // Capitals, digits, space and "%.-/:" in a 3 x 5 font scaled by `scale`; returns the width.
    int Text(int x, int y, const char* text, std::uint32_t colour, int scale = 2);
};

// PNG with stored (uncompressed) deflate blocks: a chart of a few hundred kilobytes needs no
// codec library.
bool WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace velmora::balance
