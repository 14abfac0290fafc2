/*
 * Works out where widgets lie on the design canvas and moves scrolled content. Hit tests and size
 * queries go through one walk up the parents, so they follow the current transforms and nothing is
 * cached. A scroll view is driven by BeginDrag, then Drag, then EndDrag; the velocity gathered
 * while dragging is what LateUpdate spends afterwards. Drag, wheel and glide all end in Clamp,
 * which keeps the content within its range.
 */
#include "platform/render/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace velmora {

namespace {
bool IsCanvasRoot(const GameObject* o) {
    for (auto& c : o->components())
        if (c->kinds & Component::kCanvas) return true;
    return false;
}

// Canvas space of an object: its transform chain up to (not including) the canvas root,
// summed from the top down. Widgets sit a few levels deep; the chain is kept on the stack.
void CanvasTransform(const GameObject* o, Vec2& pos, Vec2& scale) {
    pos = {0, 0};
    scale = {1, 1};
    constexpr size_t kShallow = 32;
    const GameObject* shallow[kShallow];
    std::vector<const GameObject*> deep;
    size_t n = 0;
    for (const GameObject* a = o; a && !IsCanvasRoot(a); a = a->parent()) {
        if (n < kShallow) {
            shallow[n] = a;
        } else {
            // The 33rd level copies the first 32 across once, so the vector then holds the whole
            // chain in the same order.
            if (deep.empty()) deep.assign(shallow, shallow + kShallow);
            deep.push_back(a);
        }
        ++n;
    }
    const GameObject* const* chain = deep.empty() ? shallow : deep.data();
    // A position is scaled by its ancestors only, so it is added before its own scale is
    // multiplied in. Parent at x 10 with scale 2, child at x 5: 10 + 5 * 2 = 20.
    for (size_t i = n; i-- > 0;) {
        const Transform& t = chain[i]->transform;
        pos = pos + Vec2{t.localPosition.x * scale.x, t.localPosition.y * scale.y};
        scale = {scale.x * t.localScale.x, scale.y * t.localScale.y};
    }
}
}  // namespace

// A mirrored widget has a negative scale; the absolute value keeps its size positive for the
// half-extent tests.
void UiRect::CanvasBox(Vec2* center, Vec2* canvasSize) const {
    Vec2 p, s;
    CanvasTransform(owner(), p, s);
    *center = p;
    *canvasSize = {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

Vec2 UiRect::CanvasCenter() const {
    Vec2 p, s;
    CanvasBox(&p, &s);
    return p;
}

Vec2 UiRect::CanvasSize() const {
    Vec2 p, s;
    CanvasBox(&p, &s);
    return s;
}

bool UiRect::CoversCanvas() const {
    Vec2 p, s;
    CanvasBox(&p, &s);
    return CoversCanvas(p, s);
}

bool UiRect::CoversCanvas(Vec2 p, Vec2 s) {
    // Half a unit of slack: scaled parents round what a layout wrote as 480 x 800.
    const float slack = 0.5f, halfW = 240, halfH = 400;
    // With the slack, a centred box 479 wide still counts: its left edge is at -239.5.
    return p.x - s.x * 0.5f <= -halfW + slack && p.x + s.x * 0.5f >= halfW - slack &&
           p.y - s.y * 0.5f <= -halfH + slack && p.y + s.y * 0.5f >= halfH - slack;
}

bool UiRect::Contains(Vec2 c) const {
    // A layer over the whole design screen is over the whole real screen too: a blocker
    // behind a panel must take a tap beside the canvas as well.
    if (CoversCanvas()) return true;
    Vec2 p = CanvasCenter(), s = CanvasSize();
    return std::fabs(c.x - p.x) <= s.x * 0.5f && std::fabs(c.y - p.y) <= s.y * 0.5f;
}

void UiButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (onClick) onClick();
}

// ---------------------------------------------------------------------------------------------

float ScrollRect::VerticalPosition() const {
    if (!content) return 0;
    // Content 1200 high in a view of 800 has a range of 400, so y = 100 gives 0.25. Content that
    // fits has no range and reports 0, which also avoids dividing by zero.
    float range = std::max(0.0f, contentHeight - viewSize.y);
    if (range <= 0) return 0;
    // content y = 0 shows the top; content y = range shows the bottom
    return Clamp01(content->transform.localPosition.y / range);
}

void ScrollRect::SetVerticalPosition(float p) {
    if (!content) return;
    float range = std::max(0.0f, contentHeight - viewSize.y);
    content->transform.localPosition.y = Clamp01(p) * range;
    if (bar) bar->value = Clamp01(p);
    Engine::Get().MarkChanged();
}

// With y up, the content rises to show its lower part but moves left to show its right part, hence
// 0 to rangeY against -rangeX to 0. Hitting an edge stops the glide on that axis only.
void ScrollRect::Clamp() {
    if (!content) return;
    float rangeY = std::max(0.0f, contentHeight - viewSize.y);
    float rangeX = std::max(0.0f, contentWidth - viewSize.x);
    auto& lp = content->transform.localPosition;
    if (lp.y < 0) lp.y = 0, velocity.y = 0;
    if (lp.y > rangeY) lp.y = rangeY, velocity.y = 0;
    if (lp.x > 0) lp.x = 0, velocity.x = 0;
    if (lp.x < -rangeX) lp.x = -rangeX, velocity.x = 0;
    if (bar) bar->value = VerticalPosition();
}

void ScrollRect::BeginDrag(Vec2 c) {
    dragging = true;
    last_ = start_ = c;
    velocity = {0, 0};
    lastTime_ = Time::unscaledTime;
}

void ScrollRect::Drag(Vec2 c) {
    if (!dragging || !content) return;
    Vec2 d = c - last_;
    if (!vertical) d.y = 0;
    if (!horizontal) d.x = 0;
    content->transform.localPosition.x += d.x;
    content->transform.localPosition.y += d.y;
    float dt = float(Time::unscaledTime - lastTime_);
    // Moves within one frame share the same time: they shift the content but leave the velocity
    // alone, as dt is 0. Otherwise old and new speed count half each: from rest, 10 units in 0.02
    // s gives 250.
    if (dt > 0)
        velocity = Vec2{velocity.x * 0.5f, velocity.y * 0.5f} + Vec2{d.x / dt, d.y / dt} * 0.5f;
    lastTime_ = Time::unscaledTime;
    last_ = c;
    Clamp();
    Engine::Get().MarkChanged();
}

void ScrollRect::EndDrag() {
    // The velocity stays, so LateUpdate carries on from the finger's speed.
    dragging = false;
}

void ScrollRect::Scroll(float units) {
    if (!content) return;
    content->transform.localPosition.y += units;
    velocity = {0, 0};
    Clamp();
    Engine::Get().MarkChanged();
}

void ScrollRect::LateUpdate() {
    if (dragging || !content) return;
    // Decay alone would not bring the speed to zero, so below 1 unit per second on both axes the
    // glide ends, and a resting list no longer marks a change.
    if (std::fabs(velocity.x) < 1 && std::fabs(velocity.y) < 1) {
        velocity = {0, 0};
        return;
    }
    float dt = Time::unscaledDeltaTime;
    content->transform.localPosition.x += velocity.x * dt;
    content->transform.localPosition.y += velocity.y * dt;
    // Raising to dt makes the slowdown independent of frame rate: at 0.135, two half-second steps
    // keep about 0.367 each, together 0.135.
    float keep = std::pow(decelerationRate, dt);
    velocity = velocity * keep;
    Clamp();
    Engine::Get().MarkChanged();
}

}  // namespace velmora
