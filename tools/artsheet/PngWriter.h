#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA pixels (bytes R, G, B, A) as a PNG. The image data goes into
// uncompressed ("stored") deflate blocks: bigger files, but no codec to depend on.
bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);
