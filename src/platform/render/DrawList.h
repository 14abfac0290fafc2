#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Ui.h"

namespace velmora {

struct PixelRect {
    float x, y, w, h;  // window pixels, origin top-left
};

// Everything one frame shows, in window pixels, in drawing order. Backends only draw it.
struct DrawItem {
    enum class Kind : unsigned char { Picture, Text, Rect } kind = Kind::Picture;
    int picture = -1;
    float cx = 0, cy = 0;  // centre
    float w = 0, h = 0;    // size before rotation
    float rotation = 0;    // degrees, counter-clockwise on screen
    Color color{};
    bool flipX = false, flipY = false;
    bool masked = false;   // clip to the mask rectangles
    bool clipped = false;  // UI inside a scroll container: clip to `clip`
    PixelRect clip{0, 0, 0, 0};
    float fill = 1.0f;  // horizontal fill from the left
    // text
    std::string text;
    float fontPx = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color outline{0, 0, 0, 0};
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
    std::vector<PixelRect> masks;  // union of the active sprite masks
    void Clear() {
        items.clear();
        masks.clear();
    }
};

// Collects the world sprites (through the main camera) and then the canvases.
void BuildDrawList(DrawList& out);

}  // namespace velmora
