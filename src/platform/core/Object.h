#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

class GameObject;
class Component;
class Behaviour;

// Shared by an object and every handle to it; emptied when the object is destroyed.
struct Anchor {
    void* target = nullptr;
};

// The only way one object refers to another across frames: it is empty once its target has
// been destroyed (at the end of the frame that asked for it), so `if (h)` means "still exists".
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* t);  // defined below for GameObject and components
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : anchor_(o.anchor_), ptr_(o.ptr_) {}

    T* get() const { return (anchor_ && anchor_->target) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

  private:
    template <class U>
    friend class Handle;
    std::shared_ptr<Anchor> anchor_;
    T* ptr_ = nullptr;
};

// Something the engine can destroy: objects and components.
class Object {
  public:
    Object() : anchor_(std::make_shared<Anchor>()) { anchor_->target = this; }
    virtual ~Object() { anchor_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

  private:
    std::shared_ptr<Anchor> anchor_;
};

template <class T>
Handle<T>::Handle(T* t) {
    if (t) {
        anchor_ = static_cast<const Object*>(t)->anchor();
        ptr_ = t;
    }
}

struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0.0f;  // degrees, counter-clockwise, about z
};

class Component : public Object {
  public:
    // What the engine keeps a list of, set by the constructors of those classes so that
    // registering a component needs no type lookups.
    enum Kind : unsigned char {
        kBehaviour = 1,
        kSprite = 2,
        kMask = 4,
        kCollider = 8,
        kCanvas = 16,
        kAnimator = 32,
        // Not listed, only told apart without a cast (what the animator writes colours to).
        kUiImage = 64,
        kUiText = 128
    };
    unsigned char kinds = 0;
    Behaviour* AsBehaviour();
    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    bool enabled = true;

  protected:
    friend class GameObject;
    friend class Engine;
    virtual void Attached() {}  // called once the owner is set
    GameObject* owner_ = nullptr;

  private:
    // Where each of the engine's lists holds this component, so that leaving them takes no
    // search (kept by the engine; kNoSlot where it is not listed).
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    std::uint32_t slots_[10] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot,
                                kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
};

class GameObject : public Object {
  public:
    // Objects are owned by the engine (roots) or by their parent. Create one with
    // GameObject::Create; remove one with Destroy (engine), never with delete.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool active = true);
    ~GameObject() override;

    std::string name;
    Transform transform;
    int layer = 0;

    // Hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* Child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    GameObject* Find(std::string_view childName) const;  // direct children first, then deeper
    void SetParent(GameObject* newParent, bool keepWorldPosition = false);
    // Moves this object after its siblings: drawn over them and first to take a touch.
    void SetAsLastSibling();

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        // Asked for every behaviour in every pass of every frame, changed rarely: worked out
        // again only after some object's activity or parent changed.
        if (activeEpoch_ != activityEpoch_) {
            activeCached_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
            activeEpoch_ = activityEpoch_;
        }
        return activeCached_;
    }
    // Changes whenever any object's activity may have changed.
    static std::uint64_t ActivityEpoch() { return activityEpoch_; }
    void SetActive(bool on);
    bool IsDestroying() const { return destroying_; }

    // Transform helpers
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec2 WorldScale() const;
    float WorldRotation() const;
    // The three above from one walk up the parents, with the same sums in the same order
    // (the draw list needs all three for every sprite, every frame).
    struct Pose {
        Vec3 at;
        Vec2 scale;
        float rotation;
    };
    Pose WorldPose() const;
    Vec3& localPosition() { return transform.localPosition; }

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetAllInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

  private:
    friend class Engine;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void ActivationChanged(bool wasActive);
    std::unique_ptr<GameObject> Detach(GameObject* child);

    GameObject* parent_ = nullptr;
    // Bumped whenever any object's active flag or parent changes (see activeInHierarchy).
    static inline std::uint64_t activityEpoch_ = 1;
    mutable std::uint64_t activeEpoch_ = 0;
    mutable bool activeCached_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
};

}  // namespace velmora
