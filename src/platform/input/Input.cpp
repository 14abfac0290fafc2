/*
 * Turns the raw pointer, key and wheel events queued by the Push calls into one steady state per
 * frame, then delivers each press to a button, a scroll list or a world collider. BeginFrame first
 * drains the queue into the frame flags and only then hit-tests. What a press lands on is kept in
 * the file-level handles, and the later frames of that press act on those. A widget under the
 * press shuts out the world's colliders. Points are window pixels in the queue, canvas units for
 * widgets and world units for colliders.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Ui.h"

namespace velmora {

namespace {
// What the current press started on.
Handle<GameObject> g_touchTarget;  // the collider's object
Handle<UiButton> g_button;
Handle<ScrollRect> g_scroll;
Vec2 g_pressCanvas{};
bool g_scrolling = false;
constexpr float kDragSlop = 12.0f;  // canvas units a press may wander before it becomes a drag

// The topmost widget under a canvas point: canvases by sorting order, later siblings on top.
UiRect* TopWidget(Vec2 c) {
    std::vector<Canvas*> canvases;
    for (auto* cv : Engine::Get().Canvases())
        if (cv && cv->owner()->activeInHierarchy()) canvases.push_back(cv);
    // The sort must be stable: canvases of equal order keep the engine's order, and since the last
    // match below wins, the later of them is on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    UiRect* hit = nullptr;
    for (auto* cv : canvases) {
        std::vector<UiRect*> rects;
        cv->owner()->GetAllInChildren(rects, false);
        for (auto* r : rects)
            if (r->raycastTarget && r->enabled && r->Contains(c)) hit = r;
    }
    return hit;
}

template <class T>
T* InParents(GameObject* o) {
    // The search starts at the object itself, so a label or icon inside a button leads to that
    // button.
    for (; o; o = o->parent())
        if (auto* t = o->Get<T>()) return t;
    return nullptr;
}
}  // namespace

UiRect* Input::WidgetAt(Vec2 canvasPoint) {
    return TopWidget(canvasPoint);
}

void Input::PushDown(Vec2 px) {
    queue_.push_back({Event::Down, px, Key::Back, 0});
}
void Input::PushMove(Vec2 px) {
    queue_.push_back({Event::Move, px, Key::Back, 0});
}
void Input::PushUp(Vec2 px) {
    queue_.push_back({Event::Up, px, Key::Back, 0});
}
void Input::PushKey(Key k) {
    queue_.push_back({Event::KeyDown, {}, k, 0});
}
void Input::PushWheel(float dy) {
    queue_.push_back({Event::Scroll, {}, Key::Back, dy});
}

void Input::Reset() {
    queue_.clear();
    down_ = held_ = up_ = overUi_ = false;
    pos_ = {};
    std::fill(std::begin(keys_), std::end(keys_), false);
    wheel_ = 0;
    g_touchTarget.reset();
    g_button.reset();
    g_scroll.reset();
    g_scrolling = false;
}

void Input::BeginFrame() {
    down_ = up_ = false;
    std::fill(std::begin(keys_), std::end(keys_), false);
    wheel_ = 0;
    // One press and one release per frame at most: a quick tap that went down and up
    // between two frames is seen as down in this frame and up in the next.
    size_t consumed = 0;
    // An event that sets stop is not counted as consumed, so it and all behind it wait for the
    // next frame in order. Down, Up, Down queued together take three frames: pressed, released,
    // pressed again.
    for (; consumed < queue_.size(); ++consumed) {
        const Event& e = queue_[consumed];
        bool stop = false;
        switch (e.kind) {
            case Event::Down:
                // A second Down while the pointer is already held is consumed without effect, as
                // is an Up with nothing held.
                if (down_ || up_)
                    stop = true;
                else if (!held_)
                    down_ = held_ = true, pos_ = e.p;
                break;
            case Event::Up:
                if (down_)
                    stop = true;  // the press frame must be seen on its own
                else if (held_)
                    up_ = true, held_ = false, pos_ = e.p;
                break;
            case Event::Move:
                if (down_ || up_)
                    stop = true;  // the press and release frames keep their point
                else
                    pos_ = e.p;
                break;
            case Event::KeyDown:
                keys_[int(e.key)] = true;
                break;
            case Event::Scroll:
                wheel_ += e.wheel;
                break;
        }
        if (stop) break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + long(consumed));
    if (down_ || up_ || held_ || wheel_ != 0) Engine::Get().MarkChanged();

    Vec2 canvas = Screen::ToCanvas(pos_);
    if (down_) {
        g_button.reset();
        g_scroll.reset();
        g_scrolling = false;
        g_pressCanvas = canvas;
        UiRect* w = TopWidget(canvas);
        overUi_ = w != nullptr;
        if (w) {
            // Button and list are looked up separately, so a press on a button inside a list holds
            // both, and movement decides between them later. With no usable button the list starts
            // dragging at once.
            if (auto* b = InParents<UiButton>(w->owner());
                b && b->interactable && b->isActiveAndEnabled()) {
                g_button = b;
                b->pressed = true;
            }
            if (auto* s = InParents<ScrollRect>(w->owner()); s && s->isActiveAndEnabled())
                g_scroll = s;
            if (g_scroll && !g_button) {
                g_scroll->BeginDrag(canvas);
                g_scrolling = true;
            }
        } else if (Camera* cam = Camera::main()) {
            Vec3 world = cam->ScreenToWorldPoint(pos_);
            if (BoxCollider2D* col = Physics2D::OverlapPoint(world.xy())) {
                g_touchTarget = col->owner();
                for (auto& c : col->owner()->components())
                    if (auto* b = c->AsBehaviour(); b && b->isActiveAndEnabled()) b->OnTouchDown();
            }
        }
    }
    if (held_ && !down_) {
        // A press at (100, 200) that moves to (100, 210) has wandered 10 units and is still a
        // press; at (100, 215) it is 15 and becomes a drag. BeginDrag gets the press point, and
        // Drag follows with the present point in the same frame.
        if (g_button && g_scroll && !g_scrolling && Distance(canvas, g_pressCanvas) > kDragSlop) {
            // The finger is dragging the list, not pressing the button.
            g_button->pressed = false;
            g_button.reset();
            g_scroll->BeginDrag(g_pressCanvas);
            g_scrolling = true;
        }
        if (g_scrolling && g_scroll) g_scroll->Drag(canvas);
        // The button stays held in g_button when the finger slides off it, so sliding back shows
        // it pressed again.
        if (g_button)
            g_button->pressed = TopWidget(canvas) &&
                                InParents<UiButton>(TopWidget(canvas)->owner()) == g_button.get();
    }
    if (up_) {
        if (g_scrolling && g_scroll) g_scroll->EndDrag();
        // A click needs the release to land on the button the press began on; a world target gets
        // OnTouchUp wherever the finger lifts.
        if (g_button) {
            g_button->pressed = false;
            UiRect* w = TopWidget(canvas);
            if (w && InParents<UiButton>(w->owner()) == g_button.get()) g_button->Click();
        }
        if (g_touchTarget) {
            for (auto& c : g_touchTarget->components())
                if (auto* b = c->AsBehaviour(); b && b->isActiveAndEnabled()) b->OnTouchUp();
        }
        g_touchTarget.reset();
        g_button.reset();
        g_scrolling = false;
    }
    // Kept through the release frame, so PointerOverUi still answers for the press that is just
    // ending.
    if (!held_ && !up_) overUi_ = false;
    // The wheel needs no press: it goes to the list under the last known pointer position.
    if (wheel_ != 0) {
        if (UiRect* w = TopWidget(canvas))
            if (auto* s = InParents<ScrollRect>(w->owner())) s->Scroll(-wheel_ * 60.0f);
    }
}

bool BoxCollider2D::Contains(Vec2 w) const {
    // The offset scales with the object, and the half sizes are made positive so a mirrored object
    // still has a box. At x 10 with scale -1.5, size 2 and offset 1, the centre is 8.5 and the box
    // spans 7 to 10, edges included. Rotation plays no part.
    Vec3 p = owner()->WorldPosition();
    Vec2 s = owner()->WorldScale();
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    return std::fabs(w.x - cx) <= hw && std::fabs(w.y - cy) <= hh;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    for (auto* c : Engine::Get().Colliders()) {
        if (!c || !c->enabled || !c->owner()->activeInHierarchy() || c->owner()->IsDestroying())
            continue;
        if (!c->Contains(world)) continue;
        float z = c->owner()->WorldPosition().z;
        // The first hit is taken whatever its z, so the starting bestZ does not matter; "<=" lets
        // a later collider replace an equal one.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

}  // namespace velmora
