#include "platform/input/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Ui.h"

namespace velmora {

namespace {

constexpr const char* kRingPicture = "focus_ring_white";
constexpr int kRingOrder = 32000;        // over every canvas of the game
constexpr float kRowHeight = 24;         // canvas units: centres closer than this share a row
constexpr float kGap = 5;                // between the target's edge and the ring
constexpr float kInner = 4, kOuter = 8;  // bright ring, and the dark edge round it

int RingPicture() {
    PictureBank& bank = PictureBank::Get();
    if (int id = bank.Id(kRingPicture); id >= 0) return id;
    Picture p;
    p.name = kRingPicture;
    p.w = p.h = 4;
    p.px.assign(16, MakeRgba(255, 255, 255));
    p.pixelsPerUnit = 96;
    return bank.Add(std::move(p));
}

UiButton* ButtonOf(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->Get<UiButton>()) return b;
    return nullptr;
}

bool OnCanvas(Vec2 c) {
    return std::fabs(c.x) <= Screen::kDesignW * 0.5f && std::fabs(c.y) <= Screen::kDesignH * 0.5f;
}

Vec3 ColliderCentre(const BoxCollider2D& c) {
    Vec3 p = c.owner()->WorldPosition();
    Vec2 s = c.owner()->WorldScale();
    return {p.x + c.offset.x * s.x, p.y + c.offset.y * s.y, p.z};
}

// The scroll view a widget stands in, if any.
ScrollRect* ScrollerOf(const GameObject* o) {
    for (GameObject* a = o->parent(); a; a = a->parent())
        if (auto* sr = a->Get<ScrollRect>(); sr && sr->isActiveAndEnabled()) return sr;
    return nullptr;
}

// The canvas centre of what a scroll view shows: where its content stands when unscrolled.
bool ViewCentre(const ScrollRect& sr, Vec2& centre) {
    if (!sr.content) return false;
    auto* r = sr.content->Get<UiRect>();
    if (!r) return false;
    const Vec3 lp = sr.content->transform.localPosition;
    centre = r->CanvasCenter() - Vec2{lp.x, lp.y};
    return true;
}

bool Inside(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A row of a scroll view that is scrolled out of sight, while the view itself is not covered:
// the ring may go there, and scrolls it into view.
bool ScrolledAway(const UiButton& b, Vec2 c, Vec2 size) {
    ScrollRect* sr = ScrollerOf(b.owner());
    Vec2 vc;
    if (!sr || !ViewCentre(*sr, vc)) return false;
    const bool shown = std::fabs(c.y - vc.y) <= (sr->viewSize.y - size.y) * 0.5f + 1 &&
                       std::fabs(c.x - vc.x) <= (sr->viewSize.x - size.x) * 0.5f + 1;
    if (shown) return false;
    UiRect* top = Input::WidgetAt(vc);
    return top && Inside(top->owner(), sr->owner());
}

void ScrollIntoView(UiButton& b, Vec2 c, Vec2 size) {
    ScrollRect* sr = ScrollerOf(b.owner());
    Vec2 vc;
    if (!sr || !sr->content || !ViewCentre(*sr, vc)) return;
    const float range = sr->contentHeight - sr->viewSize.y;
    if (range <= 0) return;
    const float top = vc.y + sr->viewSize.y * 0.5f, bottom = vc.y - sr->viewSize.y * 0.5f;
    float shift = 0;  // content up (positive) shows what lies below
    if (c.y - size.y * 0.5f < bottom)
        shift = bottom - (c.y - size.y * 0.5f);
    else if (c.y + size.y * 0.5f > top)
        shift = top - (c.y + size.y * 0.5f);
    sr->velocity = {};
    sr->SetVerticalPosition((sr->content->transform.localPosition.y + shift) / range);
}

// A button the finger could press now: shown, enabled, and on top at its own centre (or a
// row scrolled out of its view, which the ring scrolls back in).
bool ButtonReachable(UiButton& b, FocusRing::Target& out) {
    if (!b.interactable || !b.isActiveAndEnabled() || b.owner()->IsDestroying()) return false;
    auto* rect = b.owner()->Get<UiRect>();
    if (!rect || !rect->enabled) return false;
    Vec2 c = rect->CanvasCenter(), size = rect->CanvasSize();
    out = {&b, nullptr, c, size};
    if (ScrolledAway(b, c, size)) return true;
    if (!OnCanvas(c)) return false;
    UiRect* top = Input::WidgetAt(c);
    return top && ButtonOf(top->owner()) == &b;
}

// A world touch area the finger could press, or one off screen that can be scrolled to
// while nothing covers the world.
bool WorldReachable(BoxCollider2D& col, FocusRing::Target& out) {
    if (!FocusRing::worldTargets) return false;
    GameObject* o = col.owner();
    if (!col.enabled || !o->activeInHierarchy() || o->IsDestroying() ||
        !FocusRing::worldTargets(*o))
        return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 w = ColliderCentre(col);
    if (Physics2D::OverlapPoint(w.xy()) != &col) return false;  // something nearer takes the touch
    Vec2 c = Screen::ToCanvas(cam->WorldToScreenPoint(w));
    if (OnCanvas(c)) {
        if (Input::WidgetAt(c)) return false;  // under the user interface
    } else if (!FocusRing::revealWorld || Input::WidgetAt({0, 0})) {
        return false;  // out of view, and nothing could bring it back, or the world is covered
    }
    const float unitsPerWorld = cam->CanvasUnitsPerWorldUnit();
    Vec2 s = o->WorldScale();
    out = {
        nullptr,
        &col,
        c,
        {std::fabs(col.size.x * s.x) * unitsPerWorld, std::fabs(col.size.y * s.y) * unitsPerWorld}};
    return true;
}

}  // namespace

FocusRing& FocusRing::Install() {
    if (ring) return *ring;
    Engine::AwakeBatch batch;
    GameObject* o = GameObject::Create("FocusRing");
    FocusRing& f = o->AddComponent<FocusRing>();
    GameObject* root = GameObject::Create("Ring", o, false);
    root->AddComponent<Canvas>().sortingOrder = kRingOrder;
    const int pic = RingPicture();
    for (int i = 0; i < 8; ++i) {
        auto& img = GameObject::Create(i < 4 ? "Edge" : "Bar", root)->AddComponent<UiImage>();
        img.picture = pic;
        img.raycastTarget = false;
        f.bars_.push_back(Handle<UiImage>(&img));
    }
    f.ringRoot_ = root;
    return f;
}

void FocusRing::Awake() {
    if (ring && ring != this) {
        Destroy(&gameObject());
        return;
    }
    ring = this;
    Engine::Get().DontDestroyOnLoad(&gameObject());
}

void FocusRing::OnDestroy() {
    if (ring != this) return;
    ring = nullptr;
    // The hooks belong to the world this ring served.
    worldTargets = nullptr;
    worldTakesKeys = nullptr;
    revealWorld = nullptr;
}

std::vector<FocusRing::Target> FocusRing::Targets() const {
    std::vector<Target> out;
    for (Canvas* cv : Engine::Get().Canvases()) {
        if (!cv || !cv->owner()->activeInHierarchy()) continue;
        std::vector<UiButton*> buttons;
        cv->owner()->GetAllInChildren(buttons, false);
        for (UiButton* b : buttons)
            if (Target t; ButtonReachable(*b, t)) out.push_back(t);
    }
    if (worldTargets)
        for (BoxCollider2D* c : Engine::Get().Colliders())
            if (Target t; c && WorldReachable(*c, t)) out.push_back(t);
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        long ra = std::lround(-a.centre.y / kRowHeight), rb = std::lround(-b.centre.y / kRowHeight);
        return ra != rb ? ra < rb : a.centre.x < b.centre.x;
    });
    return out;
}

bool FocusRing::Valid(const Target& t) const {
    Target fresh;
    if (t.button) return ButtonReachable(*t.button, fresh);
    if (t.collider) return WorldReachable(*t.collider, fresh);
    return false;
}

bool FocusRing::HasFocus() const {
    return button_ || collider_;
}

FocusRing::Target FocusRing::Focused() const {
    Target t{button_.get(), collider_.get(), {}, {}};
    Target fresh;
    if (t.button && ButtonReachable(*t.button, fresh)) return fresh;
    if (t.collider && WorldReachable(*t.collider, fresh)) return fresh;
    return t;
}

void FocusRing::Focus(const Target& t) {
    button_ = t.button;
    collider_ = t.collider;
    if (t.button) ScrollIntoView(*t.button, t.centre, t.size);
    if (t.collider && revealWorld && !OnCanvas(t.centre)) revealWorld(ColliderCentre(*t.collider));
    Engine::Get().MarkChanged();
}

void FocusRing::Clear() {
    if (!HasFocus()) return;
    button_.reset();
    collider_.reset();
    Engine::Get().MarkChanged();
}

void FocusRing::Next() {
    auto ts = Targets();
    if (ts.empty()) return Clear();
    auto it = std::find(ts.begin(), ts.end(), Target{button_.get(), collider_.get(), {}, {}});
    if (!HasFocus() || it == ts.end()) return Focus(ts.front());
    if (++it != ts.end()) return Focus(*it);
    if (worldTakesKeys && worldTakesKeys()) return Clear();  // back to the world's own cursor
    Focus(ts.front());
}

void FocusRing::Move(Vec2 d) {
    auto ts = Targets();
    if (ts.empty()) return;
    auto cur = std::find(ts.begin(), ts.end(), Target{button_.get(), collider_.get(), {}, {}});
    if (!HasFocus() || cur == ts.end()) return Focus(ts.front());
    // The nearest target ahead, within a cone about the direction; sideways distance
    // counts double, so the ring goes straight on before it turns.
    const Target* best = nullptr;
    float bestScore = 0;
    for (const Target& t : ts) {
        if (t == *cur) continue;
        Vec2 v = t.centre - cur->centre;
        float along = v.x * d.x + v.y * d.y;
        float side = std::fabs(v.x * d.y - v.y * d.x);
        if (along <= 1.0f || side > along * 2.0f) continue;
        float score = along + 2.0f * side;
        if (!best || score < bestScore) best = &t, bestScore = score;
    }
    if (best) Focus(*best);
}

void FocusRing::Activate() {
    if (UiButton* b = button_.get()) {
        b->Click();
    } else if (BoxCollider2D* c = collider_.get()) {
        Camera* cam = Camera::main();
        if (!cam) return;
        // A tap at its point, through the same input path as a finger.
        Vec2 px = cam->WorldToScreenPoint(ColliderCentre(*c));
        Input::PushDown(px);
        Input::PushUp(px);
        ++ownTaps_;
    }
}

void FocusRing::Update() {
    if (Input::GetMouseButtonDown()) {
        if (ownTaps_ > 0)
            --ownTaps_;
        else
            Clear();  // the player went back to the finger
    }
    if (HasFocus() && !Valid(Target{button_.get(), collider_.get(), {}, {}})) Clear();
    if (Input::GetKeyDown(Key::Tab)) Next();
    // Whether the world has the arrows is asked only when one is pressed: the question walks
    // every widget on screen.
    const bool arrow = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right) ||
                       Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down);
    const bool worldKeys = arrow && !HasFocus() && worldTakesKeys && worldTakesKeys();
    if (arrow && !worldKeys) {
        if (Input::GetKeyDown(Key::Left)) Move({-1, 0});
        if (Input::GetKeyDown(Key::Right)) Move({1, 0});
        if (Input::GetKeyDown(Key::Up)) Move({0, 1});
        if (Input::GetKeyDown(Key::Down)) Move({0, -1});
    }
    if (HasFocus() && (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space))) Activate();
}

void FocusRing::LateUpdate() {
    PlaceRing();
}

void FocusRing::PlaceRing() {
    GameObject* root = ringRoot_.get();
    if (!root) return;
    Target t = HasFocus() ? Focused() : Target{};
    const bool show = t.button || t.collider;
    if (root->activeSelf() != show) root->SetActive(show);
    if (!show) return;
    // Four bars of the dark edge, then the bright ring along their middle, so the ring
    // shows on light and dark backgrounds alike.
    float hw = t.size.x * 0.5f + kGap + kOuter * 0.5f, hh = t.size.y * 0.5f + kGap + kOuter * 0.5f;
    // A button at the screen's edge: the ring comes in to stay whole on the screen, closer to
    // the button on that side rather than cut off by the window's edge.
    Vec2 c = t.centre;
    {
        const float limX = Screen::kDesignW * 0.5f - kOuter * 0.5f;
        const float limY = Screen::kDesignH * 0.5f - kOuter * 0.5f;
        float left = std::max(c.x - hw, -limX), right = std::min(c.x + hw, limX);
        float bottom = std::max(c.y - hh, -limY), top = std::min(c.y + hh, limY);
        if (right > left && top > bottom) {
            c = {(left + right) * 0.5f, (bottom + top) * 0.5f};
            hw = (right - left) * 0.5f;
            hh = (top - bottom) * 0.5f;
        }
    }
    for (int i = 0; i < 8 && i < int(bars_.size()); ++i) {
        UiImage* img = bars_[i].get();
        if (!img) continue;
        const bool edge = i < 4;
        const float w = edge ? kOuter : kInner;
        img->color = edge ? Color{0.05f, 0.03f, 0.12f, 0.9f} : colour;
        Vec2 pos, size;
        switch (i % 4) {
            case 0:
                pos = {0, hh}, size = {2 * hw + w, w};
                break;  // top
            case 1:
                pos = {0, -hh}, size = {2 * hw + w, w};
                break;  // bottom
            case 2:
                pos = {-hw, 0}, size = {w, 2 * hh + w};
                break;  // left
            default:
                pos = {hw, 0}, size = {w, 2 * hh + w};
                break;  // right
        }
        img->owner()->transform.localPosition = {c.x + pos.x, c.y + pos.y, 0};
        img->size = size;
    }
}

}  // namespace velmora
