#include "platform/web/CanvasPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/soft/PixelMath.h"
#include "platform/soft/TextFit.h"

namespace velmora::web {

using soft::Intersect;
using soft::Round;
using soft::ToRgba8;

static_assert(std::endian::native == std::endian::little,
              "Rgba() is laid out for little-endian words");

namespace {
// Ready copies are memory on top of the bank: past this the least recently drawn go.
constexpr size_t kCopyBudget = 4u << 20;
// A picture not drawn for this many frames gives its copies back.
constexpr std::uint64_t kCopyLife = 480;
// A copy as big as a good part of the canvas (a background, a panel) goes as soon as its
// picture has left the screen for a couple of frames: one is a canvas's worth of memory, and
// the next screen's are made a few frames after it comes, so kept longer the old screen's and
// the new one's would all be held at once (wasm memory never shrinks: that peak stays).
constexpr std::uint64_t kBigCopyGone = 2;
constexpr size_t kBigCopyCanvasShare = 4;  // a quarter of the canvas's pixels or more
}  // namespace

CanvasPainter::CanvasPainter(std::string regularFontFile, std::string boldFontFile)
    : text_(regularFontFile, boldFontFile) {}

CanvasPainter::~CanvasPainter() = default;

size_t CanvasPainter::HeldBytes() const {
    size_t bytes = rgba_.size() * 4 + size_t(front_.Width()) * size_t(front_.Height()) * 4;
    for (const Look& l : looks_) bytes += l.copies.Bytes() + l.copies.PendingBytes();
    return bytes + text_.Bytes();
}

CanvasPainter::Look* CanvasPainter::LookOf(int picture) {
    const Picture* p = PictureBank::Get().At(picture);
    if (!p || p->w <= 0 || p->h <= 0 || p->px.size() < size_t(p->w) * size_t(p->h)) return nullptr;
    if (size_t(picture) >= looks_.size()) looks_.resize(size_t(picture) + 1);
    Look& l = looks_[size_t(picture)];
    const int rev = PictureBank::Get().Revision(picture);
    if (l.revision != rev) {
        if (!l.copies.Empty()) ++generation_;
        l = Look{};
        l.revision = rev;
    }
    if (!l.known) {
        l.kind = soft::KindOf(*p);
        l.known = true;
    }
    l.used = frame_;
    return &l;
}

void CanvasPainter::NoteSteadyShapes(const DrawList& list) {
    for (const DrawItem& d : list.items)
        if (d.kind == DrawItem::Kind::Picture) LookOf(d.picture);
    // Before this frame makes any copy: the big ones of pictures that have left.
    const size_t big = size_t(w_) * size_t(h_) * 4 / kBigCopyCanvasShare;
    for (Look& l : looks_)
        if (l.used + kBigCopyGone <= frame_ && l.copies.Bytes() + l.copies.PendingBytes() >= big) {
            const bool looked = !l.copies.Empty();  // a copy under way showed nothing yet
            l.copies.Clear();
            if (looked) ++generation_;
        }
    for (const DrawItem& d : list.items) {
        if (d.kind != DrawItem::Kind::Picture) continue;
        Look* l = LookOf(d.picture);
        if (!l) continue;
        const Picture& p = *PictureBank::Get().At(d.picture);
        int w = 0, h = 0, quarter = 0;
        if (!soft::CopyShape(d, p, l->kind, &w, &h, &quarter)) continue;
        bool made = false;
        l->copies.Get(p, w, h, quarter, frame_, &made, true, &bands_);
        // A copy at the picture's own size only blends faster: it looks the same.
        if (made && (quarter != 0 || w != p.w || h != p.h)) ++generation_;
    }
}

void CanvasPainter::TrimCopies() {
    // Once every 60 drawn frames: what is given back (and so how pictures look afterwards)
    // follows from the frames drawn, not from how fast they were.
    if (frame_ % 60 != 0) return;
    for (Look& l : looks_) l.copies.DropStalled(frame_);
    for (;;) {
        size_t bytes = 0;
        Look* oldest = nullptr;
        for (Look& l : looks_) {
            bytes += l.copies.Bytes();
            const soft::SteadyCopies::Copy* o = l.copies.Oldest();
            if (o && (!oldest || o->used < oldest->copies.Oldest()->used)) oldest = &l;
        }
        // A copy drawn in the last few frames stays whatever the budget: it would be made
        // again a few frames later, each time changing that picture's look.
        if (bytes <= kCopyBudget || !oldest || oldest->copies.Oldest()->used + 60 > frame_) break;
        oldest->copies.DropOldest();
        ++generation_;
    }
    for (Look& l : looks_)
        if (!l.copies.Empty() && frame_ - l.used > kCopyLife) {
            l.copies.Clear();
            ++generation_;
        }
}

bool CanvasPainter::Draw(const DrawList& list, const std::vector<OverlayCard>& cards) {
    struct Spent {  // the items' hashes belong to this frame only
        soft::FrameHash& hashes;
        ~Spent() { hashes.Spend(); }
    } spent{hashes_};
    const std::uint64_t fingerprint = hashes_.Fingerprint(list, cards);
    const int w = std::max(0, Screen::width), h = std::max(0, Screen::height);
    damage_.clear();
    if (drawn_ && fingerprint == shown_ && w == w_ && h == h_) return false;
    ++frame_;
    if (w != w_ || h != h_) {
        w_ = w, h_ = h;
        rgba_.assign(size_t(w) * size_t(h), 0xFF000000u);
        kept_.Invalidate();
    }
    target_ = {rgba_.data(), w, w, h, true};
    const soft::Rect all{0, 0, w, h};
    const soft::Rect view =
        Intersect(Round({Screen::viewX, Screen::viewY, Screen::viewW, Screen::viewH}), all);
    cachedItems_ = 0;
    damage_.assign(1, all);
    if (soft::Empty(view)) {
        soft::Fill(target_, all, all, {0, 0, 0, 255});
        kept_.Invalidate();
    } else {
        DrawFrame(list, cards, view);
    }
    text_.Trim(frame_);
    TrimCopies();
    shown_ = fingerprint;
    drawn_ = true;
    return true;
}

void CanvasPainter::DrawFrame(const DrawList& list, const std::vector<OverlayCard>& cards,
                              const soft::Rect& view) {
    const int w = w_, h = h_;
    NoteSteadyShapes(list);
    const std::vector<soft::Rect> masks = soft::DisjointMasks(list.masks);
    soft::Hasher bh;
    bh.I(w), bh.I(h), bh.I(view.x), bh.I(view.y), bh.I(view.w), bh.I(view.h);
    bh.C(list.clear);
    for (const soft::Rect& m : masks) bh.I(m.x), bh.I(m.y), bh.I(m.w), bh.I(m.h);
    const std::uint64_t base = bh.h;
    // The unchanged front of the list (the background, the board's squares and frame) is
    // kept as one picture and copied in instead of blending its items again. When a
    // picture's look changed since it was drawn, it is drawn again with the new look.
    if (frontGeneration_ != generation_) front_.Forget();
    const soft::StillFront::Plan plan = front_.Update(hashes_.Items(list), base, w, h);
    const size_t n = list.items.size();
    if (plan.remake) {
        frontGeneration_ = generation_;
        target_ = {front_.Pixels(), w, w, h, true};
        DrawBase(view, list.clear);
        DrawItems(list, masks, view, 0, plan.start, nullptr);
        target_ = {rgba_.data(), w, w, h, true};
    }
    cachedItems_ = plan.start;
    // The canvas still shows the last frame: only where an item came, went or changed (by
    // its key, which holds what it shows and where, or moved in the drawing order) is drawn again.
    // When a picture's look changed, what stays would show the old look beside the new: drawn
    // whole.
    std::vector<soft::KeptScreen::Keyed> keyed;
    keyed.reserve(n);
    const std::vector<std::uint64_t>& own = hashes_.Items(list);
    for (size_t i = 0; i < n; ++i) keyed.push_back({own[i], Bounds(list.items[i], view)});
    std::vector<soft::Rect> regions{view};
    std::vector<soft::Rect> boxes;
    const std::uint64_t cardsKey = soft::FrameHash::CardsKey(cards);
    if (kept_.Comparable(base, cardsKey) && kept_.Generation() == generation_) {
        std::vector<soft::Rect> dirty = soft::KeptScreen::ChangedRegion(kept_.Items(), keyed);
        long area = 0;
        for (const soft::Rect& r : dirty) area += long(r.w) * long(r.h);
        if (area * 4 < long(view.w) * long(view.h) * 3) {
            regions = std::move(dirty);
            damage_ = regions;
            for (const auto& k : keyed) boxes.push_back(k.box);
        }
    }
    const bool partial = !boxes.empty() || regions.empty();
    for (const soft::Rect& r : regions) {
        if (plan.start > 0)
            soft::Copy(target_, {front_.Pixels(), w, w, h, true}, r);
        else if (partial)
            soft::Fill(target_, r, r, ToRgba8({list.clear.r, list.clear.g, list.clear.b, 1}));
        else
            DrawBase(view, list.clear);
        DrawItems(list, masks, r, plan.start, n, partial ? &boxes : nullptr);
    }
    // The cards are drawn again over what was drawn, and only there: the same cards as in the
    // last frame still show everywhere else (other cards made the frame be drawn whole).
    for (const soft::Rect& r : cards.empty() ? std::vector<soft::Rect>{} : regions) {
        cardClip_ = r;
        soft::DrawOverlayCards(*this, cards, view);
    }
    kept_.Remember(base, cardsKey, keyed, generation_);
}

soft::Rect CanvasPainter::Bounds(const DrawItem& d, const soft::Rect& view) {
    soft::Rect box{0, 0, 0, 0};
    switch (d.kind) {
        case DrawItem::Kind::Picture: {
            const float rad = d.rotation * std::numbers::pi_v<float> / 180.0f;
            const float ex =
                0.5f * (std::fabs(d.w * std::cos(rad)) + std::fabs(d.h * std::sin(rad)));
            const float ey =
                0.5f * (std::fabs(d.w * std::sin(rad)) + std::fabs(d.h * std::cos(rad)));
            box = Round({d.cx - ex - 2, d.cy - ey - 2, 2 * ex + 4, 2 * ey + 4});
            break;
        }
        case DrawItem::Kind::Text: {
            float tx = 0, ty = 0;
            if (const TextPicture* t = text_.Layout(d, &tx, &ty, frame_)) {
                const int o = t->outlinePx + 1;
                box = {int(tx) - o, int(ty) - o, t->w + 2 * o, t->h + 2 * o};
            }
            break;
        }
        case DrawItem::Kind::Rect:
            box = Round({d.cx - d.w * 0.5f - 1, d.cy - d.h * 0.5f - 1, d.w + 2, d.h + 2});
            break;
    }
    const soft::Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
    return Intersect(box, clip);
}

void CanvasPainter::DrawBase(const soft::Rect& view, Color clear) {
    const soft::Rect all{0, 0, w_, h_};
    if (view.x > 0 || view.y > 0 || view.w < w_ || view.h < h_)
        soft::Fill(target_, all, all, {0, 0, 0, 255});  // the letterbox bars
    clear.a = 1;
    soft::Fill(target_, view, view, ToRgba8(clear));
}

void CanvasPainter::DrawItems(const DrawList& list, const std::vector<soft::Rect>& masks,
                              const soft::Rect& view, size_t from, size_t to,
                              const std::vector<soft::Rect>* boxes) {
    for (size_t i = from; i < to; ++i) {
        const DrawItem& d = list.items[i];
        // Redrawing a changed region only: what does not reach into it stays as it is.
        if (boxes && !soft::Overlaps((*boxes)[i], view)) continue;
        const soft::Rect clip = d.clipped ? Intersect(view, Round(d.clip)) : view;
        if (soft::Empty(clip)) continue;
        switch (d.kind) {
            case DrawItem::Kind::Picture: {
                if (!d.masked) {
                    DrawPicture(d, clip);
                    break;
                }
                // Inside the mask: the picture is drawn once into each mask rectangle it
                // touches; the rectangles do not overlap, so no pixel is drawn twice.
                float rad = d.rotation * std::numbers::pi_v<float> / 180.0f;
                float ex = 0.5f * (std::fabs(d.w * std::cos(rad)) + std::fabs(d.h * std::sin(rad)));
                float ey = 0.5f * (std::fabs(d.w * std::sin(rad)) + std::fabs(d.h * std::cos(rad)));
                const soft::Rect box =
                    Round({d.cx - ex - 1, d.cy - ey - 1, 2 * ex + 2, 2 * ey + 2});
                for (const soft::Rect& m : masks) {
                    const soft::Rect part = Intersect(Intersect(m, clip), box);
                    if (!soft::Empty(part)) DrawPicture(d, part);
                }
                break;
            }
            case DrawItem::Kind::Text:
                DrawText(d, clip);
                break;
            case DrawItem::Kind::Rect:
                soft::Fill(target_, Round({d.cx - d.w * 0.5f, d.cy - d.h * 0.5f, d.w, d.h}), clip,
                           ToRgba8(d.color));
                break;
        }
    }
}

void CanvasPainter::DrawPicture(const DrawItem& d, const soft::Rect& clip) {
    Look* l = LookOf(d.picture);
    if (!l) return;
    soft::DrawPicture(target_, d, *PictureBank::Get().At(d.picture), l->kind, &l->copies, frame_,
                      clip);
}

void CanvasPainter::DrawText(const DrawItem& d, const soft::Rect& clip) {
    float tx = 0, ty = 0;
    const TextPicture* t = text_.Layout(d, &tx, &ty, frame_);
    if (!t) return;
    soft::Rect held = clip;
    PixelRect box;
    if (soft::HeldClip(d, t->w, t->h, &box)) {
        held = Intersect(clip, Round(box));
        if (soft::Empty(held)) return;
    }
    soft::Rgba8 oc = ToRgba8(d.outline);
    oc.a = std::uint8_t(std::lround(oc.a * Clamp01(d.color.a)));
    BlitText(*t, int(tx), int(ty), ToRgba8(d.color), oc, held);
}

void CanvasPainter::BlitText(const TextPicture& t, int x, int y, soft::Rgba8 fill,
                             soft::Rgba8 outline, const soft::Rect& clip) {
    if (!t.outlinePixels.empty() && outline.a > 0)
        soft::Blit(target_, {t.outlinePixels.data(), t.ow, t.oh}, {0, 0, t.ow, t.oh},
                   {x - t.outlinePx, y - t.outlinePx, t.ow, t.oh}, clip, outline, false, false,
                   false);
    soft::Blit(target_, {t.fillPx.data(), t.w, t.h}, {0, 0, t.w, t.h}, {x, y, t.w, t.h}, clip, fill,
               false, false, false);
}

void CanvasPainter::Rect(float x, float y, float w, float h, Color c, const soft::Rect& clip) {
    soft::Fill(target_, Round({x, y, w, h}), Intersect(clip, cardClip_), ToRgba8(c));
}

void CanvasPainter::Rounded(float x, float y, float w, float h, float radius, Color c) {
    soft::FillRounded(target_, x, y, w, h, radius, ToRgba8(c), cardClip_);
}

void CanvasPainter::Label(const std::string& text, float fontPx, bool bold, float x, float y,
                          float w, float h, TextAlign align, Color color, bool wrap) {
    if (text.empty()) return;
    const int px = std::max(4, int(std::lround(fontPx)));
    int wrapWidth = 0;
    if (wrap || text.find('\n') != std::string::npos) wrapWidth = std::max(1, int(std::lround(w)));
    const TextPicture* t = text_.Get(text, px, bold, 0, wrapWidth, align, frame_);
    if (!t) return;
    const float tx = align == TextAlign::Left    ? x
                     : align == TextAlign::Right ? x + w - float(t->w)
                                                 : x + (w - float(t->w)) * 0.5f;
    const float ty = y + (h - float(t->h)) * 0.5f;
    BlitText(*t, int(std::round(tx)), int(std::round(ty)), ToRgba8(color), {0, 0, 0, 0}, cardClip_);
}

}  // namespace velmora::web
