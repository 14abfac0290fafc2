#include "platform/sdl/Painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/sdl/SoftBlit.h"

namespace velmora::sdl {

namespace {

Uint8 Byte(float v) {
    return Uint8(Clamp01(v) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

SDL_Rect Round(const PixelRect& p) {
    int x0 = int(std::lround(p.x)), y0 = int(std::lround(p.y));
    int x1 = int(std::lround(p.x + p.w)), y1 = int(std::lround(p.y + p.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::uint32_t Div255(std::uint32_t v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Frames in a row a size must repeat before the software path keeps a resampled copy, and
// how many copies and would-be copies one picture keeps.
constexpr int kSteadyFrames = 4;
constexpr size_t kMaxVariants = 4;
constexpr size_t kMaxCandidates = 4;
constexpr int kMaxChurn = 6;
constexpr size_t kCopyBudget = 4u << 20;
// Text nobody drew for this many frames is dropped.
constexpr std::uint64_t kTextLife = 120;
constexpr size_t kMaxTexts = 768;
// The front of the list is kept as one picture once this many items in a row held still.
constexpr size_t kMinCachedItems = 2;
constexpr size_t kGrowStep = 16;
// Changed regions are merged down to this many rectangles before they are redrawn.
constexpr size_t kMaxDirtyRects = 12;
// A picture nobody drew for this long gives its texture back (an earlier scene's, or one
// that only lives in the kept still front now); it is made again if it shows again.
constexpr std::uint64_t kTextureLifeMs = 8000;
constexpr size_t kMaxFaces = 12;
constexpr int kRoundR = 32;  // radius of the rounded-rectangle stamp, in texels

// Area-weighted resampling in premultiplied alpha: every source texel contributes by how
// much of it falls under the target pixel, so a jewel shrunk to a board cell keeps its
// anti-aliased edge instead of picking every other texel.
void Resample(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh) {
    struct Tap {
        int i;
        float w;
    };
    auto taps = [](int s, int d) {
        std::vector<std::vector<Tap>> out;
        out.resize(static_cast<size_t>(d));
        float step = float(s) / float(d);
        for (int o = 0; o < d; ++o) {
            float a = o * step, b = a + step;
            if (step < 1) {  // enlarging: a tent between the two nearest texels
                float c = (o + 0.5f) * step - 0.5f;
                int i0 = int(std::floor(c));
                float f = c - float(i0);
                out[size_t(o)].push_back({std::clamp(i0, 0, s - 1), 1 - f});
                out[size_t(o)].push_back({std::clamp(i0 + 1, 0, s - 1), f});
                continue;
            }
            for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < s; ++i) {
                float w = std::min(b, float(i + 1)) - std::max(a, float(i));
                if (w > 1e-5f) out[size_t(o)].push_back({i, w / step});
            }
        }
        return out;
    };
    auto tx = taps(sw, dw), ty = taps(sh, dh);
    std::vector<float> row(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* s = src + size_t(y) * size_t(sw);
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[size_t(x)]) {
                std::uint32_t p = s[t.i];
                float a = float(p >> 24) * t.w;
                acc[0] += float(p & 255) * a;
                acc[1] += float((p >> 8) & 255) * a;
                acc[2] += float((p >> 16) & 255) * a;
                acc[3] += a;
            }
            float* o = &row[(size_t(y) * size_t(dw) + size_t(x)) * 4];
            std::memcpy(o, acc, sizeof acc);
        }
    }
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[size_t(y)]) {
                const float* i = &row[(size_t(t.i) * size_t(dw) + size_t(x)) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += i[k] * t.w;
            }
            std::uint32_t out = 0;
            if (acc[3] > 0.5f) {
                auto ch = [&](float v) {
                    return std::uint32_t(std::clamp(std::lround(v / acc[3]), 0l, 255l));
                };
                std::uint32_t a = std::uint32_t(std::clamp(std::lround(acc[3]), 0l, 255l));
                out = ch(acc[0]) | (ch(acc[1]) << 8) | (ch(acc[2]) << 16) | (a << 24);
            }
            dst[size_t(y) * size_t(dw) + size_t(x)] = out;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------------------------

Painter::Painter(SDL_Renderer* renderer, bool software, Uint32 targetFormat,
                 std::function<SDL_Surface*()> target)
    : r_(renderer),
      software_(software),
      targetFormat_(targetFormat),
      directTarget_(std::move(target)) {
    // Pictures are R,G,B,A bytes. The software blitters are fastest when a texture's channel
    // order matches the target's, so convert once at upload time instead of at every blit.
    format_ = SDL_PIXELFORMAT_RGBA32;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        if (software_) {
            format_ =
                (targetFormat == SDL_PIXELFORMAT_ABGR8888 || targetFormat == SDL_PIXELFORMAT_BGR888)
                    ? SDL_PIXELFORMAT_ABGR8888
                    : SDL_PIXELFORMAT_ARGB8888;
            cacheable_ = directTarget_ != nullptr;
            retained_ = directTarget_ != nullptr;  // a surface keeps what was drawn on it
        } else {
            bool rgba = false;
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) rgba = true;
            if (!rgba && info.num_texture_formats > 0) format_ = SDL_PIXELFORMAT_ARGB8888;
        }
    }
}

Painter::~Painter() {
    for (auto& t : textures_) Release(t);
    for (auto& [k, t] : texts_) {
        if (t.fill) SDL_DestroyTexture(t.fill);
        if (t.outline) SDL_DestroyTexture(t.outline);
    }
    if (rounded_) SDL_DestroyTexture(rounded_);
}

int Painter::TextureCount() const {
    int n = 0;
    for (auto& t : textures_) n += (t.tex != nullptr) + int(t.variants.size());
    return n;
}

SDL_Texture* Painter::Upload(const std::uint32_t* rgba, int w, int h, bool* opaque) {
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

Painter::Texture* Painter::TextureFor(int picture) {
    const Picture* p = PictureBank::Get().At(picture);
    if (!p || p->w <= 0 || p->h <= 0 || p->px.size() < size_t(p->w) * size_t(p->h)) return nullptr;
    if (size_t(picture) >= textures_.size()) textures_.resize(size_t(picture) + 1);
    Texture& t = textures_[size_t(picture)];
    int rev = PictureBank::Get().Revision(picture);
    if (t.revision != rev) {
        Release(t);
        t = Texture{};
        t.revision = rev;
        t.w = p->w;
        t.h = p->h;
    }
    t.used = nowMs_;
    return t.failed ? nullptr : &t;
}

void Painter::Release(Texture& t) {
    if (t.tex) SDL_DestroyTexture(t.tex);
    t.variants.clear();
    t.candidates.clear();
    t.tex = nullptr;
}

SDL_Texture* Painter::Original(Texture& t, int picture) {
    if (t.tex || t.failed) return t.tex;
    const Picture* p = PictureBank::Get().At(picture);
    t.tex = Upload(p->px.data(), p->w, p->h, &t.opaque);
    if (!t.tex) {
        t.failed = true;
        Log::Line("render: cannot make a texture of picture " + p->name + ": " + SDL_GetError());
    }
    return t.tex;
}

const Painter::Texture::Variant* Painter::Steady(Texture& t, int picture, int w, int h, int turn) {
    Texture::Shape shape{w, h, turn};
    for (auto& v : t.variants)
        if (v.shape == shape) {
            v.used = frame_;
            return &v;
        }
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    // A picture that keeps changing size slowly (a glow that pulses) would be resampled
    // over and over; after a few copies thrown away it is only ever stretched.
    if (t.churn > kMaxChurn) return nullptr;
    // Only a shape that holds for a few frames is worth a resampled copy; a popup that
    // scales in is stretched meanwhile.
    Texture::Candidate* c = nullptr;
    for (auto& k : t.candidates)
        if (k.shape == shape) c = &k;
    if (!c) {
        if (t.candidates.size() >= kMaxCandidates) {
            auto oldest = std::min_element(t.candidates.begin(), t.candidates.end(),
                                           [](auto& a, auto& b) { return a.last < b.last; });
            t.candidates.erase(oldest);
        }
        t.candidates.push_back({shape, 0, 0});
        c = &t.candidates.back();
    }
    // Counted in the frames this picture was drawn at all (a partly redrawn screen leaves a
    // still one out): a shape in every one of them is steady.
    if (t.drawnFrame != frame_) {
        t.drawnFrame = frame_;
        ++t.drawnCount;
    }
    if (c->last != t.drawnCount) {
        c->frames = c->last + 1 == t.drawnCount || c->frames == 0 ? c->frames + 1 : 1;
        c->last = t.drawnCount;
    }
    if (c->frames < kSteadyFrames) return nullptr;
    const Picture* p = PictureBank::Get().At(picture);
    const std::uint32_t* src = p->px.data();
    int sw = p->w, sh = p->h;
    std::vector<std::uint32_t> turned;
    if (turn != 0) {
        // A quarter turn counter-clockwise (1) or clockwise (3) on screen.
        turned.resize(p->px.size());
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                int tx = turn == 1 ? y : sh - 1 - y, ty = turn == 1 ? sw - 1 - x : x;
                turned[size_t(ty) * size_t(sh) + size_t(tx)] =
                    src[size_t(y) * size_t(sw) + size_t(x)];
            }
        src = turned.data();
        std::swap(sw, sh);
    }
    Texture::Variant v;
    v.shape = shape;
    v.used = frame_;
    v.px.resize(size_t(w) * size_t(h));
    Resample(src, sw, sh, v.px.data(), w, h);
    v.opaque = soft::Opaque(v.px.data(), v.px.size());
    soft::MakeReady(v.px.data(), v.px.size());
    ++uploads_;
    if (t.variants.size() >= kMaxVariants) {
        auto oldest = std::min_element(t.variants.begin(), t.variants.end(),
                                       [](auto& a, auto& b) { return a.used < b.used; });
        t.variants.erase(oldest);
        ++t.churn;
    }
    t.variants.push_back(std::move(v));
    std::erase_if(t.candidates, [&](auto& k) { return k.shape == shape; });
    return &t.variants.back();
}

void Painter::TrimTextures() {
    if (nowMs_ - lastTrimMs_ < 1000) return;
    lastTrimMs_ = nowMs_;
    // Ready copies are memory on top of the bank: past a budget the least recently drawn go.
    for (;;) {
        size_t bytes = 0;
        Texture* oldestT = nullptr;
        size_t oldestI = 0;
        for (auto& t : textures_)
            for (size_t i = 0; i < t.variants.size(); ++i) {
                bytes += t.variants[i].px.size() * 4;
                if (!oldestT || t.variants[i].used < oldestT->variants[oldestI].used)
                    oldestT = &t, oldestI = i;
            }
        if (bytes <= kCopyBudget || !oldestT) break;
        oldestT->variants.erase(oldestT->variants.begin() + long(oldestI));
    }
    for (auto& t : textures_)
        if ((t.tex || !t.variants.empty()) && nowMs_ - t.used > kTextureLifeMs) Release(t);
}

void Painter::SetClip(const SDL_Rect& r) {
    if (clipSet_ && SameRect(r, clip_)) return;
    Flush();
    clip_ = r;
    clipSet_ = true;
    if (!software_) SDL_RenderSetClipRect(r_, &clip_);
}

void Painter::Flush() {
    if (!verts_.empty()) {
        SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(),
                           int(indices_.size()));
    }
    verts_.clear();
    indices_.clear();
    batchTex_ = nullptr;
}

std::vector<SDL_Rect> Painter::DisjointMasks(const std::vector<PixelRect>& masks) {
    std::vector<SDL_Rect> rects;
    std::vector<int> ys;
    for (auto& m : masks) {
        SDL_Rect r = Round(m);
        if (r.w <= 0 || r.h <= 0) continue;
        rects.push_back(r);
        ys.push_back(r.y);
        ys.push_back(r.y + r.h);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<SDL_Rect> out;
    std::vector<std::pair<int, int>> prev;  // x spans of the band above
    std::vector<size_t> open;               // rects in `out` that the band above extended
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        int y0 = ys[b], y1 = ys[b + 1];
        std::vector<std::pair<int, int>> spans;
        for (auto& r : rects)
            if (r.y <= y0 && r.y + r.h >= y1) spans.push_back({r.x, r.x + r.w});
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int, int>> merged;
        for (auto& s : spans) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        if (merged == prev && !open.empty()) {
            for (size_t i : open) out[i].h += y1 - y0;  // the same spans go on down
            continue;
        }
        open.clear();
        for (auto& s : merged) {
            open.push_back(out.size());
            out.push_back({s.first, y0, s.second - s.first, y1 - y0});
        }
        prev = std::move(merged);
    }
    return out;
}

void Painter::SoftPicture(const DrawItem& d) {
    Texture* t = TextureFor(d.picture);
    if (!t || d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    const Picture& p = *PictureBank::Get().At(d.picture);
    if (!t->opaqueKnown) {
        t->opaque = soft::Opaque(p.px.data(), p.px.size());
        t->uniform =
            std::all_of(p.px.begin(), p.px.end(), [&](std::uint32_t v) { return v == p.px[0]; });
        t->opaqueKnown = true;
    }
    SDL_Color tint = ToSdl(d.color);
    float turned = std::fabs(std::remainder(d.rotation, 90.0f));
    if (t->uniform && turned < 1e-3f) {
        // One colour all over (the plain white square that tints panels and bars): a fill.
        std::uint32_t c = p.px[0];
        SDL_Color col{Uint8(Div255(std::uint32_t(c & 255) * tint.r)),
                      Uint8(Div255(std::uint32_t((c >> 8) & 255) * tint.g)),
                      Uint8(Div255(std::uint32_t((c >> 16) & 255) * tint.b)),
                      Uint8(Div255(std::uint32_t(c >> 24) * tint.a))};
        bool side = std::lround(d.rotation / 90.0f) % 2 != 0;
        float w = side ? d.h : d.w, h = side ? d.w : d.h;
        float shown = w * fill;
        soft::Fill(target_, Round({d.cx - w * 0.5f, d.cy - h * 0.5f, shown, h}), clip_, col);
        return;
    }
    bool flipX = d.flipX, flipY = d.flipY;
    float turns = d.rotation / 90.0f;
    int quarter = int(std::lround(turns)) & 3;
    bool square = std::fabs(turns - std::round(turns)) < 1e-4f;
    if (!square) {
        soft::BlitTurned(target_, {p.px.data(), p.w, p.h}, d.cx, d.cy, d.w, d.h, d.rotation, fill,
                         clip_, tint, flipX, flipY);
        return;
    }
    // Upright (or quarter-turned): a rectangle snapped to whole pixels, from a copy resampled
    // to exactly that size once it has held for a few frames, else stretched.
    if (quarter == 2) flipX = !flipX, flipY = !flipY, quarter = 0;
    if (quarter != 0 && fill < 1.0f) {
        soft::BlitTurned(target_, {p.px.data(), p.w, p.h}, d.cx, d.cy, d.w, d.h, d.rotation, fill,
                         clip_, tint, d.flipX, d.flipY);
        return;
    }
    if (quarter != 0) std::swap(flipX, flipY);  // a flip in the picture turns with it
    float sw = quarter == 0 ? d.w : d.h, sh = quarter == 0 ? d.h : d.w;
    int w = int(std::lround(sw)), h = int(std::lround(sh));
    int left = int(std::lround(d.cx - sw * 0.5f)), top = int(std::lround(d.cy - sh * 0.5f));
    int shown = fill >= 1.0f ? w : int(std::lround(sw * fill));
    if (shown <= 0) return;
    const Texture::Variant* v = nullptr;
    // (a see-through picture at its own size too: a ready copy blends in half the time)
    if (fill >= 1.0f && (quarter != 0 || w != p.w || h != p.h || !t->opaque))
        v = Steady(*t, d.picture, w, h, quarter);
    if (v) {
        soft::Blit(target_, {v->px.data(), w, h, true}, {0, 0, w, h}, {left, top, w, h}, clip_,
                   tint, flipX, flipY, v->opaque);
    } else if (quarter == 0) {
        int srcW = fill >= 1.0f ? p.w : std::max(1, int(std::lround(p.w * fill)));
        soft::Blit(target_, {p.px.data(), p.w, p.h}, {flipX ? p.w - srcW : 0, 0, srcW, p.h},
                   {left, top, shown, h}, clip_, tint, flipX, flipY, t->opaque);
    } else {
        soft::BlitTurned(target_, {p.px.data(), p.w, p.h}, d.cx, d.cy, d.w, d.h, d.rotation, fill,
                         clip_, tint, d.flipX, d.flipY);
    }
}

void Painter::DrawPicture(const DrawItem& d) {
    if (software_) {
        SoftPicture(d);
        return;
    }
    Texture* t = TextureFor(d.picture);
    if (!t || d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    SDL_Texture* tex = Original(*t, d.picture);
    if (!tex) return;
    bool flipX = d.flipX, flipY = d.flipY;
    float x0 = -d.w * 0.5f, x1 = x0 + d.w * fill, y0 = -d.h * 0.5f, y1 = d.h * 0.5f;
    float cx = d.cx, cy = d.cy, rotation = d.rotation;
    SDL_Color col = ToSdl(d.color);
    SDL_BlendMode want = (t->opaque && col.a == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_BlendMode have;
    SDL_GetTextureBlendMode(tex, &have);
    if (have != want) {
        if (tex == batchTex_) Flush();
        SDL_SetTextureBlendMode(tex, want);
    }
    if (tex != batchTex_) Flush();
    batchTex_ = tex;

    float u0 = 0, u1 = fill, v0 = 0, v1 = 1;
    if (flipX) u0 = 1 - u0, u1 = 1 - u1;
    if (flipY) std::swap(v0, v1);
    float rad = rotation * float(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    if (rotation == 0) c = 1, s = 0;
    auto put = [&](float lx, float ly, float u, float v) {
        SDL_Vertex vx;
        vx.position = {cx + lx * c + ly * s, cy - lx * s + ly * c};
        vx.color = col;
        vx.tex_coord = {u, v};
        verts_.push_back(vx);
    };
    int base = int(verts_.size());
    // Top-left, top-right, bottom-right, bottom-left, split along the TL-BR diagonal.
    put(x0, y0, u0, v0);
    put(x1, y0, u1, v0);
    put(x1, y1, u1, v1);
    put(x0, y1, u0, v1);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Painter::DrawRect(float x, float y, float w, float h, Color c, const SDL_Rect& clip) {
    SetClip(clip);
    Flush();
    SDL_Color col = ToSdl(c);
    if (software_) {
        soft::Fill(target_, Round({x, y, w, h}), clip_, col);
        return;
    }
    SDL_SetRenderDrawBlendMode(r_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
    SDL_FRect fr{x, y, w, h};
    SDL_RenderFillRectF(r_, &fr);
}

void Painter::DrawRounded(float x, float y, float w, float h, float radius, Color c) {
    Flush();
    if (roundedPx_.empty()) {
        // A white disc with a soft edge; its quarters are the corners, its middle row and
        // column stretch into the sides.
        int n = 2 * kRoundR + 1;
        roundedPx_.resize(size_t(n) * size_t(n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float dx = std::max(0.0f, std::fabs(float(i - kRoundR)) - 0.5f);
                float dy = std::max(0.0f, std::fabs(float(j - kRoundR)) - 0.5f);
                float a = Clamp01(kRoundR + 0.5f - std::sqrt(dx * dx + dy * dy));
                roundedPx_[size_t(j) * size_t(n) + size_t(i)] =
                    MakeRgba(255, 255, 255, Uint8(std::lround(a * 255)));
            }
    }
    if (!software_ && !rounded_) {
        rounded_ = Upload(roundedPx_.data(), 2 * kRoundR + 1, 2 * kRoundR + 1, nullptr);
        if (!rounded_) return;
    }
    SDL_Color col = ToSdl(c);
    if (!software_) {
        SDL_SetTextureColorMod(rounded_, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(rounded_, col.a);
    }
    float rr = std::max(1.0f, std::min({radius, w * 0.5f, h * 0.5f}));
    const int R = kRoundR;
    SDL_Rect clip = clipSet_ ? clip_ : SDL_Rect{0, 0, 1 << 20, 1 << 20};
    auto blit = [&](int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh) {
        if (dw <= 0 || dh <= 0) return;
        if (software_) {
            // whole pixels, so neighbouring pieces meet without a seam or an overlap
            int x0 = int(std::lround(dx)), y0 = int(std::lround(dy));
            int x1 = int(std::lround(dx + dw)), y1 = int(std::lround(dy + dh));
            soft::Blit(target_, {roundedPx_.data(), 2 * R + 1, 2 * R + 1}, {sx, sy, sw, sh},
                       {x0, y0, x1 - x0, y1 - y0}, clip, col, false, false, false);
            return;
        }
        SDL_Rect s{sx, sy, sw, sh};
        SDL_FRect dr{dx, dy, dw, dh};
        SDL_RenderCopyF(r_, rounded_, &s, &dr);
    };
    float mw = w - 2 * rr, mh = h - 2 * rr;
    blit(0, 0, R, R, x, y, rr, rr);
    blit(R + 1, 0, R, R, x + w - rr, y, rr, rr);
    blit(0, R + 1, R, R, x, y + h - rr, rr, rr);
    blit(R + 1, R + 1, R, R, x + w - rr, y + h - rr, rr, rr);
    blit(R, 0, 1, R, x + rr, y, mw, rr);
    blit(R, R + 1, 1, R, x + rr, y + h - rr, mw, rr);
    blit(0, R, R, 1, x, y + rr, rr, mh);
    blit(R + 1, R, R, 1, x + w - rr, y + rr, rr, mh);
    blit(R, R, 1, 1, x + rr, y + rr, mw, mh);
}

Painter::Text* Painter::TextFor(const std::string& text, int px, bool bold, int outlinePx,
                                int wrapWidth, TextAlign align) {
    if (!fonts_) return nullptr;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outlinePx) + "w" +
           std::to_string(wrapWidth) + char('0' + int(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* font = fonts_->Get(px, bold, 0);
    if (!font) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* f) -> SDL_Surface* {
        if (wrapWidth > 0) {
            TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
            return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth));
        }
        return TTF_RenderUTF8_Blended(f, text.c_str(), white);
    };
    // The glyphs in the bank's pixel layout, for the software path's own blending.
    auto pixels = [](SDL_Surface* surf, std::vector<std::uint32_t>& out) {
        out.resize(size_t(surf->w) * size_t(surf->h));
        SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.data(), surf->w * 4);
    };
    SDL_Surface* fill = render(font);
    if (!fill) return nullptr;
    Text t;
    t.w = fill->w;
    t.h = fill->h;
    if (software_) {
        pixels(fill, t.fillPx);
    } else {
        t.fill = SDL_CreateTextureFromSurface(r_, fill);
        if (t.fill) SDL_SetTextureBlendMode(t.fill, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(fill);
    if (!software_ && !t.fill) return nullptr;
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
    t.used = frame_;
    return &texts_.emplace(std::move(key), std::move(t)).first->second;
}

void Painter::DrawLabel(const std::string& text, float fontPx, bool bold, float x, float y, float w,
                        float h, TextAlign align, Color color, bool wrap) {
    if (text.empty() || !fonts_) return;
    int px = std::max(4, int(std::lround(fontPx)));
    int wrapWidth = 0;
    if (wrap || text.find('\n') != std::string::npos) wrapWidth = std::max(1, int(std::lround(w)));
    Text* t = TextFor(text, px, bold, 0, wrapWidth, align);
    if (!t) return;
    float tx = align == TextAlign::Left    ? x
               : align == TextAlign::Right ? x + w - t->w
                                           : x + (w - t->w) * 0.5f;
    float ty = y + (h - t->h) * 0.5f;
    BlitText(*t, std::round(tx), std::round(ty), ToSdl(color), SDL_Color{0, 0, 0, 0});
}

void Painter::BlitText(const Text& t, float x, float y, SDL_Color fill, SDL_Color outline) {
    if (software_) {
        SDL_Rect clip = clipSet_ ? clip_ : SDL_Rect{0, 0, 1 << 20, 1 << 20};
        if (!t.outlinePixels.empty() && outline.a > 0) {
            soft::Blit(target_, {t.outlinePixels.data(), t.ow, t.oh}, {0, 0, t.ow, t.oh},
                       {int(x) - t.outlinePx, int(y) - t.outlinePx, t.ow, t.oh}, clip, outline,
                       false, false, false);
        }
        soft::Blit(target_, {t.fillPx.data(), t.w, t.h}, {0, 0, t.w, t.h},
                   {int(x), int(y), t.w, t.h}, clip, fill, false, false, false);
        return;
    }
    if (t.outline && outline.a > 0) {
        SDL_SetTextureColorMod(t.outline, outline.r, outline.g, outline.b);
        SDL_SetTextureAlphaMod(t.outline, outline.a);
        SDL_FRect dr{x - float(t.outlinePx), y - float(t.outlinePx), float(t.ow), float(t.oh)};
        SDL_RenderCopyF(r_, t.outline, nullptr, &dr);
    }
    SDL_SetTextureColorMod(t.fill, fill.r, fill.g, fill.b);
    SDL_SetTextureAlphaMod(t.fill, fill.a);
    SDL_FRect dr{x, y, float(t.w), float(t.h)};
    SDL_RenderCopyF(r_, t.fill, nullptr, &dr);
}

Painter::Text* Painter::LayoutText(const DrawItem& d, float* x, float* y) {
    if (!fonts_ || d.text.empty() || d.fontPx <= 0) return nullptr;
    int px = std::max(4, int(std::lround(d.fontPx)));
    int outlinePx = d.outline.a > 0 ? std::max(1, int(std::lround(px * 0.08f))) : 0;
    int wrapWidth = 0;
    bool multi = d.text.find('\n') != std::string::npos;
    if ((multi || d.h >= px * 2.2f) && d.w > 0) {
        // A box with room for several lines wraps; a one-line box never does.
        int tw = 0;
        if (TTF_Font* f = fonts_->Get(px, d.bold, 0)) TTF_SizeUTF8(f, d.text.c_str(), &tw, nullptr);
        if (multi || tw > d.w) wrapWidth = std::max(1, int(std::lround(d.w)));
    }
    Text* t = TextFor(d.text, px, d.bold, outlinePx, wrapWidth, d.align);
    if (!t) return nullptr;
    float left = d.cx - d.w * 0.5f;
    float tx = d.align == TextAlign::Left    ? left
               : d.align == TextAlign::Right ? d.cx + d.w * 0.5f - float(t->w)
                                             : d.cx - float(t->w) * 0.5f;
    *x = std::round(tx);
    *y = std::round(d.cy - float(t->h) * 0.5f);
    return t;
}

void Painter::DrawText(const DrawItem& d, const SDL_Rect& clip) {
    float tx = 0, ty = 0;
    Text* t = LayoutText(d, &tx, &ty);
    if (!t) return;
    SetClip(clip);
    Flush();
    SDL_Color oc = ToSdl(d.outline);
    oc.a = Uint8(std::lround(oc.a * Clamp01(d.color.a)));
    BlitText(*t, tx, ty, ToSdl(d.color), oc);
}

SDL_Rect Painter::Bounds(const DrawItem& d, const SDL_Rect& view) {
    SDL_Rect box{0, 0, 0, 0};
    switch (d.kind) {
        case DrawItem::Kind::Picture: {
            float rad = d.rotation * float(M_PI) / 180.0f;
            float ex = 0.5f * (std::fabs(d.w * std::cos(rad)) + std::fabs(d.h * std::sin(rad)));
            float ey = 0.5f * (std::fabs(d.w * std::sin(rad)) + std::fabs(d.h * std::cos(rad)));
            box = Round({d.cx - ex - 2, d.cy - ey - 2, 2 * ex + 4, 2 * ey + 4});
            break;
        }
        case DrawItem::Kind::Text: {
            float tx = 0, ty = 0;
            if (Text* t = LayoutText(d, &tx, &ty)) {
                int o = t->outlinePx + 1;
                box = {int(tx) - o, int(ty) - o, t->w + 2 * o, t->h + 2 * o};
            }
            break;
        }
        case DrawItem::Kind::Rect:
            box = Round({d.cx - d.w * 0.5f - 1, d.cy - d.h * 0.5f - 1, d.w + 2, d.h + 2});
            break;
    }
    SDL_Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
    return Intersect(box, clip);
}

void Painter::DrawCards(const std::vector<OverlayCard>& cards, const SDL_Rect& view) {
    if (cards.empty()) return;
    SetClip(view);
    Flush();
    float k = Screen::viewW / OverlayLayer::kWidth;
    auto X = [&](float x) { return Screen::viewX + x * k; };
    auto Y = [&](float y) { return Screen::viewY + y * k; };
    bool dimmed = false;
    for (const OverlayCard& card : cards) {
        if (card.modal && !dimmed) {
            DrawRect(float(view.x), float(view.y), float(view.w), float(view.h), {0, 0, 0, 0.6f},
                     view);
            dimmed = true;
        }
        bool light = card.kind == OverlayKind::RateDialog;
        Color bg = light                             ? Color{0.97f, 0.95f, 0.9f, 0.98f}
                   : card.kind == OverlayKind::Toast ? Color{0.1f, 0.1f, 0.12f, 0.88f}
                                                     : Color{0.12f, 0.13f, 0.2f, 0.97f};
        Color ink = light ? Color{0.15f, 0.12f, 0.1f, 1} : Color{1, 1, 1, 1};
        float x = X(card.rect.x), y = Y(card.rect.y), w = card.rect.w * k, h = card.rect.h * k;
        float radius = std::min(16.0f * k, h * 0.3f);
        DrawRounded(x - 2 * k, y - 2 * k, w + 4 * k, h + 4 * k, radius + 2 * k,
                    {1, 1, 1, light ? 0.6f : 0.25f});
        DrawRounded(x, y, w, h, radius, bg);
        bool small = card.rect.h < 100;
        float titlePx = (small ? 15.0f : 26.0f) * k, bodyPx = (small ? 12.0f : 18.0f) * k;
        float pad = (small ? 8.0f : 20.0f) * k;
        float top = y + pad;
        if (!card.title.empty()) {
            float th = titlePx * 1.3f;
            DrawLabel(card.title, titlePx, true, x + pad, top, w - 2 * pad, th,
                      small ? TextAlign::Left : TextAlign::Center, ink, false);
            top += th + (small ? 0 : pad * 0.5f);
        }
        if (!card.body.empty()) {
            float bottom = y + h - pad;
            for (auto& b : card.buttons) bottom = std::min(bottom, Y(b.rect.y) - pad * 0.5f);
            float bh = std::max(bodyPx * 1.3f, bottom - top);
            DrawLabel(card.body, bodyPx, false, x + pad, top, w - 2 * pad,
                      small ? bodyPx * 1.3f : bh, small ? TextAlign::Left : TextAlign::Center, ink,
                      !small);
        }
        if (card.secondsLeft > 0) {
            std::string s = std::to_string(int(std::ceil(card.secondsLeft)));
            float d = (small ? 22.0f : 40.0f) * k;
            float bx = x + w - d - pad * 0.5f, by = y + pad * 0.5f;
            DrawRounded(bx, by, d, d, d * 0.5f, {0, 0, 0, 0.5f});
            DrawLabel(s, d * 0.5f, true, bx, by, d, d, TextAlign::Center, {1, 1, 1, 1}, false);
        }
        for (const OverlayButton& b : card.buttons) {
            float bx = X(b.rect.x), by = Y(b.rect.y), bw = b.rect.w * k, bh = b.rect.h * k;
            Color face = b.enabled ? Color{0.2f, 0.68f, 0.33f, 1} : Color{0.5f, 0.5f, 0.52f, 0.8f};
            DrawRounded(bx, by + 3 * k, bw, bh, std::min(bh * 0.5f, 14 * k), {0, 0, 0, 0.3f});
            DrawRounded(bx, by, bw, bh, std::min(bh * 0.5f, 14 * k), face);
            DrawLabel(b.label, std::min(bh * 0.45f, 20 * k), true, bx, by, bw, bh,
                      TextAlign::Center,
                      b.enabled ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 1}, false);
        }
    }
}

void Painter::TrimTexts() {
    if (texts_.size() < 64 && frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        bool old = frame_ - it->second.used > kTextLife ||
                   (texts_.size() > kMaxTexts && it->second.used != frame_);
        if (old) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::DrawItems(const DrawList& list, const std::vector<SDL_Rect>& masks,
                        const SDL_Rect& view, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const DrawItem& d = list.items[i];
        SDL_Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
        if (!boxes_.empty()) {
            // Redrawing a changed region only: what does not reach into it stays as it is.
            if (boxes_[i].w <= 0 || !SDL_HasIntersection(&boxes_[i], &view)) continue;
        }
        if (clip.w <= 0 || clip.h <= 0) continue;
        switch (d.kind) {
            case DrawItem::Kind::Picture: {
                if (!d.masked) {
                    SetClip(clip);
                    DrawPicture(d);
                    break;
                }
                // Inside the mask: the picture is drawn once into each mask rectangle it
                // touches; the rectangles do not overlap, so no pixel is drawn twice.
                float rad = d.rotation * float(M_PI) / 180.0f;
                float ex = 0.5f * (std::fabs(d.w * std::cos(rad)) + std::fabs(d.h * std::sin(rad)));
                float ey = 0.5f * (std::fabs(d.w * std::sin(rad)) + std::fabs(d.h * std::cos(rad)));
                SDL_Rect box = Round({d.cx - ex - 1, d.cy - ey - 1, 2 * ex + 2, 2 * ey + 2});
                for (const SDL_Rect& m : masks) {
                    SDL_Rect part = Intersect(Intersect(m, clip), box);
                    if (part.w <= 0 || part.h <= 0) continue;
                    SetClip(part);
                    DrawPicture(d);
                }
                break;
            }
            case DrawItem::Kind::Text:
                DrawText(d, clip);
                break;
            case DrawItem::Kind::Rect:
                DrawRect(d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h, d.color, clip);
                break;
        }
    }
    Flush();
}

void Painter::DrawBase(const SDL_Rect& view, Color clear, int ow, int oh) {
    clear.a = 1;
    if (software_) {
        SDL_Rect all{0, 0, ow, oh};
        if (view.x > 0 || view.y > 0 || view.w < ow || view.h < oh)
            soft::Fill(target_, all, all, {0, 0, 0, 255});
        clipSet_ = false;
        DrawRect(float(view.x), float(view.y), float(view.w), float(view.h), clear, view);
        return;
    }
    SDL_RenderSetClipRect(r_, nullptr);
    clipSet_ = false;
    if (view.x > 0 || view.y > 0 || view.w < ow || view.h < oh) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // the letterbox bars
        SDL_RenderClear(r_);
    }
    DrawRect(float(view.x), float(view.y), float(view.w), float(view.h), clear, view);
}

std::vector<SDL_Rect> Painter::ChangedRegion(const std::vector<Keyed>& before,
                                             const std::vector<Keyed>& now) {
    // Items that are in one frame and not the other (by key, which holds what an item shows,
    // where, and what it sits on) mark where the two frames can differ.
    std::vector<Keyed> a = before, b = now;
    auto byKey = [](const Keyed& x, const Keyed& y) { return x.key < y.key; };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    std::vector<SDL_Rect> dirty;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].key < b[j].key)) {
            if (a[i].box.w > 0) dirty.push_back(a[i].box);
            ++i;
        } else if (i == a.size() || b[j].key < a[i].key) {
            if (b[j].box.w > 0) dirty.push_back(b[j].box);
            ++j;
        } else {
            ++i, ++j;
        }
    }
    // Each region is drawn once, so nothing is blended twice: overlapping ones become one;
    // and a few rectangles are cheaper to redraw than many small ones.
    auto area = [](const SDL_Rect& r) { return long(r.w) * long(r.h); };
    auto mergeOverlaps = [&] {
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t x = 0; x < dirty.size(); ++x)
                for (size_t y = x + 1; y < dirty.size();) {
                    if (SDL_HasIntersection(&dirty[x], &dirty[y])) {
                        SDL_UnionRect(&dirty[x], &dirty[y], &dirty[x]);
                        dirty[y] = dirty.back();
                        dirty.pop_back();
                        merged = true;
                    } else {
                        ++y;
                    }
                }
        }
    };
    mergeOverlaps();
    if (dirty.size() > kMaxDirtyRects) {
        while (dirty.size() > kMaxDirtyRects) {
            size_t bi = 0, bj = 1;
            long best = 0;
            bool found = false;
            for (size_t x = 0; x < dirty.size(); ++x)
                for (size_t y = x + 1; y < dirty.size(); ++y) {
                    SDL_Rect u;
                    SDL_UnionRect(&dirty[x], &dirty[y], &u);
                    long grow = area(u) - area(dirty[x]) - area(dirty[y]);
                    if (!found || grow < best) best = grow, bi = x, bj = y, found = true;
                }
            SDL_UnionRect(&dirty[bi], &dirty[bj], &dirty[bi]);
            dirty.erase(dirty.begin() + long(bj));
        }
        mergeOverlaps();
    }
    return dirty;
}

size_t Painter::KeepStillFront(const DrawList& list, const std::vector<SDL_Rect>& masks,
                               const SDL_Rect& view, std::uint64_t base, int ow, int oh) {
    size_t n = list.items.size();
    const std::vector<std::uint64_t>& own = ItemHashes(list);
    running_.assign(1, base);
    std::uint64_t h = base;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ own[i]) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
        running_.push_back(h);
    }
    bool fits = cacheW_ == ow && cacheH_ == oh && !cachePx_.empty();
    bool valid = fits && cacheLen_ > 0 && cacheLen_ <= n && running_[cacheLen_] == cacheHash_;
    size_t stable = 0;
    while (stable < n && stable + 1 < lastRunning_.size() &&
           running_[stable + 1] == lastRunning_[stable + 1])
        ++stable;
    size_t start = valid ? cacheLen_ : 0;
    // Remaking the kept front draws all of it, so it is remade only for a front that has
    // held for three frames, and grown only by a good step (jewels settling column after
    // column would otherwise remake it every frame).
    size_t held = std::min(stable, lastStable_);
    lastStable_ = stable;
    if (((!valid && held >= kMinCachedItems) || (valid && held >= cacheLen_ + kGrowStep))) {
        stable = held;
        // Keep (again, or more of) the front that held still.
        if (!fits) {
            cachePx_.assign(size_t(ow) * size_t(oh), 0);
            cacheW_ = ow, cacheH_ = oh;
        }
        soft::Target screen = target_;
        target_ = {cachePx_.data(), ow, ow, oh};
        clipSet_ = false;
        DrawBase(view, list.clear, ow, oh);
        DrawItems(list, masks, view, 0, stable);
        target_ = screen;
        clipSet_ = false;
        cacheLen_ = stable;
        cacheHash_ = running_[stable];
        start = stable;
    }
    lastRunning_.swap(running_);
    return start;
}

void Painter::Draw(const DrawList& list, const std::vector<OverlayCard>& cards) {
    struct Spent {  // the items' hashes belong to this frame only
        bool& fresh;
        ~Spent() { fresh = false; }
    } spent{ownFresh_};
    ++frame_;
    nowMs_ = SDL_GetTicks64();
    clipSet_ = false;
    boxes_.clear();
    int ow = 0, oh = 0;
    SDL_Surface* surface = nullptr;
    if (software_) {
        // Everything is blended straight into the surface the software renderer presents.
        surface = directTarget_ ? directTarget_() : nullptr;
        if (!surface || surface->format->BytesPerPixel != 4 ||
            surface->format->Rmask != 0x00FF0000u || surface->format->Bmask != 0x000000FFu) {
            if (!warnedTarget_)
                Log::Line("render: the window's surface is not 32-bit RGB; nothing is drawn");
            warnedTarget_ = true;
            return;
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        target_ = {static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                   surface->h};
        ow = surface->w, oh = surface->h;
    } else {
        SDL_GetRendererOutputSize(r_, &ow, &oh);
    }
    struct Unlock {
        SDL_Surface* s;
        ~Unlock() {
            if (s && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        }
    } unlock{surface};
    SDL_Rect view = Intersect(Round({Screen::viewX, Screen::viewY, Screen::viewW, Screen::viewH}),
                              {0, 0, ow, oh});
    if (view.w <= 0 || view.h <= 0) {
        if (software_) {
            soft::Fill(target_, {0, 0, ow, oh}, {0, 0, ow, oh}, {0, 0, 0, 255});
        } else {
            SDL_RenderSetClipRect(r_, nullptr);
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderClear(r_);
        }
        screen_.valid = under_.valid = false;
        return;
    }
    std::vector<SDL_Rect> masks = DisjointMasks(list.masks);
    size_t n = list.items.size();
    Hasher bh;
    bh.I(ow), bh.I(oh), bh.I(view.x), bh.I(view.y), bh.I(view.w), bh.I(view.h);
    bh.C(list.clear);
    for (const SDL_Rect& m : masks) bh.I(m.x), bh.I(m.y), bh.I(m.w), bh.I(m.h);
    std::uint64_t base = bh.h;

    // A see-through picture over (nearly) the whole screen at the end of the list (the red
    // flash of a match, a panel's dimming cover, a fade) changes every pixel it fades, but not
    // what lies under it: that is kept in a picture of its own, drawn as if the cover were not
    // there, and the cover is blended over a copy of it.
    size_t covers = software_ && retained_ && cards.empty() ? TrailingCovers(list, view) : 0;
    covers_ = covers;
    if (covers > 0) {
        if (underPx_.size() != size_t(ow) * size_t(oh)) {
            underPx_.assign(size_t(ow) * size_t(oh), 0);
            under_.valid = false;
        }
        soft::Target screen = target_;
        target_ = {underPx_.data(), ow, ow, oh};
        DrawLayer(list, n - covers, masks, view, base, ow, oh, under_, cards);
        target_ = screen;
        soft::Copy(target_, {underPx_.data(), ow, ow, oh}, {0, 0, ow, oh});
        boxes_.clear();
        clipSet_ = false;
        DrawItems(list, masks, view, n - covers, n);
        screen_.valid = false;  // it shows the cover now
        redrawnPixels_ = long(view.w) * long(view.h);
    } else {
        DrawLayer(list, n, masks, view, base, ow, oh, screen_, cards);
        under_.valid = false;
    }
    DrawCards(cards, view);
    Flush();
    if (!software_) SDL_RenderSetClipRect(r_, nullptr);
    clipSet_ = false;
    TrimTexts();
    TrimTextures();
}

size_t Painter::TrailingCovers(const DrawList& list, const SDL_Rect& view) {
    long viewArea = long(view.w) * long(view.h);
    size_t covers = 0;
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& d = list.items[i];
        if (d.kind == DrawItem::Kind::Text || d.clipped || d.masked) break;
        SDL_Rect box = Intersect(Round({d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h}), view);
        if (long(box.w) * long(box.h) * 10 < viewArea * 6) break;
        bool seeThrough = d.color.a < 1.0f;
        if (d.kind == DrawItem::Kind::Picture) {
            Texture* t = TextureFor(d.picture);
            if (!t) break;
            if (!t->opaqueKnown) {
                const Picture& p = *PictureBank::Get().At(d.picture);
                t->opaque = soft::Opaque(p.px.data(), p.px.size());
                t->uniform = std::all_of(p.px.begin(), p.px.end(),
                                         [&](std::uint32_t v) { return v == p.px[0]; });
                t->opaqueKnown = true;
            }
            seeThrough = seeThrough || !t->opaque;
        }
        if (!seeThrough) break;
        ++covers;
    }
    return covers;
}

void Painter::DrawLayer(const DrawList& list, size_t count, const std::vector<SDL_Rect>& masks,
                        const SDL_Rect& view, std::uint64_t base, int ow, int oh, Retained& state,
                        const std::vector<OverlayCard>& cards) {
    // The software path keeps two things from frame to frame. The unchanged front of the list
    // (the background, the board's squares and frame: whatever sorts below the first thing
    // that moved) as one picture, copied in instead of blending its items again; and the
    // target itself, which still shows the last frame, so only where something changed is
    // drawn again.
    size_t start =
        cacheable_ ? std::min(KeepStillFront(list, masks, view, base, ow, oh), count) : 0;
    std::vector<Keyed> keyed;
    std::vector<SDL_Rect> regions{view};
    bool partial = false;
    if (retained_) {
        keyed.reserve(count);
        const std::vector<std::uint64_t>& own = ItemHashes(list);
        std::uint64_t below = base;
        for (size_t i = 0; i < count; ++i) {
            keyed.push_back(
                {own[i] ^ (below * 0x9E3779B97F4A7C15ull), Bounds(list.items[i], view)});
            below = own[i];
        }
        if (state.valid && base == state.base && cards.empty() && !state.hadCards) {
            std::vector<SDL_Rect> dirty = ChangedRegion(state.keyed, keyed);
            long area = 0;
            for (auto& r : dirty) area += long(r.w) * long(r.h);
            if (area * 4 < long(view.w) * long(view.h) * 3) {
                regions = std::move(dirty);
                partial = true;
                for (auto& k : keyed) boxes_.push_back(k.box);
            }
        }
    }
    redrawnPixels_ = 0;
    for (const SDL_Rect& r : regions) {
        redrawnPixels_ += long(r.w) * long(r.h);
        if (start > 0) {
            clipSet_ = false;
            soft::Copy(target_, {cachePx_.data(), cacheW_, cacheW_, cacheH_}, r);
        } else if (partial) {
            DrawRect(float(r.x), float(r.y), float(r.w), float(r.h),
                     Color{list.clear.r, list.clear.g, list.clear.b, 1}, r);
        } else {
            DrawBase(view, list.clear, ow, oh);
        }
        DrawItems(list, masks, r, start, count);
    }
    boxes_.clear();
    cachedItems_ = start;
    if (retained_) {
        state.valid = true;
        state.base = base;
        state.hadCards = !cards.empty();
        state.keyed.swap(keyed);
    }
}

void Painter::HashItem(Hasher& h, const DrawItem& d, float steps) {
    // What can be seen: places and sizes to a quarter pixel (the software path, which puts
    // every upright picture on whole pixels, to a pixel), turns to a twentieth of a degree,
    // colours to the byte they are drawn with. A time bar that shrinks by a hundredth of a
    // pixel per frame does not make the screen be drawn again.
    auto q = [steps](float v) {  // no libm call: this runs for every item, every frame
        float x = v * steps;
        return std::int64_t(x >= 0 ? x + 0.5f : x - 0.5f);
    };
    auto c = [&](Color col) {
        SDL_Color b = ToSdl(col);
        h.I(b.r | b.g << 8 | b.b << 16 | b.a << 24);
    };
    h.I(int(d.kind));
    h.I(d.picture);
    if (d.picture >= 0) h.I(PictureBank::Get().Revision(d.picture));
    h.I(q(d.cx)), h.I(q(d.cy)), h.I(q(d.w)), h.I(q(d.h)), h.I(q(d.w * Clamp01(d.fill)));
    float turn = d.rotation * 20.0f;
    h.I(std::int64_t(turn >= 0 ? turn + 0.5f : turn - 0.5f));
    c(d.color);
    h.I(int(d.flipX) | int(d.flipY) << 1 | int(d.masked) << 2 | int(d.bold) << 3 |
        int(d.clipped) << 4);
    if (d.clipped) h.I(q(d.clip.x)), h.I(q(d.clip.y)), h.I(q(d.clip.w)), h.I(q(d.clip.h));
    if (d.kind == DrawItem::Kind::Text) {
        h.S(d.text);
        h.I(std::lround(d.fontPx));
        h.I(int(d.align));
        c(d.outline);
    }
}

const std::vector<std::uint64_t>& Painter::ItemHashes(const DrawList& list) {
    // Worked out once per frame: by Fingerprint for the Draw that follows it, or by Draw.
    if (!ownFresh_ || ownFor_ != &list || own_.size() != list.items.size()) {
        own_.clear();
        for (const DrawItem& d : list.items) {
            Hasher k;
            HashItem(k, d, software_ ? 1.0f : 4.0f);
            own_.push_back(k.h);
        }
        ownFor_ = &list;
        ownFresh_ = true;
    }
    return own_;
}

std::uint64_t Painter::Fingerprint(const DrawList& list, const std::vector<OverlayCard>& cards) {
    ownFresh_ = false;  // the list has changed since the last call
    const std::vector<std::uint64_t>& own = ItemHashes(list);
    Hasher h;
    h.I(Screen::width);
    h.I(Screen::height);
    h.C(list.clear);
    for (std::uint64_t v : own) h.I(std::int64_t(v));
    for (const PixelRect& m : list.masks) h.F(m.x), h.F(m.y), h.F(m.w), h.F(m.h);
    CardsHash(h, cards);
    return h.h;
}

void Painter::CardsHash(Hasher& h, const std::vector<OverlayCard>& cards) {
    for (const OverlayCard& c : cards) {
        h.I(int(c.kind));
        h.S(c.title);
        h.S(c.body);
        h.F(c.rect.x), h.F(c.rect.y), h.F(c.rect.w), h.F(c.rect.h);
        h.I(c.secondsLeft > 0 ? std::int64_t(std::ceil(c.secondsLeft)) : 0);  // what the card shows
        h.I(int(c.modal) | int(c.closable) << 1);
        for (auto& b : c.buttons) {
            h.I(b.id);
            h.S(b.label);
            h.F(b.rect.x), h.F(b.rect.y), h.F(b.rect.w), h.F(b.rect.h);
            h.I(b.enabled);
        }
    }
}

std::uint64_t Painter::Hash(const DrawList& list, const std::vector<OverlayCard>& cards) {
    Hasher h;
    h.I(Screen::width);
    h.I(Screen::height);
    h.C(list.clear);
    for (const DrawItem& d : list.items) {
        Hasher k;
        HashItem(k, d);
        h.I(std::int64_t(k.h));
    }
    for (const PixelRect& m : list.masks) h.F(m.x), h.F(m.y), h.F(m.w), h.F(m.h);
    CardsHash(h, cards);
    return h.h;
}

}  // namespace velmora::sdl
