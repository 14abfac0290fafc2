#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

namespace velmora::sdl {

namespace {
// Text nobody drew for this many frames is dropped.
constexpr std::uint64_t kTextLife = 120;
constexpr size_t kMaxTexts = 768;

void DestroyTextures(RenderedText& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
}

// The first `chars` characters of a UTF-8 string (a continuation byte never starts one).
std::string FirstChars(const std::string& text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == chars) break;
    }
    return text.substr(0, i);
}

std::size_t CountChars(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// `text` cut until it would make a picture no bigger than the bound: one line no wider, or
// wrapped at `wrapWidth`, no taller. Measured on one line, which costs a fraction of drawing.
std::string Bounded(TTF_Font* font, std::string text, int wrapWidth) {
    if (text.size() > TextCache::kMaxBytes) text = FirstChars(text, TextCache::kMaxBytes);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    for (int round = 0; round < 8 && !text.empty(); ++round) {
        int w = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) return {};
        double over = 0;  // how many times too big the picture would be
        if (wrapWidth <= 0) {
            over = double(w) / TextCache::kMaxSide;
        } else {
            // Every break adds a line; words longer than the width are broken too, so the
            // lines of the whole width are an estimate from below. Two more for slack.
            const double lines =
                std::count(text.begin(), text.end(), '\n') + double(w) / double(wrapWidth) + 2;
            over = lines * lineSkip / TextCache::kMaxSide;
        }
        if (over <= 1) return text;
        text = FirstChars(text, std::size_t(double(CountChars(text)) / over * 0.9));
    }
    return text;
}
}  // namespace

TextCache::~TextCache() {
    for (auto& [k, t] : texts_) DestroyTextures(t);
}

RenderedText* TextCache::Get(const std::string& text, int px, bool bold, int outlinePx,
                             int wrapWidth, TextAlign align, std::uint64_t frame) {
    if (!fonts_) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outlinePx) + "w" +
           std::to_string(wrapWidth) + char('0' + int(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame;
        return it->second.failed ? nullptr : &it->second;
    }
    TTF_Font* font = fonts_->Get(px, bold, 0);
    if (!font) return nullptr;
    auto failed = [&]() -> RenderedText* {
        RenderedText none;
        none.failed = true;
        none.used = frame;
        texts_.emplace(std::move(key), std::move(none));
        return nullptr;
    };
    const std::string shown = Bounded(font, text, wrapWidth);
    if (shown.empty()) return failed();
    SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* f) -> SDL_Surface* {
        if (wrapWidth > 0) {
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
    int px = std::max(4, int(std::lround(d.fontPx)));
    int outlinePx = d.outline.a > 0 ? std::max(1, int(std::lround(px * 0.08f))) : 0;
    TTF_Font* font = fonts_->Get(px, d.bold, 0);
    if (!font) return nullptr;
    // Only what the box can show is laid out: as many lines as fit its height, each at most
    // as many characters as the narrowest glyphs (about a fifth of the size) fill its width,
    // and a little more so that the last line still runs to the edge.
    const std::string* text = &d.text;
    std::string fitted;
    if (d.w > 0 && d.h > 0) {
        const int lines = std::max(1, int(d.h / float(std::max(1, TTF_FontLineSkip(font)))));
        const std::size_t perLine = std::size_t(d.w / (px * 0.2f)) + 2;
        const std::size_t most = std::size_t(lines + 1) * perLine;
        if (d.text.size() > most && CountChars(d.text) > most) {
            fitted = FirstChars(d.text, most);
            text = &fitted;
        }
    }
    int wrapWidth = 0;
    bool multi = text->find('\n') != std::string::npos;
    if ((multi || d.h >= px * 2.2f) && d.w > 0) {
        // A box with room for several lines wraps; a one-line box never does.
        int tw = 0;
        if (text->size() > kMaxBytes)
            tw = kMaxSide;  // far too wide, whatever the glyphs
        else
            TTF_SizeUTF8(font, text->c_str(), &tw, nullptr);
        if (multi || tw > d.w) wrapWidth = std::max(1, int(std::lround(d.w)));
    }
    RenderedText* t = Get(*text, px, d.bold, outlinePx, wrapWidth, d.align, frame);
    if (!t) return nullptr;
    float left = d.cx - d.w * 0.5f;
    float tx = d.align == TextAlign::Left    ? left
               : d.align == TextAlign::Right ? d.cx + d.w * 0.5f - float(t->w)
                                             : d.cx - float(t->w) * 0.5f;
    *x = std::round(tx);
    const bool taller = d.h > 0 && float(t->h) > d.h + float(px);
    *y = std::round(taller ? d.cy - d.h * 0.5f : d.cy - float(t->h) * 0.5f);
    return t;
}

void TextCache::Trim(std::uint64_t frame) {
    if (texts_.size() < 64 && frame % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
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
