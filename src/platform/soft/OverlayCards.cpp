/*
 * Works out where the parts of an overlay card go and paints them through the caller's canvas.
 * LayoutCard places everything in design units; DrawOverlayCards calls it for each card, then
 * scales and shifts the result to the screen. Placement runs badge, title, body, since each later
 * part makes room for the earlier ones and for the buttons, whose rects arrive already set.
 * RoundedStamp stands apart: it builds its pixels once and returns the same vector on later calls.
 */
#include "platform/soft/OverlayCards.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"

namespace velmora::soft {

const std::vector<std::uint32_t>& RoundedStamp() {
    static const std::vector<std::uint32_t> stamp = [] {
        int n = 2 * kRoundR + 1;
        std::vector<std::uint32_t> px(size_t(n) * size_t(n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float dx = std::max(0.0f, std::fabs(float(i - kRoundR)) - 0.5f);
                float dy = std::max(0.0f, std::fabs(float(j - kRoundR)) - 0.5f);
                // Alpha falls from 1 to 0 between distances 31.5 and 32.5. The middle row's end
                // texel lies at 31.5, so it is fully opaque and stretches into a solid side.
                float a = Clamp01(kRoundR + 0.5f - std::sqrt(dx * dx + dy * dy));
                px[size_t(j) * size_t(n) + size_t(i)] =
                    MakeRgba(255, 255, 255, std::uint8_t(std::lround(a * 255)));
            }
        return px;
    }();
    return stamp;
}

namespace {
// Touching edges do not count. A zero-width rect strictly inside another does, hence the width
// checks on the badge.
bool Overlaps(const OverlayRect& a, const OverlayRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

CardLayout LayoutCard(const OverlayCard& card) {
    CardLayout l;
    const OverlayRect& r = card.rect;
    l.small = r.h < 100;
    l.titlePx = l.small ? 15.0f : 26.0f;
    l.bodyPx = l.small ? 12.0f : 18.0f;
    const float pad = l.small ? 8.0f : 20.0f;
    if (card.secondsLeft > 0) {
        const float d = l.small ? 22.0f : 40.0f;
        l.badge = {r.x + r.w - d - pad * 0.5f, r.y + pad * 0.5f, d, d};
        // Left of whatever button stands in the corner, so the count never covers it.
        for (int guard = 0; guard < 4; ++guard) {
            // Moving left of one button can land the badge on another, so passes repeat until
            // nothing moves, four at most.
            bool moved = false;
            for (const OverlayButton& b : card.buttons)
                if (Overlaps(l.badge, b.rect)) {
                    l.badge.x = b.rect.x - d - pad * 0.5f;
                    moved = true;
                }
            if (!moved) break;
        }
    }
    float top = r.y + pad;
    if (!card.title.empty()) {
        float th = l.titlePx * 1.3f;
        l.title = {r.x + pad, top, r.w - 2 * pad, th};
        // The badge alone in the title's row: the title keeps its row and gives up the width
        // the badge takes (on both sides when centred, so it stays centred). Going below the
        // badge would push a short card's body past its bottom edge.
        bool buttonInRow = false;
        for (const OverlayButton& b : card.buttons) buttonInRow |= Overlaps(l.title, b.rect);
        if (!buttonInRow && l.badge.w > 0 && Overlaps(l.title, l.badge)) {
            // On a large card 600 wide at x 0, the title spans 20 to 580 and the badge starts at
            // 550: cut is 40, leaving 60 to 540, still centred on 300.
            const float cut = l.title.x + l.title.w - (l.badge.x - pad * 0.5f);
            l.title.w -= l.small ? cut : 2 * cut;
            if (!l.small) l.title.x += cut;
            // Too narrow to read: the full width comes back, so the title overlaps the badge again
            // and the loop below moves it down.
            if (l.title.w < 3 * l.titlePx) l.title = {r.x + pad, top, r.w - 2 * pad, th};
        }
        // A button or the badge in the title's row: the title goes below them.
        for (int guard = 0; guard < 4; ++guard) {
            bool moved = false;
            auto clear = [&](const OverlayRect& o) {
                if (o.w > 0 && Overlaps(l.title, o)) {
                    l.title.y = o.y + o.h + pad * 0.5f;
                    moved = true;
                }
            };
            for (const OverlayButton& b : card.buttons) clear(b.rect);
            clear(l.badge);
            if (!moved) break;
        }
        top = l.title.y + th + (l.small ? 0 : pad * 0.5f);
    }
    if (!card.body.empty()) {
        float bottom = r.y + r.h - pad;
        // Only buttons starting at or below the body's top limit its height; those higher up were
        // dealt with by the title.
        for (auto& b : card.buttons)
            if (b.rect.y >= top) bottom = std::min(bottom, b.rect.y - pad * 0.5f);
        // At least one line high, even when a button leaves less room or none.
        float bh = l.small ? l.bodyPx * 1.3f : std::max(l.bodyPx * 1.3f, bottom - top);
        l.body = {r.x + pad, top, r.w - 2 * pad, bh};
    }
    return l;
}

void DrawOverlayCards(CardCanvas& canvas, const std::vector<OverlayCard>& cards, const Rect& view) {
    // One factor, taken from the width, serves both axes, so cards keep their proportions.
    float k = Screen::cardsW / OverlayLayer::kWidth;
    auto X = [&](float x) { return Screen::cardsX + x * k; };
    auto Y = [&](float y) { return Screen::cardsY + y * k; };
    bool dimmed = false;
    for (const OverlayCard& card : cards) {
        // Dims once, just before the first modal card: cards earlier in the list are darkened,
        // that card and later ones are not.
        if (card.modal && !dimmed) {
            canvas.Rect(float(view.x), float(view.y), float(view.w), float(view.h), {0, 0, 0, 0.6f},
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
        // The rim is a larger shape under the face, its radius grown by the same 2 units so the
        // border stays even round the corners.
        canvas.Rounded(x - 2 * k, y - 2 * k, w + 4 * k, h + 4 * k, radius + 2 * k,
                       {1, 1, 1, light ? 0.6f : 0.25f});
        canvas.Rounded(x, y, w, h, radius, bg);
        const CardLayout l = LayoutCard(card);
        const bool small = l.small;
        if (l.title.w > 0)
            canvas.Label(card.title, l.titlePx * k, true, X(l.title.x), Y(l.title.y), l.title.w * k,
                         l.title.h * k, small ? TextAlign::Left : TextAlign::Center, ink, false);
        // Small cards get no wrapping, as their body box is a single line high.
        if (l.body.w > 0)
            canvas.Label(card.body, l.bodyPx * k, false, X(l.body.x), Y(l.body.y), l.body.w * k,
                         l.body.h * k, small ? TextAlign::Left : TextAlign::Center, ink, !small);
        if (l.badge.w > 0) {
            // Rounded up, so 2.1 seconds shows 3 and the count ends on 1, never 0.
            std::string s = std::to_string(int(std::ceil(card.secondsLeft)));
            float bx = X(l.badge.x), by = Y(l.badge.y), d = l.badge.w * k;
            canvas.Rounded(bx, by, d, d, d * 0.5f, {0, 0, 0, 0.5f});
            canvas.Label(s, d * 0.5f, true, bx, by, d, d, TextAlign::Center, {1, 1, 1, 1}, false);
        }
        for (const OverlayButton& b : card.buttons) {
            float bx = X(b.rect.x), by = Y(b.rect.y), bw = b.rect.w * k, bh = b.rect.h * k;
            Color face = b.enabled ? Color{0.2f, 0.68f, 0.33f, 1} : Color{0.5f, 0.5f, 0.52f, 0.8f};
            // The shadow goes first, 3 units lower, so only its bottom edge shows below the face.
            canvas.Rounded(bx, by + 3 * k, bw, bh, std::min(bh * 0.5f, 14 * k), {0, 0, 0, 0.3f});
            canvas.Rounded(bx, by, bw, bh, std::min(bh * 0.5f, 14 * k), face);
            canvas.Label(b.label, std::min(bh * 0.45f, 20 * k), true, bx, by, bw, bh,
                         TextAlign::Center,
                         b.enabled ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 1}, false);
        }
    }
}

}  // namespace velmora::soft
