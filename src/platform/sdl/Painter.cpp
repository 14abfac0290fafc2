#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/sdl/PixelMath.h"
#include "platform/sdl/SoftBlit.h"

namespace velmora::sdl {

using px::Div255;
using px::Intersect;
using px::Round;
using px::SameRect;
using px::ToSdl;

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

namespace {
// The shape (whole pixels, quarter turns) at which the software path draws `d` from a ready
// copy; false when it draws it otherwise (stretched, turned, a fill, one colour all over).
// SoftPicture follows the same rules.
bool CopyShape(const DrawItem& d, const Picture& p, const TextureCache::Entry& t, int* w, int* h,
               int* quarter) {
    if (d.w <= 0 || d.h <= 0 || d.fill < 1.0f) return false;
    float turned = std::fabs(std::remainder(d.rotation, 90.0f));
    if (t.uniform && turned < 1e-3f) return false;
    float turns = d.rotation / 90.0f;
    int q = int(std::lround(turns)) & 3;
    if (std::fabs(turns - std::round(turns)) >= 1e-4f) return false;
    if (q == 2) q = 0;
    float sw = q == 0 ? d.w : d.h, sh = q == 0 ? d.h : d.w;  // as SoftPicture rounds them
    *w = int(std::lround(d.cx + sw * 0.5f)) - int(std::lround(d.cx - sw * 0.5f));
    *h = int(std::lround(d.cy + sh * 0.5f)) - int(std::lround(d.cy - sh * 0.5f));
    *quarter = q;
    if (*w <= 0) return false;
    return q != 0 || *w != p.w || *h != p.h || !t.opaque;
}
}  // namespace

void Painter::NoteSteadyShapes(const DrawList& list) {
    for (const DrawItem& d : list.items) {
        if (d.kind != DrawItem::Kind::Picture) continue;
        TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
        if (!t) continue;
        const Picture& p = *PictureBank::Get().At(d.picture);
        TextureCache::LearnPixels(*t, p);
        int w = 0, h = 0, quarter = 0;
        if (CopyShape(d, p, *t, &w, &h, &quarter))
            textures_.Steady(*t, d.picture, w, h, quarter, frame_);
    }
}

void Painter::SoftPicture(const DrawItem& d) {
    TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
    if (!t || d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    const Picture& p = *PictureBank::Get().At(d.picture);
    TextureCache::LearnPixels(*t, p);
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
    // Each edge on its nearest whole pixel: squares side by side at a fractional size share
    // their edge (a rounded width added to a rounded left edge would leave a one-pixel gap
    // between some of them, where what lies under the board shows through).
    int left = int(std::lround(d.cx - sw * 0.5f)), top = int(std::lround(d.cy - sh * 0.5f));
    int w = int(std::lround(d.cx + sw * 0.5f)) - left, h = int(std::lround(d.cy + sh * 0.5f)) - top;
    int shown = fill >= 1.0f ? w : int(std::lround(sw * fill));
    if (shown <= 0) return;
    const SteadyCopies::Copy* v = nullptr;
    // (a see-through picture at its own size too: a ready copy blends in half the time)
    if (fill >= 1.0f && (quarter != 0 || w != p.w || h != p.h || !t->opaque))
        v = textures_.Ready(*t, w, h, quarter, frame_);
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
    TextureCache::Entry* t = textures_.For(d.picture, nowMs_);
    if (!t || d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    SDL_Texture* tex = textures_.Original(*t, d.picture);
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
    const std::vector<std::uint32_t>& stamp = RoundedStamp();
    if (!software_ && !rounded_) {
        rounded_ = textures_.Upload(stamp.data(), 2 * kRoundR + 1, 2 * kRoundR + 1, nullptr);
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
            soft::Blit(target_, {stamp.data(), 2 * R + 1, 2 * R + 1}, {sx, sy, sw, sh},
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
    BlitText(*t, std::round(tx), std::round(ty), ToSdl(color), SDL_Color{0, 0, 0, 0});
}

void Painter::BlitText(const RenderedText& t, float x, float y, SDL_Color fill, SDL_Color outline) {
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

void Painter::DrawText(const DrawItem& d, const SDL_Rect& clip) {
    float tx = 0, ty = 0;
    RenderedText* t = texts_.Layout(d, &tx, &ty, frame_);
    if (!t) return;
    // A text bigger than its box by more than a line is held inside the box: it would
    // otherwise run over the panel around it.
    const float px = std::max(4.0f, d.fontPx);
    SDL_Rect held = clip;
    if (d.w > 0 && d.h > 0 && (float(t->h) > d.h + px || float(t->w) > d.w + 2 * px)) {
        const SDL_Rect box = Round({d.cx - d.w * 0.5f - px, d.cy - d.h * 0.5f - px * 0.25f,
                                    d.w + 2 * px, d.h + px * 0.5f});
        if (!SDL_IntersectRect(&clip, &box, &held)) return;
    }
    SetClip(held);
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
    SDL_Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
    return Intersect(box, clip);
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

size_t Painter::KeepStillFront(const DrawList& list, const std::vector<SDL_Rect>& masks,
                               const SDL_Rect& view, std::uint64_t base, int ow, int oh) {
    // A picture's look changed (a ready copy made or given back) since the front was drawn:
    // it is drawn again with the new look, or it would differ from the items drawn over it.
    if (frontGeneration_ != textures_.Generation()) front_.Forget();
    StillFront::Plan plan = front_.Update(hashes_.Items(list), base, ow, oh);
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
        FrameHash& hashes;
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
    damage_.assign(1, SDL_Rect{0, 0, ow, oh});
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
        screen_.Invalidate();
        under_.Invalidate();
        return;
    }
    if (software_) NoteSteadyShapes(list);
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
        std::vector<std::uint32_t>& underPx = under_.Pixels(ow, oh);
        soft::Target screen = target_;
        target_ = {underPx.data(), ow, ow, oh};
        DrawLayer(list, n - covers, masks, view, base, ow, oh, under_, cards);
        target_ = screen;
        soft::Copy(target_, {underPx.data(), ow, ow, oh}, {0, 0, ow, oh});
        boxes_.clear();
        clipSet_ = false;
        DrawItems(list, masks, view, n - covers, n);
        screen_.Invalidate();  // it shows the cover now
        redrawnPixels_ = long(view.w) * long(view.h);
    } else {
        DrawLayer(list, n, masks, view, base, ow, oh, screen_, cards);
        under_.Invalidate();
    }
    if (!cards.empty()) {
        SetClip(view);
        Flush();
        DrawOverlayCards(*this, cards, view);
    }
    Flush();
    if (!software_) SDL_RenderSetClipRect(r_, nullptr);
    clipSet_ = false;
    texts_.Trim(frame_);
    textures_.Trim(nowMs_, frame_);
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

void Painter::DrawLayer(const DrawList& list, size_t count, const std::vector<SDL_Rect>& masks,
                        const SDL_Rect& view, std::uint64_t base, int ow, int oh, KeptScreen& state,
                        const std::vector<OverlayCard>& cards) {
    // The software path keeps two things from frame to frame. The unchanged front of the list
    // (the background, the board's squares and frame: whatever sorts below the first thing
    // that moved) as one picture, copied in instead of blending its items again; and the
    // target itself, which still shows the last frame, so only where something changed is
    // drawn again.
    size_t start = retained_ ? std::min(KeepStillFront(list, masks, view, base, ow, oh), count) : 0;
    std::vector<KeptScreen::Keyed> keyed;
    std::vector<SDL_Rect> regions{view};
    bool partial = false;
    if (retained_) {
        keyed.reserve(count);
        const std::vector<std::uint64_t>& own = hashes_.Items(list);
        std::uint64_t below = base;
        for (size_t i = 0; i < count; ++i) {
            keyed.push_back(
                {own[i] ^ (below * 0x9E3779B97F4A7C15ull), Bounds(list.items[i], view)});
            below = own[i];
        }
        // When a picture's look changed (a ready copy made or given back), what stays on
        // screen shows the old look, and a redrawn region would meet it in a seam: the frame
        // is drawn whole.
        if (state.Comparable(base, !cards.empty()) &&
            state.Generation() == textures_.Generation()) {
            std::vector<SDL_Rect> dirty = KeptScreen::ChangedRegion(state.Items(), keyed);
            long area = 0;
            for (auto& r : dirty) area += long(r.w) * long(r.h);
            if (area * 4 < long(view.w) * long(view.h) * 3) {
                regions = std::move(dirty);
                partial = true;
                if (&state == &screen_) damage_ = regions;
                for (auto& k : keyed) boxes_.push_back(k.box);
            }
        }
    }
    redrawnPixels_ = 0;
    for (const SDL_Rect& r : regions) {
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
    if (retained_) state.Remember(base, !cards.empty(), keyed, textures_.Generation());
}

}  // namespace velmora::sdl
