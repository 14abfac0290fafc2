#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/FontFinder.h"

namespace velmora::sdl {

// Opened faces of DejaVu Sans by pixel size, weight and outline width. Opening a face costs
// a little, and popups that scale in ask for many sizes, so only recent ones are kept.
class FontCache {
  public:
    explicit FontCache(FontFiles files);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    TTF_Font* Get(int px, bool bold, int outline);  // nullptr when the face cannot be opened

  private:
    struct Face {
        int px;
        bool bold;
        int outline;
        TTF_Font* font;
        std::uint64_t used;
    };
    FontFiles files_;
    std::vector<Face> faces_;
    std::uint64_t clock_ = 0;
    bool warned_ = false;
};

}  // namespace velmora::sdl
