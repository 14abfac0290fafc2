#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/FontCache.h"
#include "platform/soft/TextFit.h"

namespace velmora::sdl {

// A string as rendered once: white glyphs (and their outline) that are tinted when drawn.
struct RenderedText {
    SDL_Texture* fill = nullptr;  // accelerated path
    SDL_Texture* outline = nullptr;
    std::vector<std::uint32_t> fillPx, outlinePixels;  // software path, bank pixel layout
    int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
    std::uint64_t used = 0;  // frame
    bool failed = false;     // could not be made: kept so that it is not tried every frame
};

// Measured widths of strings by text, size and weight, and the frame that last asked.
struct TextWidth {
    int width = 0;
    std::uint64_t used = 0;
};
using TextWidths = std::unordered_map<std::string, TextWidth>;

// Rendered strings by text, size, weight, outline and wrap width, and where a text item's
// string lands in its box. Strings nobody drew for a while are dropped.
class TextCache {
  public:
    // No text picture is ever wider or taller than this: far beyond any screen, and small
    // enough that making one costs a few milliseconds, whatever the string.
    static constexpr int kMaxSide = soft::kMaxTextSide;
    // Bytes of one string handed to the font at most.
    static constexpr std::size_t kMaxBytes = soft::kMaxTextBytes;

    // `renderer` makes the accelerated path's textures; with `software` only pixels are kept.
    TextCache(SDL_Renderer* renderer, bool software) : r_(renderer), software_(software) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void SetFonts(std::unique_ptr<FontCache> fonts) { fonts_ = std::move(fonts); }
    bool HasFonts() const { return fonts_ != nullptr; }

    // The string rendered, made now if it is not kept; nullptr without fonts or on failure
    // (a failure is kept too). A string that would make a picture over kMaxSide is cut first.
    RenderedText* Get(const std::string& text, int px, bool bold, int outlinePx, int wrapWidth,
                      TextAlign align, std::uint64_t frame);
    // A text item's string, and the whole pixel (`x`, `y`) its top-left lands on. Only as
    // much of the string as its box can show is laid out; a text taller than its box starts
    // at the box's top (the painter clips it to the box).
    RenderedText* Layout(const DrawItem& d, float* x, float* y, std::uint64_t frame);
    void Trim(std::uint64_t frame);
    int Count() const { return int(texts_.size()); }

  private:
    SDL_Renderer* r_;
    bool software_;
    std::unique_ptr<FontCache> fonts_;
    std::unordered_map<std::string, RenderedText> texts_;
    TextWidths widths_;
};

}  // namespace velmora::sdl
