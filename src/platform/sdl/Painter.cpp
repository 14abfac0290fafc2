#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/soft/PixelMath.h"
#include "platform/soft/Shapes.h"
#include "platform/soft/SoftBlit.h"

namespace velmora::sdl {

using soft::Intersect;
using soft::Round;
using soft::SameRect;
using soft::ToRgba8;

namespace {
long Area(const std::vector<soft::Rect>& rects) {
    long a = 0;
    for (const soft::Rect& r : rects) a += long(r.w) * long(r.h);
    return a;
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, bool software, Uint32 targetFormat,
                 std::function<SDL_Surface*()> target)
    : r_(renderer),
      software_(software),
      directTarget_(std::move(target)),
      textures_(renderer, software, targetFormat),
      texts_(renderer, software),
      hashes_(software ? 1.0f : 4.0f) {
    SDL_RendererInfo info;
    if (software_ && SDL_GetRendererInfo(r_, &info) == 0)
        retained_ = directTarget_ != nullptr;  // a surface keeps what was drawn on it
}

Painter::~Painter() {
    if (rounded_) SDL_DestroyTexture(rounded_);
}

void Painter::SetClip(const soft::Rect& r) {
    if (clipSet_ && SameRect(r, clip_)) return;
    Flush();
    clip_ = r;
    clipSet_ = true;
    if (!software_) {
        const SDL_Rect c{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(r_, &c);
    }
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

std::vector<soft::Rect> Painter::DisjointMasks(const std::vector<PixelRect>& masks) {
    return soft::DisjointMasks(masks);
}

const std::vector<soft::Rect>& Painter::KeptMasks(const std::vector<PixelRect>& masks) {
    auto same = [](const PixelRect& a, const PixelRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    if (masks.size() != maskFrom_.size() ||
        !std::equal(masks.begin(), masks.end(), maskFrom_.begin(), same)) {
        maskFrom_ = masks;
        maskRects_ = soft::DisjointMasks(masks);
    }
    return maskRects_;
}

bool Painter::OpaqueCover(const DrawItem& d, const soft::Rect& view, soft::Rect* cover) {
    // Drawn upright from an opaque picture (or its ready copy) at full alpha, a picture is
    // copied or blended with its own alpha of 255 over every pixel of its whole-pixel box
    // within its clip, whatever lay there (soft::DrawPicture, soft::Blit).
    if (d.kind != DrawItem::Kind::Picture || d.masked || d.rotation != 0.0f || d.fill < 1.0f)
        return false;
    if (ToRgba8(d.color).a != 255) return false;
    TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
    if (!t) return false;
    TextureCache::LearnPixels(*t, *PictureBank::Get().At(d.picture));
    if (!t->opaque || t->uniform) return false;
    const int left = int(std::lround(d.cx - d.w * 0.5f)), top = int(std::lround(d.cy - d.h * 0.5f));
    const int w = int(std::lround(d.cx + d.w * 0.5f)) - left;
    const int h = int(std::lround(d.cy + d.h * 0.5f)) - top;
    const soft::Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
    *cover = Intersect({left, top, w, h}, clip);
    return cover->w > 0 && cover->h > 0;
}

void Painter::FindHidden(const DrawList& list, const soft::Rect& view) {
    const size_t n = list.items.size();
    hidden_.assign(n, false);
    hiddenItems_ = 0;
    coverRects_.clear();
    // Only big covers are looked for: a picture hidden under a small one saves little.
    const long big = long(view.w) * long(view.h) / 4;
    for (size_t i = n; i-- > 0;) {
        const DrawItem& d = list.items[i];
        if (d.kind != DrawItem::Kind::Picture) continue;
        if (!coverRects_.empty()) {
            const soft::Rect box = Bounds(d, view);
            for (const soft::Rect& c : coverRects_) {
                if (box.w > 0 && box.h > 0 && box.x >= c.x && box.y >= c.y &&
                    box.x + box.w <= c.x + c.w && box.y + box.h <= c.y + c.h) {
                    hidden_[i] = true;
                    ++hiddenItems_;
                    break;
                }
            }
            if (hidden_[i]) continue;
        }
        soft::Rect c;
        if (OpaqueCover(d, view, &c) && long(c.w) * long(c.h) >= big) coverRects_.push_back(c);
    }
}

void Painter::NoteSteadyShapes(const DrawList& list, int ow, int oh) {
    // A big copy is made of the rows that can show in the window, so the rows every item
    // drawing it at that shape shows are gathered first.
    shapes_.clear();
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& d = list.items[i];
        if (d.kind != DrawItem::Kind::Picture || hidden_[i]) continue;
        TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
        if (!t) continue;
        const Picture& p = *PictureBank::Get().At(d.picture);
        TextureCache::LearnPixels(*t, p);
        Steady s{d.picture, 0, 0, 0, {}};
        if (!soft::CopyShape(d, p, {t->opaque, t->uniform}, &s.w, &s.h, &s.quarter)) continue;
        s.rows = soft::CopyRowsShown(d, s.quarter, s.h, {0, 0, ow, oh});
        shapes_.push_back(s);
    }
    for (Steady& s : shapes_) {
        if (size_t(s.w) * size_t(s.h) <= size_t(soft::SteadyCopies::kBandPixels)) continue;
        for (const Steady& o : shapes_)
            if (o.picture == s.picture && o.w == s.w && o.h == s.h && o.quarter == s.quarter &&
                o.rows.to > o.rows.from) {
                const bool none = s.rows.to <= s.rows.from;
                s.rows = {none ? o.rows.from : std::min(s.rows.from, o.rows.from),
                          none ? o.rows.to : std::max(s.rows.to, o.rows.to)};
            }
    }
    // (each entry found again: the cache may have grown since, moving them)
    for (const Steady& s : shapes_)
        if (TextureCache::Entry* t = textures_.For(s.picture, nowMs_))
            textures_.Steady(*t, s.picture, s.w, s.h, s.quarter, frame_, s.rows);
}

void Painter::SoftPicture(const DrawItem& d) {
    TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
    if (!t) return;
    const Picture& p = *PictureBank::Get().At(d.picture);
    TextureCache::LearnPixels(*t, p);
    soft::DrawPicture(target_, d, p, {t->opaque, t->uniform}, &t->copies, frame_, clip_);
}

void Painter::DrawPicture(const DrawItem& d) {
    if (software_) {
        SoftPicture(d);
        return;
    }
    TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
    if (!t || d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    SDL_Texture* tex = textures_.Original(*t, d.picture);
    if (!tex) return;
    bool flipX = d.flipX, flipY = d.flipY;
    float x0 = -d.w * 0.5f, x1 = x0 + d.w * fill, y0 = -d.h * 0.5f, y1 = d.h * 0.5f;
    float cx = d.cx, cy = d.cy, rotation = d.rotation;
    soft::Rgba8 col = ToRgba8(d.color);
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
        vx.color = {col.r, col.g, col.b, col.a};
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

void Painter::DrawRect(float x, float y, float w, float h, Color c, const soft::Rect& clip) {
    SetClip(clip);
    Flush();
    soft::Rgba8 col = ToRgba8(c);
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
    const soft::Rgba8 col = ToRgba8(c);
    if (software_) {
        soft::FillRounded(target_, x, y, w, h, radius, col,
                          clipSet_ ? clip_ : soft::Rect{0, 0, 1 << 20, 1 << 20});
        return;
    }
    if (!rounded_) {
        const std::vector<std::uint32_t>& stamp = soft::RoundedStamp();
        rounded_ =
            textures_.Upload(stamp.data(), 2 * soft::kRoundR + 1, 2 * soft::kRoundR + 1, nullptr);
        if (!rounded_) return;
    }
    SDL_SetTextureColorMod(rounded_, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(rounded_, col.a);
    soft::ForRoundedPieces(
        x, y, w, h, radius,
        [&](int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh) {
            if (dw <= 0 || dh <= 0) return;
            SDL_Rect s{sx, sy, sw, sh};
            SDL_FRect dr{dx, dy, dw, dh};
            SDL_RenderCopyF(r_, rounded_, &s, &dr);
        });
}

void Painter::DrawLabel(const std::string& text, float fontPx, bool bold, float x, float y, float w,
                        float h, TextAlign align, Color color, bool wrap) {
    if (text.empty() || !texts_.HasFonts()) return;
    int px = std::max(4, int(std::lround(fontPx)));
    int wrapWidth = 0;
    if (wrap || text.find('\n') != std::string::npos) wrapWidth = std::max(1, int(std::lround(w)));
    RenderedText* t = texts_.Get(text, px, bold, 0, wrapWidth, align, frame_);
    if (!t) return;
    float tx = align == TextAlign::Left    ? x
               : align == TextAlign::Right ? x + w - t->w
                                           : x + (w - t->w) * 0.5f;
    float ty = y + (h - t->h) * 0.5f;
    BlitText(*t, std::round(tx), std::round(ty), ToRgba8(color), soft::Rgba8{0, 0, 0, 0});
}

void Painter::BlitText(const RenderedText& t, float x, float y, soft::Rgba8 fill,
                       soft::Rgba8 outline) {
    if (software_) {
        soft::Rect clip = clipSet_ ? clip_ : soft::Rect{0, 0, 1 << 20, 1 << 20};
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

void Painter::DrawText(const DrawItem& d, const soft::Rect& clip) {
    float tx = 0, ty = 0;
    RenderedText* t = texts_.Layout(d, &tx, &ty, frame_);
    if (!t) return;
    soft::Rect held = clip;
    PixelRect box;
    if (soft::HeldClip(d, t->w, t->h, &box)) {
        held = Intersect(clip, Round(box));
        if (soft::Empty(held)) return;
    }
    SetClip(held);
    Flush();
    soft::Rgba8 oc = ToRgba8(d.outline);
    oc.a = Uint8(std::lround(oc.a * Clamp01(d.color.a)));
    BlitText(*t, tx, ty, ToRgba8(d.color), oc);
}

soft::Rect Painter::Bounds(const DrawItem& d, const soft::Rect& view) {
    soft::Rect box{0, 0, 0, 0};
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
            if (RenderedText* t = texts_.Layout(d, &tx, &ty, frame_)) {
                int o = t->outlinePx + 1;
                box = {int(tx) - o, int(ty) - o, t->w + 2 * o, t->h + 2 * o};
            }
            break;
        }
        case DrawItem::Kind::Rect:
            box = Round({d.cx - d.w * 0.5f - 1, d.cy - d.h * 0.5f - 1, d.w + 2, d.h + 2});
            break;
    }
    soft::Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
    return Intersect(box, clip);
}

void Painter::DrawItems(const DrawList& list, const std::vector<soft::Rect>& masks,
                        const soft::Rect& view, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const DrawItem& d = list.items[i];
        if (i < hidden_.size() && hidden_[i]) continue;  // nothing of it would show
        soft::Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
        if (!boxes_.empty()) {
            // Redrawing a changed region only: what does not reach into it stays as it is.
            if (boxes_[i].w <= 0 || !soft::Overlaps(boxes_[i], view)) continue;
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
                soft::Rect box = Round({d.cx - ex - 1, d.cy - ey - 1, 2 * ex + 2, 2 * ey + 2});
                for (const soft::Rect& m : masks) {
                    soft::Rect part = Intersect(Intersect(m, clip), box);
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

void Painter::DrawBase(const soft::Rect& view, Color clear, int ow, int oh) {
    clear.a = 1;
    if (software_) {
        soft::Rect all{0, 0, ow, oh};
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

size_t Painter::KeepStillFront(const DrawList& list, const std::vector<soft::Rect>& masks,
                               const soft::Rect& view, std::uint64_t base, int ow, int oh) {
    // A picture's look changed (a ready copy made or given back) since the front was drawn:
    // it is drawn again with the new look, or it would differ from the items drawn over it.
    if (frontGeneration_ != textures_.Generation()) front_.Forget();
    soft::StillFront::Plan plan = front_.Update(hashes_.Items(list), base, ow, oh);
    if (plan.remake) {
        frontGeneration_ = textures_.Generation();
        soft::Target screen = target_;
        target_ = {front_.Pixels(), ow, ow, oh};
        clipSet_ = false;
        DrawBase(view, list.clear, ow, oh);
        DrawItems(list, masks, view, 0, plan.start);
        target_ = screen;
        clipSet_ = false;
    }
    return plan.start;
}

void Painter::Draw(const DrawList& list, const std::vector<OverlayCard>& cards) {
    struct Spent {  // the items' hashes belong to this frame only
        soft::FrameHash& hashes;
        ~Spent() { hashes.Spend(); }
    } spent{hashes_};
    ++frame_;
    nowMs_ = SDL_GetTicks64();
    clipSet_ = false;
    boxes_.clear();
    damage_.clear();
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
    damage_.assign(1, soft::Rect{0, 0, ow, oh});
    moved_ = long(ow) * long(oh);
    struct Unlock {
        SDL_Surface* s;
        ~Unlock() {
            if (s && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        }
    } unlock{surface};
    soft::Rect view = Intersect(Round({Screen::viewX, Screen::viewY, Screen::viewW, Screen::viewH}),
                                {0, 0, ow, oh});
    if (view.w <= 0 || view.h <= 0) {
        if (software_) {
            soft::Fill(target_, {0, 0, ow, oh}, {0, 0, ow, oh}, {0, 0, 0, 255});
        } else {
            SDL_RenderSetClipRect(r_, nullptr);
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderClear(r_);
        }
        screen_.Invalidate();
        under_.Invalidate();
        coverShown_ = false;
        return;
    }
    if (software_) {
        FindHidden(list, view);
        NoteSteadyShapes(list, ow, oh);
    } else {
        hidden_.clear();
        hiddenItems_ = 0;
    }
    const std::vector<soft::Rect>& masks = KeptMasks(list.masks);
    size_t n = list.items.size();
    soft::Hasher bh;
    bh.I(ow), bh.I(oh), bh.I(view.x), bh.I(view.y), bh.I(view.w), bh.I(view.h);
    bh.C(list.clear);
    for (const soft::Rect& m : masks) bh.I(m.x), bh.I(m.y), bh.I(m.w), bh.I(m.h);
    std::uint64_t base = bh.h;

    // A see-through picture over (nearly) the whole screen at the end of the list (the red
    // flash of a match, a panel's dimming cover, a fade) changes every pixel it fades, but not
    // what lies under it: that is kept in a picture of its own, drawn as if the cover were not
    // there, and the cover is blended over a copy of it.
    size_t covers = software_ && retained_ && cards.empty() ? TrailingCovers(list, view) : 0;
    std::vector<soft::Rect> drawnLayer{view};
    covers_ = covers;
    bool sameCoverView =
        coverShown_ && SameRect(coverView_, view) && coverW_ == ow && coverH_ == oh;
    if (covers > 0) {
        std::vector<std::uint32_t>& underPx = under_.Pixels(ow, oh);
        const soft::Target under{underPx.data(), ow, ow, oh};
        // A cover's first frame: the picture under it starts as a copy of what the target
        // shows, and is drawn again only where that changed, instead of whole.
        if (!under_.Valid() && screen_.Valid()) {
            soft::Copy(under, target_, {0, 0, ow, oh});
            under_.Adopt(screen_);
        }
        soft::Target screen = target_;
        target_ = under;
        std::vector<soft::Rect> drawn =
            DrawLayer(list, n - covers, masks, view, base, ow, oh, under_, cards);
        target_ = screen;
        boxes_.clear();
        clipSet_ = false;
        CoverOver(list, masks, view, n - covers, under, drawn, ow, oh);
        moved_ = Area(damage_);  // under a cover: what the display is sent anew
        screen_.Invalidate();    // it shows the cover now
        lastCoverMs_ = nowMs_;
    } else {
        // The first frame after a cover: where the cover was not clear, the target gets the
        // picture under it back, and then shows what that picture shows, so it is drawn again
        // only where that changed.
        std::vector<soft::Rect> uncovered;
        if (sameCoverView && under_.Valid() && under_.Kept().size() == size_t(ow) * size_t(oh)) {
            uncovered = OutsideHoles(view, coverHoles_);
            const soft::Target under{const_cast<std::uint32_t*>(under_.Kept().data()), ow, ow, oh};
            for (const soft::Rect& r : uncovered) soft::Copy(target_, under, r);
            screen_.Adopt(under_);
            plainShown_.clear();
        }
        coverShown_ = false;
        drawnLayer = DrawLayer(list, n, masks, view, base, ow, oh, screen_, cards);
        if (!uncovered.empty() && (damage_.size() != 1 || !SameRect(damage_[0], {0, 0, ow, oh}))) {
            const std::vector<soft::Rect> shown = OutsideHolesToShow(view, coverHoles_);
            damage_.insert(damage_.end(), shown.begin(), shown.end());
        }
        if (!uncovered.empty()) moved_ = Area(damage_);  // the cover went: that moved too
        under_.Invalidate();
        if (nowMs_ - lastCoverMs_ >= underHoldMs_) under_.Release();
    }
    // The cards are drawn again over what the layer drew, and only there: the same cards as in
    // the last frame still show everywhere else (other cards made the frame be drawn whole).
    for (const soft::Rect& r : cards.empty() ? std::vector<soft::Rect>{} : drawnLayer) {
        cardClip_ = r;
        SetClip(r);
        Flush();
        soft::DrawOverlayCards(*this, cards, view);
    }
    cardClip_ = {0, 0, 1 << 20, 1 << 20};
    Flush();
    if (!software_) SDL_RenderSetClipRect(r_, nullptr);
    clipSet_ = false;
    texts_.Trim(frame_);
    textures_.Trim(nowMs_, frame_);
}

size_t Painter::KeptBytes() const {
    return size_t(front_.Width()) * size_t(front_.Height()) * sizeof(std::uint32_t) +
           under_.Bytes();
}

size_t Painter::TrailingCovers(const DrawList& list, const soft::Rect& view) {
    long viewArea = long(view.w) * long(view.h);
    size_t covers = 0;
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& d = list.items[i];
        if (d.kind == DrawItem::Kind::Text || d.clipped || d.masked) break;
        soft::Rect box = Intersect(Round({d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h}), view);
        if (long(box.w) * long(box.h) * 10 < viewArea * 6) break;
        bool seeThrough = d.color.a < 1.0f;
        if (d.kind == DrawItem::Kind::Picture) {
            TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
            if (!t) break;
            TextureCache::LearnPixels(*t, *PictureBank::Get().At(d.picture));
            seeThrough = seeThrough || !t->opaque;
        }
        if (!seeThrough) break;
        ++covers;
    }
    return covers;
}

std::vector<soft::Span> Painter::CoverHoles(const DrawList& list, const soft::Rect& view,
                                            size_t from, bool* overAll) {
    constexpr int kFar = 1 << 30;
    std::vector<soft::Span> rows(size_t(view.h), soft::Span{-kFar, kFar});
    bool known = true;
    soft::Rect blended{0, 0, 0, 0};
    for (size_t i = from; i < list.items.size() && known; ++i) {
        const DrawItem& d = list.items[i];
        TextureCache::Entry* t =
            d.kind == DrawItem::Kind::Picture ? textures_.For(d.picture, nowMs_) : nullptr;
        known =
            t && soft::NarrowToClear(d, *PictureBank::Get().At(d.picture), {t->opaque, t->uniform},
                                     &t->copies, frame_, view.y, rows, &blended);
    }
    // One cover blended from its ready copy over every pixel of the view.
    *overAll = known && from + 1 == list.items.size() && SameRect(Intersect(blended, view), view);
    std::vector<soft::Span> holes(size_t((view.h + kCoverBand - 1) / kCoverBand));
    if (!known) return holes;
    for (size_t b = 0; b < holes.size(); ++b) {
        soft::Span hole{view.x, view.x + view.w};
        for (size_t y = b * kCoverBand; y < std::min(rows.size(), (b + 1) * kCoverBand); ++y)
            hole = {std::max(hole.from, rows[y].from), std::min(hole.to, rows[y].to)};
        if (hole.to > hole.from) holes[b] = hole;
    }
    return holes;
}

std::vector<soft::Rect> Painter::OutsideHolesToShow(const soft::Rect& view,
                                                    const std::vector<soft::Span>& holes) {
    std::vector<soft::Span> coarse((holes.size() + kShownBands - 1) / kShownBands);
    for (size_t g = 0; g < coarse.size(); ++g) {
        soft::Span hole{view.x, view.x + view.w};
        for (size_t b = g * kShownBands; b < std::min(holes.size(), (g + 1) * kShownBands); ++b)
            hole = {std::max(hole.from, holes[b].from), std::min(hole.to, holes[b].to)};
        if (hole.to > hole.from) coarse[g] = hole;
    }
    return OutsideHoles(view, coarse, kCoverBand * kShownBands);
}

std::vector<soft::Rect> Painter::OutsideHoles(const soft::Rect& view,
                                              const std::vector<soft::Span>& holes, int band) {
    std::vector<soft::Rect> out;
    for (size_t b = 0; b < holes.size(); ++b) {
        const int y = view.y + int(b) * band;
        const int h = std::min(band, view.y + view.h - y);
        const soft::Span& hole = holes[b];
        if (hole.to <= hole.from) {
            out.push_back({view.x, y, view.w, h});
            continue;
        }
        if (hole.from > view.x) out.push_back({view.x, y, hole.from - view.x, h});
        if (hole.to < view.x + view.w) out.push_back({hole.to, y, view.x + view.w - hole.to, h});
    }
    return out;
}

void Painter::CoverOver(const DrawList& list, const std::vector<soft::Rect>& masks,
                        const soft::Rect& view, size_t from, const soft::Target& under,
                        const std::vector<soft::Rect>& drawn, int ow, int oh) {
    // Where every cover is clear (the middle of the red flash), the target shows the picture
    // under them unchanged: after a frame with covers it already does there, and needs only
    // what was drawn under them anew.
    bool overAll = false;
    std::vector<soft::Span> holes = CoverHoles(list, view, from, &overAll);
    bool kept = coverShown_ && SameRect(coverView_, view) && coverW_ == ow && coverH_ == oh &&
                coverHoles_.size() == holes.size();
    std::vector<soft::Span> shown = holes;
    if (kept) {
        for (size_t b = 0; b < shown.size(); ++b) {
            shown[b] = {std::max(holes[b].from, coverHoles_[b].from),
                        std::min(holes[b].to, coverHoles_[b].to)};
            if (shown[b].to <= shown[b].from) shown[b] = {0, 0};
        }
    }
    std::vector<soft::Rect> around = OutsideHoles(view, shown);
    redrawnPixels_ = 0;
    if (kept) {
        // Outside the holes every pixel gets the picture under the covers below (blended from
        // it, or copied first): what was drawn under them anew is copied only inside them.
        for (const soft::Rect& r : drawn) {
            redrawnPixels_ += long(r.w) * long(r.h);
            const int first = std::max(0, (r.y - view.y) / kCoverBand);
            for (size_t b = size_t(first); b < shown.size(); ++b) {
                const int y = view.y + int(b) * kCoverBand;
                if (y >= r.y + r.h) break;
                const int x0 = std::max(r.x, shown[b].from);
                const int x1 = std::min(r.x + r.w, shown[b].to);
                const int top = std::max(r.y, y);
                const int bottom = std::min({r.y + r.h, y + kCoverBand, view.y + view.h});
                if (x1 > x0 && bottom > top)
                    soft::Copy(target_, under, {x0, top, x1 - x0, bottom - top});
            }
        }
    } else {
        // Drawn whole, as if nothing were known of the covers' clear parts.
        soft::Copy(target_, under, {0, 0, ow, oh});
        redrawnPixels_ = long(view.w) * long(view.h);
        around.assign(1, view);
    }
    // The one cover over the whole view takes each pixel from the picture under it as it
    // blends (one pass instead of a copy and then a blend).
    const bool oneGo = kept && overAll;
    if (oneGo) target_.from = under.px, target_.fromPitch = under.pitch;
    for (const soft::Rect& r : around) {
        if (kept && !oneGo) soft::Copy(target_, under, r);
        if (kept) redrawnPixels_ += long(r.w) * long(r.h);
        // The covers are blended once over each pixel outside the holes; inside them they are
        // clear and would change nothing.
        DrawItems(list, masks, r, from, list.items.size());
    }
    target_.from = nullptr;
    clipSet_ = false;
    redrawnPixels_ = std::min(redrawnPixels_, long(view.w) * long(view.h));
    if (kept) {
        damage_ = OutsideHolesToShow(view, shown);
        damage_.insert(damage_.end(), drawn.begin(), drawn.end());
    }
    coverShown_ = true;
    coverView_ = view;
    coverW_ = ow, coverH_ = oh;
    coverHoles_ = std::move(holes);
}

std::vector<soft::Rect> Painter::DrawLayer(const DrawList& list, size_t count,
                                           const std::vector<soft::Rect>& masks,
                                           const soft::Rect& view, std::uint64_t base, int ow,
                                           int oh, soft::KeptScreen& state,
                                           const std::vector<OverlayCard>& cards) {
    // The software path keeps two things from frame to frame. The unchanged front of the list
    // (the background, the board's squares and frame: whatever sorts below the first thing
    // that moved) as one picture, copied in instead of blending its items again; and the
    // target itself, which still shows the last frame, so only where something changed is
    // drawn again.
    size_t start = retained_ ? std::min(KeepStillFront(list, masks, view, base, ow, oh), count) : 0;
    std::vector<soft::KeptScreen::Keyed> keyed, plain;  // plain: without the pictures' looks
    std::vector<soft::Rect> regions{view};
    bool partial = false;
    const std::uint64_t cardsKey = soft::FrameHash::CardsKey(cards);
    if (retained_) {
        keyed.reserve(count);
        const std::vector<std::uint64_t>& own = hashes_.Items(list);
        // When a picture's look changed (a ready copy made or given back), what stays on
        // screen shows the old look: each item that shows it has a new key, and is drawn
        // again over its whole box, so no redrawn region meets the old look in a seam.
        plain.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const DrawItem& d = list.items[i];
            const std::uint64_t look =
                d.kind == DrawItem::Kind::Picture ? textures_.LookOf(d.picture) : 0;
            plain.push_back({own[i], Bounds(d, view)});
            keyed.push_back({own[i] ^ (look * 0x9E3779B97F4A7C15ull), plain.back().box});
        }
        if (state.Comparable(base, cardsKey)) {
            std::vector<soft::Rect> dirty = soft::KeptScreen::ChangedRegion(state.Items(), keyed);
            long area = 0;
            for (auto& r : dirty) area += long(r.w) * long(r.h);
            if (&state == &screen_) {
                // What moved sets the window's pace; a picture's new look alone is no move.
                moved_ = area;
                if (state.Generation() != textures_.Generation() &&
                    plainShown_.size() == state.Items().size())
                    moved_ = Area(soft::KeptScreen::ChangedRegion(plainShown_, plain));
            }
            if (area * 4 < long(view.w) * long(view.h) * 3) {
                regions = std::move(dirty);
                partial = true;
                if (&state == &screen_) damage_ = regions;
                for (auto& k : keyed) boxes_.push_back(k.box);
            }
        }
    }
    redrawnPixels_ = 0;
    for (const soft::Rect& r : regions) {
        redrawnPixels_ += long(r.w) * long(r.h);
        if (start > 0) {
            clipSet_ = false;
            soft::Copy(target_, {front_.Pixels(), front_.Width(), front_.Width(), front_.Height()},
                       r);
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
        if (&state == &screen_) plainShown_ = std::move(plain);
        state.Remember(base, cardsKey, keyed, textures_.Generation());
    }
    return regions;
}

}  // namespace velmora::sdl
