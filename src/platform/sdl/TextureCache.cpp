#include "platform/sdl/TextureCache.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/soft/Shapes.h"

namespace velmora::sdl {

namespace {
constexpr size_t kCopyBudget = 4u << 20;
constexpr std::uint64_t kBigCopyHeld = 600;  // frames
// A picture nobody drew for this long gives its texture back (an earlier scene's, or one
// that only lives in the kept still front now); it is made again if it shows again.
constexpr std::uint64_t kTextureLifeMs = 8000;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, bool software, Uint32 targetFormat)
    : r_(renderer), format_(SDL_PIXELFORMAT_RGBA32) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) != 0) return;
    if (software) {
        format_ =
            (targetFormat == SDL_PIXELFORMAT_ABGR8888 || targetFormat == SDL_PIXELFORMAT_BGR888)
                ? SDL_PIXELFORMAT_ABGR8888
                : SDL_PIXELFORMAT_ARGB8888;
    } else {
        bool rgba = false;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) rgba = true;
        if (!rgba && info.num_texture_formats > 0) format_ = SDL_PIXELFORMAT_ARGB8888;
    }
}

TextureCache::~TextureCache() {
    for (auto& e : entries_) Release(e);
}

int TextureCache::Count() const {
    int n = 0;
    for (auto& e : entries_) n += (e.tex != nullptr) + int(e.copies.Count());
    return n;
}

SDL_Texture* TextureCache::Upload(const std::uint32_t* rgba, int w, int h, bool* opaque) {
    SDL_Texture* tex = SDL_CreateTexture(r_, format_, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    ++uploads_;
    bool solid = true;
    size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n && solid; ++i) solid = (rgba[i] >> 24) == 255;
    if (opaque) *opaque = solid;
    int rc;
    if (format_ == SDL_PIXELFORMAT_RGBA32) {
        rc = SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
    } else {
        convert_.resize(n);
        rc = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, format_, convert_.data(),
                               w * 4);
        if (rc == 0) rc = SDL_UpdateTexture(tex, nullptr, convert_.data(), w * 4);
        convert_.clear();
        convert_.shrink_to_fit();
    }
    if (rc != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

TextureCache::Entry* TextureCache::For(int picture, std::uint64_t nowMs) {
    const Picture* p = PictureBank::Get().At(picture);
    if (!p || p->w <= 0 || p->h <= 0 || p->px.size() < size_t(p->w) * size_t(p->h)) return nullptr;
    if (size_t(picture) >= entries_.size()) entries_.resize(size_t(picture) + 1);
    Entry& e = entries_[size_t(picture)];
    int rev = PictureBank::Get().Revision(picture);
    if (e.revision != rev) {
        Release(e);
        const std::uint64_t look = e.look;  // a new picture's items have new hashes anyway
        e = Entry{};
        e.look = look;
        e.revision = rev;
        e.w = p->w;
        e.h = p->h;
    }
    e.used = nowMs;
    return e.failed ? nullptr : &e;
}

void TextureCache::Release(Entry& e) {
    if (!e.copies.Empty()) e.look = ++generation_;
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.copies.Clear();
    e.tex = nullptr;
}

SDL_Texture* TextureCache::Original(Entry& e, int picture) {
    if (e.tex || e.failed) return e.tex;
    const Picture* p = PictureBank::Get().At(picture);
    e.tex = Upload(p->px.data(), p->w, p->h, &e.opaque);
    if (!e.tex) {
        e.failed = true;
        Log::Line("render: cannot make a texture of picture " + p->name + ": " + SDL_GetError());
    }
    return e.tex;
}

const soft::SteadyCopies::Copy* TextureCache::Steady(Entry& e, int picture, int w, int h, int turn,
                                                     std::uint64_t frame, soft::RowRange shown) {
    bool made = false, dropped = false;
    const soft::SteadyCopies::Copy* c = e.copies.Get(*PictureBank::Get().At(picture), w, h, turn,
                                                     frame, &made, false, &bands_, shown, &dropped);
    if (dropped) e.look = ++generation_;  // stretched again until it is made for the rows in view
    if (made) {
        ++uploads_;
        // A copy at the picture's own size only blends faster: it looks the same.
        if (turn != 0 || w != e.w || h != e.h) e.look = ++generation_;
    }
    return c;
}

void TextureCache::LearnPixels(Entry& e, const Picture& p) {
    if (e.opaqueKnown) return;
    const soft::PictureKind kind = soft::KindOf(p);
    e.opaque = kind.opaque;
    e.uniform = kind.uniform;
    e.opaqueKnown = true;
}

void TextureCache::Trim(std::uint64_t nowMs, std::uint64_t frame) {
    // Once every 60 drawn frames rather than every second: what is given back (and so how
    // pictures look afterwards) then follows from the frames drawn, not from how fast they were.
    if (frame % 60 != 0) return;
    for (auto& e : entries_) e.copies.DropStalled(frame);
    // Ready copies are memory on top of the bank: past a budget the least recently drawn go.
    // A copy as big as the budget (a background or a flash over a big window) drawn in the
    // last 600 frames is not counted: at 1920 x 1080 the two are 16 MB, which left every small
    // copy out of use for a second over the budget, to be made again a moment later, each time
    // redrawing the whole frame; and a flash shows again every few seconds while playing.
    const std::uint64_t bigSince = frame > kBigCopyHeld ? frame - kBigCopyHeld : 0;
    for (;;) {
        size_t bytes = 0;
        Entry* oldest = nullptr;
        for (auto& e : entries_) {
            bytes += e.copies.Bytes(bigSince);
            const soft::SteadyCopies::Copy* o = e.copies.Oldest(bigSince);
            if (o && (!oldest || o->used < oldest->copies.Oldest(bigSince)->used)) oldest = &e;
        }
        // A copy drawn in the last few frames stays whatever the budget: it would be made
        // again a few frames later (a 1920 x 1080 background alone is 8 MB), each time
        // changing that picture's look and so redrawing the whole frame.
        if (bytes <= kCopyBudget || !oldest || oldest->copies.Oldest(bigSince)->used + 60 > frame)
            break;
        oldest->copies.DropOldest(bigSince);
        oldest->look = ++generation_;
    }
    for (auto& e : entries_)
        if ((e.tex || !e.copies.Empty()) && nowMs - e.used > kTextureLifeMs) Release(e);
}

}  // namespace velmora::sdl
