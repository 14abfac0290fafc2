#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace velmora::web {

// A string as rendered once: white glyphs (and their outline) in the picture bank's pixel
// layout (R, G, B, A bytes, straight alpha), tinted when drawn.
struct TextPicture {
    std::vector<std::uint32_t> fillPx, outlinePixels;
    int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
    std::uint64_t used = 0;  // frame
    bool failed = false;     // could not be made: kept so that it is not tried every frame
};

// The browser's text: DejaVu Sans rasterised with stb_truetype, laid out by the same rules
// as the desktop's SDL_ttf text (soft/TextFit): the face's pixel size is its em, lines are
// the face's line skip apart, a line's picture is as tall as the face (ascent to descent, or
// the glyphs if they reach further down), wrapped lines break at spaces (inside a word only
// when it is wider than the line), an outline is the glyphs grown by its width all round.
class StbText {
  public:
    StbText(const std::string& regularFile, const std::string& boldFile);
    ~StbText();
    StbText(const StbText&) = delete;
    StbText& operator=(const StbText&) = delete;

    bool HasFonts() const;  // the regular face could be read

    // The string rendered, made now if it is not kept; nullptr without fonts or on failure
    // (a failure is kept too).
    const TextPicture* Get(const std::string& text, int px, bool bold, int outlinePx, int wrapWidth,
                           TextAlign align, std::uint64_t frame);
    // A text item's string, and the whole pixel (`x`, `y`) its top-left lands on.
    const TextPicture* Layout(const DrawItem& d, float* x, float* y, std::uint64_t frame);
    void Trim(std::uint64_t frame);
    int Count() const { return int(texts_.size()); }
    size_t Bytes() const;  // the rendered strings' pixels

    // The face's line skip and a line's width at `px` (for tests against the desktop's).
    int LineSkip(int px, bool bold);
    int Width(const std::string& text, int px, bool bold);

    class Face;

  private:
    Face* FaceFor(bool bold);
    std::unique_ptr<Face> regular_, bold_;
    std::unordered_map<std::string, TextPicture> texts_;
};

}  // namespace velmora::web
