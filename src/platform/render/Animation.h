#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace velmora {

enum class AnimProp {
    PosX,
    PosY,
    PosZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active
};

struct Keyframe {
    float t;
    float v;
};

// One animated value of one object in the clip's tree ("" the object itself, else a child path
// such as "Glow" or "Glow/Spark").
struct Curve {
    std::string path;
    AnimProp prop;
    std::vector<Keyframe> keys;
    bool smooth = false;  // ease in and out between keys instead of straight lines
    float Eval(float t) const;
};

struct ClipEvent {
    float time;
    std::string function;  // a named operation of a behaviour on the animated object
};

struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;

    // Helpers for clips built at run time.
    Clip& Add(std::string path, AnimProp prop, std::vector<Keyframe> keys, bool smooth = false);
    Clip& Event(float time, std::string function);
};

// Plays named clips on its object. Advanced once per frame on scaled time, after the
// sequences and before LateUpdate: first the curves are applied, then the events that the
// play head passed are called, each once.
class Animator : public Component {
  public:
    Animator() { kinds |= kAnimator; }
    void AddClip(std::shared_ptr<const Clip> clip);
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    void Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const {
        return playing_ && current_ && current_->name == name;
    }
    const std::string& Current() const;
    float PlayTime() const { return time_; }
    float speed = 1.0f;

    void Advance(float dt);  // the engine's animation phase
    static void AdvanceAll(float dt);

  private:
    friend class Engine;
    std::uint64_t order_ = 0;  // when it came into the engine's lists; 0 while outside them
    // Where each curve of the current clip writes, found once when the clip starts.
    struct Target {
        Handle<GameObject> obj;
        Component* sprite = nullptr;
        Component* image = nullptr;
        Component* text = nullptr;
    };
    void Resolve();
    void Apply(float t);
    std::vector<Target> targets_;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;
    std::shared_ptr<const Clip> current_;
    float time_ = 0;
    float lastEventTime_ = -1;
    bool playing_ = false;
    bool fresh_ = false;
};

// A straight move of the object's local position from `from` to (`to`, `z`) over `duration`
// seconds, played as the clip "Moveto" of its animator (added when it has none). Purely
// visual: the jewels' slides and the map's star use it.
void PlayStraightMove(GameObject& obj, Vec3 from, Vec2 to, float duration, float z);

}  // namespace velmora
