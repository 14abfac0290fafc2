#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// A 5 x 7 pixel font for the sheet's captions (letters, digits, '_', '-', '.').
// Draws into an RGBA byte image of width w; returns the width of the text in pixels.
int DrawLabel(std::vector<std::uint8_t>& rgba, int w, int h, int x, int y, std::string_view text,
              std::uint32_t rgb);
