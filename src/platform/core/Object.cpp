/*
 * Builds and rearranges the tree of game objects, passes activity changes on to their behaviours,
 * and converts between local and world positions. An object is owned by its parent's child list or
 * by the engine's root list, so moving it means taking the unique_ptr out of one and handing it to
 * the other. SetActive and SetParent bump a shared epoch that makes cached activeInHierarchy
 * answers stale, and call ActivationChanged only if the effective state flipped. Awake and enable
 * calls go straight to the engine, or into its queue while a batch is open.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace velmora {

GameObject* GameObject::Create(std::string name, GameObject* parent, bool active) {
    std::unique_ptr<GameObject> obj(new GameObject());
    GameObject* raw = obj.get();
    raw->name = std::move(name);
    raw->activeSelf_ = active;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        Engine::Get().AddRoot(std::move(obj));
    }
    Engine::Get().MarkChanged();
    return raw;
}

GameObject::~GameObject() {
    // Children first, then our own components, so nothing outlives what it hangs from.
    children_.clear();
    // The engine's lists hold raw pointers, so a component has to leave them while it is still
    // alive.
    for (auto& c : components_) Engine::Get().Unregister(c.get());
    components_.clear();
}

// A direct child wins over a deeper one, but below that the search goes branch by branch: with
// A/B/X and C/X, looking for X finds the one under A/B, though C/X is less deep.
GameObject* GameObject::Find(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    for (auto& c : children_)
        if (auto* f = c->Find(childName)) return f;
    return nullptr;
}

std::unique_ptr<GameObject> GameObject::Detach(GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    // No new epoch here: a subtree taken out to be destroyed changes no one else's activity,
    // and SetParent starts one itself once the child hangs from its new parent.
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    for (auto* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Both are read before the move, because detaching clears parent_ and with it the old chain.
    bool wasActive = activeInHierarchy();
    Vec3 world = WorldPosition();
    std::unique_ptr<GameObject> owned =
        parent_ ? parent_->Detach(this) : Engine::Get().TakeRoot(this);
    if (!owned) return;
    if (newParent) {
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        Engine::Get().AddRoot(std::move(owned));
    }
    // Drops the answer cached by the wasActive call above; otherwise the comparison below would
    // see the old state and the behaviours would not be told.
    ++activityEpoch_;
    if (keepWorldPosition) SetWorldPosition(world);
    if (wasActive != activeInHierarchy()) ActivationChanged(wasActive);
    Engine::Get().MarkChanged();
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end() || it + 1 == list.end()) return;
    // Moves this one to the end and keeps the others in order: B in [A, B, C, D] gives [A, C, D,
    // B].
    std::rotate(it, it + 1, list.end());
    Engine::Get().MarkChanged();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    ++activityEpoch_;
    Engine::Get().MarkChanged();
    // Under an inactive parent the flag changes but the effective state does not, so no behaviour
    // is called.
    if (wasActive != activeInHierarchy()) ActivationChanged(wasActive);
}

void GameObject::ActivationChanged(bool wasActive) {
    Engine& e = Engine::Get();
    if (!wasActive) {
        // Becoming active: awake what never was, then enable, parents before children.
        std::vector<GameObject*> order;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            auto* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf_) continue;
            order.push_back(o);
            // Pushed in reverse so that the first child is popped first and its whole subtree
            // comes before the next sibling.
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(it->get());
        }
        for (auto* o : order)
            for (auto& c : o->components_)
                if (auto* b = c->AsBehaviour()) {
                    if (e.InBatch())
                        e.QueueAwake(b);
                    else {
                        e.RunAwake(b);
                        // Asked again because the awake call may have switched this object or a
                        // parent off.
                        if (o->activeInHierarchy()) e.RunEnable(b);
                    }
                }
    } else {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            auto* o = stack.back();
            stack.pop_back();
            // The starting object is let through because SetActive(false) has already cleared its
            // own flag.
            if (o != this && !o->activeSelf_) continue;  // was already inactive below
            for (auto& c : o->components_)
                if (auto* b = c->AsBehaviour()) e.RunDisable(b);
            for (auto& ch : o->children_) stack.push_back(ch.get());
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before Register and Attached, so both can reach the object through the
    // component.
    raw->owner_ = this;
    // Most objects carry a picture and its player, or a behaviour and its collider: room for
    // two at once spares growing the list on the second.
    if (components_.empty()) components_.reserve(2);
    components_.push_back(std::move(c));
    Engine& e = Engine::Get();
    e.Register(raw);
    raw->Attached();
    if (auto* b = raw->AsBehaviour()) {
        // On an inactive object nothing runs now; ActivationChanged awakes the behaviour once the
        // object becomes active.
        if (activeInHierarchy()) {
            if (e.InBatch())
                e.QueueAwake(b);
            else {
                e.RunAwake(b);
                if (activeInHierarchy()) e.RunEnable(b);
            }
        }
    }
    e.MarkChanged();
}

namespace {
// A point in a child's space carried into its parent's: scaled, turned, moved.
Vec3 IntoParent(const Transform& t, Vec3 p) {
    // Most parents are not turned: the same sums with cos 0 and sin 0, without the calls.
    float c = 1, s = 0;
    if (t.localRotation != 0) {
        float rad = t.localRotation * 3.14159265358979f / 180.0f;
        c = std::cos(rad), s = std::sin(rad);
    }
    Vec3 q{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
    // A point (1, 0) under a parent at (5, 5), scaled by 2 and turned 90 degrees, becomes (2, 0),
    // then (0, 2), then (5, 7). The turn leaves z alone.
    return Vec3{q.x * c - q.y * s, q.x * s + q.y * c, q.z} + t.localPosition;
}
}  // namespace

Vec3 GameObject::WorldPosition() const {
    Vec3 p = transform.localPosition;
    for (const GameObject* a = parent_; a; a = a->parent_) p = IntoParent(a->transform, p);
    return p;
}

GameObject::Pose GameObject::WorldPose() const {
    Pose p{transform.localPosition,
           {transform.localScale.x, transform.localScale.y},
           transform.localRotation};
    for (const GameObject* a = parent_; a; a = a->parent_) {
        const Transform& t = a->transform;
        p.at = IntoParent(t, p.at);
        p.scale.x *= t.localScale.x;
        p.scale.y *= t.localScale.y;
        p.rotation += t.localRotation;
    }
    return p;
}

void GameObject::SetWorldPosition(Vec3 w) {
    if (!parent_) {
        transform.localPosition = w;
        return;
    }
    // Invert the parent chain (scale and rotation) one level at a time.
    std::vector<const GameObject*> chain;
    for (const GameObject* a = parent_; a; a = a->parent_) chain.push_back(a);
    Vec3 p = w;
    // The chain was gathered nearest parent first, so it is walked backwards: the outermost
    // transform has to be undone first. Each level reverses IntoParent's steps: with the parent of
    // that example, (5, 7) becomes (0, 2), then (2, 0), then (1, 0).
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform;
        p = p - t.localPosition;
        float rad = -t.localRotation * 3.14159265358979f / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        p = Vec3{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
        // A zero scale puts every local value at the same place on that axis, so there is nothing
        // to recover and 0 stands in for a division by zero.
        p = Vec3{t.localScale.x != 0 ? p.x / t.localScale.x : 0,
                 t.localScale.y != 0 ? p.y / t.localScale.y : 0,
                 t.localScale.z != 0 ? p.z / t.localScale.z : 0};
    }
    transform.localPosition = p;
}

// Multiplies per axis and ignores rotation: an unscaled child turned 90 degrees under a parent
// scaled (2, 1) still reports (2, 1).
Vec2 GameObject::WorldScale() const {
    Vec2 s{transform.localScale.x, transform.localScale.y};
    for (const GameObject* a = parent_; a; a = a->parent_) {
        s.x *= a->transform.localScale.x;
        s.y *= a->transform.localScale.y;
    }
    return s;
}

// A plain sum of degrees, not wrapped: 270 under 180 gives 450.
float GameObject::WorldRotation() const {
    float r = transform.localRotation;
    for (const GameObject* a = parent_; a; a = a->parent_) r += a->transform.localRotation;
    return r;
}

}  // namespace velmora
