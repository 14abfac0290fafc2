#include "platform/soft/FrameHash.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"

namespace velmora::soft {

namespace {
int Byte(float v) {  // as the painter rounds a colour channel
    return int(std::uint8_t(Clamp01(v) * 255.0f + 0.5f));
}
}  // namespace

void FrameHash::Item(Hasher& h, const DrawItem& d, float steps) {
    // What can be seen: places and sizes to a quarter pixel (the software path, which puts
    // every upright picture on whole pixels, to a pixel), turns to a twentieth of a degree,
    // colours to the byte they are drawn with. A time bar that shrinks by a hundredth of a
    // pixel per frame does not make the screen be drawn again.
    auto q = [steps](float v) {  // no libm call: this runs for every item, every frame
        float x = v * steps;
        return std::int64_t(x >= 0 ? x + 0.5f : x - 0.5f);
    };
    auto c = [&](Color col) {
        h.I(Byte(col.r) | Byte(col.g) << 8 | Byte(col.b) << 16 | Byte(col.a) << 24);
    };
    h.I(int(d.kind));
    h.I(d.picture);
    if (d.picture >= 0) {
        h.I(PictureBank::Get().Revision(d.picture));
        // A part shown by a fill amount is stretched from the picture's own texels, cut at
        // a whole texel: a new cut samples the whole bar anew.
        if (d.fill < 1.0f)
            if (const Picture* p = PictureBank::Get().At(d.picture))
                h.I(std::lround(float(p->w) * Clamp01(d.fill)));
    }
    h.I(q(d.cx)), h.I(q(d.cy)), h.I(q(d.w)), h.I(q(d.h)), h.I(q(d.w * Clamp01(d.fill)));
    // The painter puts each edge of a picture on the nearest whole pixel by itself (upright,
    // or turned a quarter so that its width runs up the screen) and a centred text's corner a
    // half pixel off its centre, so an edge can move while the centre and size round as they
    // did: the edges count too, or such a frame would not be drawn (or drawn only in part).
    float fill = Clamp01(d.fill);
    float l = d.cx - d.w * 0.5f, t = d.cy - d.h * 0.5f;
    float ls = d.cx - d.h * 0.5f, ts = d.cy - d.w * 0.5f;
    h.I(q(l)), h.I(q(t)), h.I(q(l + d.w)), h.I(q(t + d.h)), h.I(q(l + d.w * fill));
    h.I(q(ls)), h.I(q(ts)), h.I(q(ls + d.h)), h.I(q(ts + d.w)), h.I(q(ls + d.h * fill));
    if (d.kind == DrawItem::Kind::Text) h.I(q(d.cx - 0.5f)), h.I(q(d.cy - 0.5f));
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

const std::vector<std::uint64_t>& FrameHash::Items(const DrawList& list) {
    if (!fresh_ || ownFor_ != &list || own_.size() != list.items.size()) {
        own_.clear();
        for (const DrawItem& d : list.items) {
            Hasher k;
            Item(k, d, steps_);
            own_.push_back(k.h);
        }
        ownFor_ = &list;
        fresh_ = true;
    }
    return own_;
}

std::uint64_t FrameHash::Fingerprint(const DrawList& list, const std::vector<OverlayCard>& cards) {
    fresh_ = false;  // the list has changed since the last call
    const std::vector<std::uint64_t>& own = Items(list);
    Hasher h;
    h.I(Screen::width);
    h.I(Screen::height);
    h.C(list.clear);
    for (std::uint64_t v : own) h.I(std::int64_t(v));
    for (const PixelRect& m : list.masks) h.F(m.x), h.F(m.y), h.F(m.w), h.F(m.h);
    Cards(h, cards);
    return h.h;
}

void FrameHash::Cards(Hasher& h, const std::vector<OverlayCard>& cards) {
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

std::uint64_t FrameHash::CardsKey(const std::vector<OverlayCard>& cards) {
    if (cards.empty()) return 0;
    Hasher h;
    h.F(Screen::cardsX), h.F(Screen::cardsY), h.F(Screen::cardsW), h.F(Screen::cardsH);
    Cards(h, cards);
    return h.h | 1;  // never 0
}

std::uint64_t FrameHash::Of(const DrawList& list, const std::vector<OverlayCard>& cards) {
    Hasher h;
    h.I(Screen::width);
    h.I(Screen::height);
    h.C(list.clear);
    for (const DrawItem& d : list.items) {
        Hasher k;
        Item(k, d);
        h.I(std::int64_t(k.h));
    }
    for (const PixelRect& m : list.masks) h.F(m.x), h.F(m.y), h.F(m.w), h.F(m.h);
    Cards(h, cards);
    return h.h;
}

}  // namespace velmora::soft
