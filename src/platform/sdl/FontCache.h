#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/FontFinder.h"

namespace velmora::sdl {

// DejaVu Sans, one opened face per weight and per plain or outlined, each set to the size
// and outline width it is asked for. A face of its own for every size would hold its own
// copy of the font's tables, shaping data and glyph cache: some 170 KB each, and a screen
// uses ten sizes or more. The game renders a string once and keeps the picture, so setting a
// size costs only on strings not rendered yet.
class FontCache {
  public:
    explicit FontCache(FontFiles files);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // The face set to that size, weight and outline; nullptr when it cannot be opened. It
    // stays so until the next Get of the same weight and kind (plain or outlined).
    TTF_Font* Get(int px, bool bold, int outline);
    // The face's line spacing at that size, without setting the face to it; 0 without one.
    int LineSkip(int px, bool bold);
    int OpenFaces() const { return int(faces_.size()); }

  private:
    struct Face {
        bool bold;
        bool outlined;
        int px;
        int outline;
        TTF_Font* font;
    };
    FontFiles files_;
    std::vector<Face> faces_;
    std::vector<std::pair<int, int>> lineSkips_;  // (px * 2 + bold, line skip)
    bool warned_ = false;
};

}  // namespace velmora::sdl
