#include "platform/sdl/FontCache.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace velmora::sdl {

namespace {
constexpr size_t kMaxFaces = 12;
}

FontCache::FontCache(FontFiles files) : files_(std::move(files)) {}

FontCache::~FontCache() {
    for (auto& f : faces_) TTF_CloseFont(f.font);
}

TTF_Font* FontCache::Get(int px, bool bold, int outline) {
    px = std::clamp(px, 4, 400);
    ++clock_;
    for (auto& f : faces_) {
        if (f.px == px && f.bold == bold && f.outline == outline) {
            f.used = clock_;
            return f.font;
        }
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
    if (faces_.size() >= kMaxFaces) {
        auto oldest =
            std::min_element(faces_.begin(), faces_.end(),
                             [](const Face& a, const Face& b) { return a.used < b.used; });
        TTF_CloseFont(oldest->font);
        faces_.erase(oldest);
    }
    faces_.push_back({px, bold, outline, font, clock_});
    return font;
}

}  // namespace velmora::sdl
