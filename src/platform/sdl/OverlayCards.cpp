/*
 * Paints the service cards over the game through a CardCanvas, and makes the rounded white stamp
 * whose alpha holds a soft-edged disc. Cards arrive in layout units and are turned into pixels
 * with the scale and origin of Screen's view, so Screen must be set before drawing. Each card is
 * laid down from back to front: rim, background, title, body, countdown, buttons. List order is
 * therefore stacking order, and the dimming goes in just before the first modal card.
 */
#include "platform/sdl/OverlayCards.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Picture.h"

namespace velmora::sdl {

// Built on the first call and kept for the program's life, so the reference stays valid. The odd
// side, 2 * kRoundR + 1, gives the disc a single middle pixel.
const std::vector<std::uint32_t>& RoundedStamp() {
    static const std::vector<std::uint32_t> stamp = [] {
        int n = 2 * kRoundR + 1;
        std::vector<std::uint32_t> px(size_t(n) * size_t(n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Measures to the pixel's near edge, not its centre. With a radius of 10, the
                // pixel in the middle of a side is 9.5 away and gets alpha 10.5 - 9.5 = 1, while a
                // corner is about 13.4 away and clamps to 0.
                float dx = std::max(0.0f, std::fabs(float(i - kRoundR)) - 0.5f);
                float dy = std::max(0.0f, std::fabs(float(j - kRoundR)) - 0.5f);
                float a = Clamp01(kRoundR + 0.5f - std::sqrt(dx * dx + dy * dy));
                px[size_t(j) * size_t(n) + size_t(i)] =
                    MakeRgba(255, 255, 255, std::uint8_t(std::lround(a * 255)));
            }
        return px;
    }();
    return stamp;
}

void DrawOverlayCards(CardCanvas& canvas, const std::vector<OverlayCard>& cards,
                      const SDL_Rect& view) {
    // One scale serves both axes, so cards keep their proportions: a view twice as wide as kWidth
    // gives k = 2.
    float k = Screen::viewW / OverlayLayer::kWidth;
    auto X = [&](float x) { return Screen::viewX + x * k; };
    auto Y = [&](float y) { return Screen::viewY + y * k; };
    bool dimmed = false;
    for (const OverlayCard& card : cards) {
        // Done once however many modal cards there are: black at 0.6 leaves 40% of the game's
        // brightness, and a second pass would leave only 16%. Cards earlier in the list are
        // darkened too.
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
        // Low cards get a smaller corner: at 40 units high it is 12 units, not 16.
        float radius = std::min(16.0f * k, h * 0.3f);
        // The larger shape goes first, so 2 units of it stay visible around the background as a
        // rim.
        canvas.Rounded(x - 2 * k, y - 2 * k, w + 4 * k, h + 4 * k, radius + 2 * k,
                       {1, 1, 1, light ? 0.6f : 0.25f});
        canvas.Rounded(x, y, w, h, radius, bg);
        // Compared in layout units, before scaling, so a card keeps its style at any window size.
        bool small = card.rect.h < 100;
        float titlePx = (small ? 15.0f : 26.0f) * k, bodyPx = (small ? 12.0f : 18.0f) * k;
        float pad = (small ? 8.0f : 20.0f) * k;
        float top = y + pad;
        if (!card.title.empty()) {
            float th = titlePx * 1.3f;
            canvas.Label(card.title, titlePx, true, x + pad, top, w - 2 * pad, th,
                         small ? TextAlign::Left : TextAlign::Center, ink, false);
            top += th + (small ? 0 : pad * 0.5f);
        }
        if (!card.body.empty()) {
            float bottom = y + h - pad;
            // The body ends half a pad above the highest button. Button rectangles share the
            // cards' coordinates and are not relative to their card.
            for (auto& b : card.buttons) bottom = std::min(bottom, Y(b.rect.y) - pad * 0.5f);
            // Keeps room for one line even where title and buttons leave none and the difference
            // turns negative.
            float bh = std::max(bodyPx * 1.3f, bottom - top);
            canvas.Label(card.body, bodyPx, false, x + pad, top, w - 2 * pad,
                         small ? bodyPx * 1.3f : bh, small ? TextAlign::Left : TextAlign::Center,
                         ink, !small);
        }
        if (card.secondsLeft > 0) {
            // Rounded up, so 0.2 seconds left still reads 1 and the badge goes away at zero
            // without showing 0.
            std::string s = std::to_string(int(std::ceil(card.secondsLeft)));
            float d = (small ? 22.0f : 40.0f) * k;
            float bx = x + w - d - pad * 0.5f, by = y + pad * 0.5f;
            canvas.Rounded(bx, by, d, d, d * 0.5f, {0, 0, 0, 0.5f});
            canvas.Label(s, d * 0.5f, true, bx, by, d, d, TextAlign::Center, {1, 1, 1, 1}, false);
        }
        for (const OverlayButton& b : card.buttons) {
            float bx = X(b.rect.x), by = Y(b.rect.y), bw = b.rect.w * k, bh = b.rect.h * k;
            Color face = b.enabled ? Color{0.2f, 0.68f, 0.33f, 1} : Color{0.5f, 0.5f, 0.52f, 0.8f};
            // The shadow is the same shape 3 units lower, drawn before the face that covers most
            // of it.
            canvas.Rounded(bx, by + 3 * k, bw, bh, std::min(bh * 0.5f, 14 * k), {0, 0, 0, 0.3f});
            canvas.Rounded(bx, by, bw, bh, std::min(bh * 0.5f, 14 * k), face);
            canvas.Label(b.label, std::min(bh * 0.45f, 20 * k), true, bx, by, bw, bh,
                         TextAlign::Center,
                         b.enabled ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 1}, false);
        }
    }
}

}  // namespace velmora::sdl
