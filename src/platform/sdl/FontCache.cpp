/*
 * Opens SDL_ttf faces on demand and retunes them in place, so at most four are ever open. A
 * returned pointer is shared and owned here: a later Get may change its size or outline, and it
 * dies with the cache.
 */
#include "platform/sdl/FontCache.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace velmora::sdl {

FontCache::FontCache(FontFiles files) : files_(std::move(files)) {}

FontCache::~FontCache() {
    for (auto& f : faces_) TTF_CloseFont(f.font);
}

TTF_Font* FontCache::Get(int px, bool bold, int outline) {
    px = std::clamp(px, 4, 400);
    outline = std::max(0, outline);
    const bool outlined = outline > 0;
    for (auto& f : faces_) {
        if (f.bold != bold || f.outlined != outlined) continue;
        // Each change empties the face's glyph cache; the next strings fill it at the size.
        if (f.px != px && TTF_SetFontSize(f.font, px) == 0) f.px = px;
        if (f.outline != outline) {
            TTF_SetFontOutline(f.font, outline);
            f.outline = outline;
        }
        // If the resize failed, px still holds the old size and the caller gets nothing instead of
        // text in the wrong size. The next Get tries again.
        return f.px == px ? f.font : nullptr;
    }
    const std::string& file = bold && !files_.bold.empty() ? files_.bold : files_.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), px);
    if (!font) {
        if (!warned_) Log::Line(std::string("text: cannot open ") + file + ": " + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    if (bold && files_.bold.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    faces_.push_back({bold, outlined, px, outline, font});
    return font;
}

int FontCache::LineSkip(int px, bool bold) {
    px = std::clamp(px, 4, 400);
    // Doubling leaves the lowest bit for the weight: 20 px gives 40 for regular and 41 for bold.
    const int key = px * 2 + int(bold);
    for (auto& [k, skip] : lineSkips_)
        if (k == key) return skip;
    TTF_Font* font = Get(px, bold, 0);
    // A failure is not remembered, so a later call tries again.
    if (!font) return 0;
    const int skip = TTF_FontLineSkip(font);
    lineSkips_.emplace_back(key, skip);
    return skip;
}

}  // namespace velmora::sdl
