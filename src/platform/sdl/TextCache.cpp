/*
 * Turns strings into white glyph pictures kept by key: pixel arrays on the software path, textures
 * on the accelerated one. Layout fits an item's text to its box, has Get find or render the
 * result, then places it by the rendered size. Both measure through TtfMeasure, whose widths live
 * in the cache and so outlast the measure itself. Lookups stamp entries with the caller's frame
 * number and Trim drops them by that stamp, so frame numbers must not run backwards.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/soft/TextFit.h"

namespace velmora::sdl {

namespace {
// Text nobody drew for this many frames is dropped.
constexpr std::uint64_t kTextLife = 120;
constexpr size_t kMaxTexts = 768;

void DestroyTextures(RenderedText& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
}

// SDL_ttf's measure of a face, for the shared fitting. A text item is fitted every frame
// it is drawn; its widths are kept, so a frame sets the shared faces to no size but for
// strings not measured yet.
class TtfMeasure : public soft::TextMeasure {
  public:
    TtfMeasure(FontCache& fonts, int px, bool bold, TextWidths& widths, std::uint64_t frame)
        : fonts_(fonts), px_(px), bold_(bold), widths_(widths), frame_(frame) {}
    int LineSkip() override { return fonts_.LineSkip(px_, bold_); }
    // The key holds text, size and weight but no outline, since the face measured is asked for
    // with none. A failed measure is not stored, so the next call tries again.
    bool Width(const std::string& text, int* w) override {
        std::string key = text;
        key += '\x1f';
        key += std::to_string(px_) + (bold_ ? "b" : "r");
        if (auto it = widths_.find(key); it != widths_.end()) {
            it->second.used = frame_;
            *w = it->second.width;
            return true;
        }
        TTF_Font* font = fonts_.Get(px_, bold_, 0);
        if (!font || TTF_SizeUTF8(font, text.c_str(), w, nullptr) != 0) return false;
        widths_[std::move(key)] = {*w, frame_};
        return true;
    }

  private:
    FontCache& fonts_;
    int px_;
    bool bold_;
    TextWidths& widths_;
    std::uint64_t frame_;
};
}  // namespace

TextCache::~TextCache() {
    for (auto& [k, t] : texts_) DestroyTextures(t);
}

// The key joins what changes the pixels: size 24, bold, outline 2 and wrap 300 append 24b2w300 and
// the alignment's digit to the text. The returned pointer stays good while other strings are
// added, as unordered_map does not move its elements, but not past a Trim that drops the entry.
RenderedText* TextCache::Get(const std::string& text, int px, bool bold, int outlinePx,
                             int wrapWidth, TextAlign align, std::uint64_t frame) {
    if (!fonts_) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outlinePx) + "w" +
           std::to_string(wrapWidth) + char('0' + int(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Failures are stamped too, so a string asked for every frame is not tried again until it
        // has gone unused long enough for Trim.
        it->second.used = frame;
        return it->second.failed ? nullptr : &it->second;
    }
    TTF_Font* font = fonts_->Get(px, bold, 0);
    if (!font) return nullptr;
    // Moves the key away, so each caller must return at once.
    auto failed = [&]() -> RenderedText* {
        RenderedText none;
        none.failed = true;
        none.used = frame;
        texts_.emplace(std::move(key), std::move(none));
        return nullptr;
    };
    TtfMeasure measure(*fonts_, px, bold, widths_, frame);
    const std::string shown = soft::Bounded(measure, text, wrapWidth);
    if (shown.empty()) return failed();
    SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* f) -> SDL_Surface* {
        if (wrapWidth > 0) {
            // The alignment is state of the shared face, so it is set before every wrapped render.
            TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
            return TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), white, Uint32(wrapWidth));
        }
        return TTF_RenderUTF8_Blended(f, shown.c_str(), white);
    };
    // The glyphs in the bank's pixel layout, for the software path's own blending.
    auto pixels = [](SDL_Surface* surf, std::vector<std::uint32_t>& out) {
        out.resize(size_t(surf->w) * size_t(surf->h));
        SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.data(), surf->w * 4);
    };
    SDL_Surface* fill = render(font);
    if (!fill) return failed();
    if (fill->w > kMaxSide || fill->h > kMaxSide) {
        SDL_FreeSurface(fill);
        return failed();
    }
    RenderedText t;
    t.w = fill->w;
    t.h = fill->h;
    if (software_) {
        pixels(fill, t.fillPx);
    } else {
        t.fill = SDL_CreateTextureFromSurface(r_, fill);
        if (t.fill) SDL_SetTextureBlendMode(t.fill, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(fill);
    if (!software_ && !t.fill) return failed();
    if (outlinePx > 0) {
        // Without an outline face or surface the string is still kept, with its fill alone and
        // outlinePx left at 0.
        if (TTF_Font* of = fonts_->Get(px, bold, outlinePx)) {
            if (SDL_Surface* os = render(of)) {
                t.ow = os->w;
                t.oh = os->h;
                if (software_) {
                    pixels(os, t.outlinePixels);
                } else {
                    t.outline = SDL_CreateTextureFromSurface(r_, os);
                    if (t.outline) SDL_SetTextureBlendMode(t.outline, SDL_BLENDMODE_BLEND);
                }
                SDL_FreeSurface(os);
                t.outlinePx = outlinePx;
            }
        }
    }
    t.used = frame;
    return &texts_.emplace(std::move(key), std::move(t)).first->second;
}

RenderedText* TextCache::Layout(const DrawItem& d, float* x, float* y, std::uint64_t frame) {
    if (!fonts_ || d.text.empty() || d.fontPx <= 0) return nullptr;
    const int px = soft::TextPx(d);
    const int outlinePx = soft::OutlinePx(d, px);
    TtfMeasure measure(*fonts_, px, d.bold, widths_, frame);
    std::string storage;
    int wrapWidth = 0;
    const std::string& text = soft::FitText(d, px, measure, storage, &wrapWidth);
    RenderedText* t = Get(text, px, d.bold, outlinePx, wrapWidth, d.align, frame);
    if (!t) return nullptr;
    soft::PlaceText(d, px, t->w, t->h, x, y);
    return t;
}

// While both maps hold fewer than 64 entries the sweep runs only on frames divisible by 60;
// otherwise it runs at each call.
void TextCache::Trim(std::uint64_t frame) {
    if (texts_.size() < 64 && widths_.size() < 64 && frame % 60 != 0) return;
    for (auto it = widths_.begin(); it != widths_.end();) {
        bool old = frame - it->second.used > kTextLife ||
                   (widths_.size() > kMaxTexts && it->second.used != frame);
        it = old ? widths_.erase(it) : std::next(it);
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A string last used in frame 100 is too old from frame 221. Over the limit, entries not
        // used this frame go in map order, not oldest first, until 768 are left, as the size is
        // read anew at each step.
        bool old = frame - it->second.used > kTextLife ||
                   (texts_.size() > kMaxTexts && it->second.used != frame);
        if (old) {
            DestroyTextures(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace velmora::sdl
