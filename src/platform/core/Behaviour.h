#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace velmora {

// A component with game logic. The engine calls the hooks in the frame order:
//   input (OnTouchDown/OnTouchUp) -> FixedUpdate -> Start -> Update -> sequences ->
//   animations -> LateUpdate -> drawing -> end-of-frame sequences -> destroys -> scene load.
class Behaviour : public Component {
  public:
    Behaviour() { kinds |= kBehaviour; }
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Most behaviours have no per-frame hook: reaching one of these tells the engine so, and
    // its pass leaves the behaviour out from then on. An override never calls them.
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Finger 0 went down / came up on this object's collider (the nearest one under it).
    virtual void OnTouchDown() {}
    virtual void OnTouchUp() {}

    // Runs the sequence at once up to its first wait; it then lives as long as this
    // behaviour's object stays active and is not destroyed.
    SequenceHandle StartSequence(Seq seq);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();
    int RunningSequences() const;

    // Named operations that animation clips call by name.
    void OnEvent(const std::string& name, std::function<void()> fn) {
        events_[name] = std::move(fn);
    }
    bool CallEvent(const std::string& name) {
        auto it = events_.find(name);
        if (it == events_.end()) return false;
        it->second();
        return true;
    }

    bool isActiveAndEnabled() const { return enabled && owner_ && owner_->activeInHierarchy(); }
    Handle<Behaviour> self() { return Handle<Behaviour>(this); }

  private:
    friend class Engine;
    friend class GameObject;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    enum : unsigned char { kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4 };
    unsigned char idleHooks_ = 0;
    std::vector<std::shared_ptr<SeqSlot>> sequences_;
    std::unordered_map<std::string, std::function<void()>> events_;
};

inline Behaviour* Component::AsBehaviour() {
    return (kinds & kBehaviour) ? static_cast<Behaviour*>(this) : nullptr;
}

}  // namespace velmora
