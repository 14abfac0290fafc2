#pragma once
#include <cstddef>
#include <string>

#include "platform/render/DrawList.h"

// How a text item becomes a picture of its string, whichever rasteriser renders the glyphs
// (SDL_ttf on the desktop, stb_truetype in the browser): the size, the outline, how much of
// the string is laid out, whether it wraps, and where the picture lands in the item's box.
namespace velmora::soft {

// No text picture is ever wider or taller than this: far beyond any screen, and small enough
// that making one costs a few milliseconds, whatever the string.
inline constexpr int kMaxTextSide = 4096;
// Bytes of one string handed to the rasteriser at most.
inline constexpr std::size_t kMaxTextBytes = 8192;

// What the fitting asks of a face at one size.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int LineSkip() = 0;
    // The width of `text` on one line; false when it cannot be measured.
    virtual bool Width(const std::string& text, int* w) = 0;
};

// The first `chars` characters of a UTF-8 string (a continuation byte never starts one).
std::string FirstChars(const std::string& text, std::size_t chars);
std::size_t CountChars(const std::string& text);

// `text` cut until it would make a picture no bigger than kMaxTextSide: one line no wider, or
// wrapped at `wrapWidth`, no taller. Measured on one line, which costs a fraction of drawing.
// Empty when it cannot be measured.
std::string Bounded(TextMeasure& m, std::string text, int wrapWidth);

// The face size and outline width a text item is drawn with.
int TextPx(const DrawItem& d);
int OutlinePx(const DrawItem& d, int px);

// The part of the item's string that its box can show (a reference to `d.text`, or to
// `storage` holding a cut copy), and the width it wraps at (0: one line).
const std::string& FitText(const DrawItem& d, int px, TextMeasure& m, std::string& storage,
                           int* wrapWidth);

// The whole pixel the top-left of the item's w x h picture lands on. A text taller than its
// box starts at the box's top (the painter clips it to the box).
void PlaceText(const DrawItem& d, int px, int w, int h, float* x, float* y);

// A text bigger than its box by more than a line is held inside the box, else it would run
// over the panel around it: the clip it gets then; false when it gets the plain clip.
bool HeldClip(const DrawItem& d, int w, int h, PixelRect* box);

}  // namespace velmora::soft
