#pragma once
#include <cstdint>
#include <memory>
#include <string>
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

namespace keys {
// The value between two keys; every search ends here, so they agree to the bit.
inline float Between(const Keyframe& a, const Keyframe& b, float t, bool smooth) {
    float u = (b.t > a.t) ? (t - a.t) / (b.t - a.t) : 1.0f;
    if (smooth) u = u * u * (3 - 2 * u);
    return a.v + (b.v - a.v) * u;
}

// Where the play head was among a curve's keys, so that the next frame, most often between
// the same two keys or the next two, takes no search.
struct Cursor {
    std::uint32_t key = 1;  // the index of the later key of the pair last found
    float lo = 1, hi = 0;   // a and b hold for lo < t < hi (an empty span at first)
    Keyframe a{}, b{};
};

// The value at t of `n` keys in time order, found from the cursor, which is moved on.
inline float At(const Keyframe* k, std::uint32_t n, bool smooth, float t, Cursor& c) {
    if (t > c.lo && t < c.hi) return Between(c.a, c.b, t, smooth);
    if (n == 0) return 0;
    if (t <= k[0].t) return k[0].v;
    if (t >= k[n - 1].t) return k[n - 1].v;
    // The first key after t, as a binary search finds it: k[j - 1].t <= t < k[j].t. The first
    // key is before t and the last after it, so both walks stop inside the keys.
    std::uint32_t j = c.key < 1 ? 1 : c.key > n - 1 ? n - 1 : c.key;
    while (j > 1 && k[j - 1].t > t) --j;
    while (k[j].t <= t) ++j;
    c.key = j;
    c.a = k[j - 1];
    c.b = k[j];
    c.lo = c.a.t;
    c.hi = c.b.t;
    return Between(c.a, c.b, t, smooth);
}
}  // namespace keys

// One animated value of one object in the clip's tree ("" the object itself, else a child path
// such as "Glow" or "Glow/Spark").
struct Curve {
    std::string path;
    AnimProp prop;
    std::vector<Keyframe> keys;
    bool smooth = false;  // ease in and out between keys instead of straight lines
    float Eval(float t) const;
    // The same value for keys in time order, found from where the cursor was (keys::At).
    float EvalFrom(float t, keys::Cursor& cursor) const {
        return keys::At(keys.data(), std::uint32_t(keys.size()), smooth, t, cursor);
    }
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
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }
    void Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const {
        return playing_ && current_ && current_->name == name;
    }
    const std::string& Current() const;
    float PlayTime() const { return time_; }
    float speed = 1.0f;

    // What its clips move is only looked at: drawing reads it, nothing else reads or writes it
    // (an effect's burst, a spark, a floating score). With no renderer installed the curves
    // are then written only when something draws (BuildDrawList) or the clip is cut short,
    // stops or ends, so a frame nothing draws skips them; the clock, the end and the events
    // keep their frames, and a drawing sees the values it would have seen.
    bool onlyDrawn = false;

    void Advance(float dt);  // the engine's animation phase
    static void AdvanceAll(float dt);
    // Writes the values every player left unwritten at its play head (see onlyDrawn).
    static void ShowAll();
    // The same for this one (before its clip changes or it leaves).
    void Show() {
        if (unwritten_) {
            unwritten_ = false;
            Apply(time_);
        }
    }

  private:
    friend class Engine;
    std::uint64_t order_ = 0;  // when it came into the engine's lists; 0 while outside them
    // Where each curve of the current clip writes, found once when the clip starts: the
    // value itself (a transform field, or a colour channel of up to three pictures), so that a
    // frame takes no lookups.
    struct Target {
        Handle<GameObject> obj;      // a child's: it may go while the clip plays
        GameObject* self = nullptr;  // the animator's own object, which outlives the call
        float* value[3] = {nullptr, nullptr, nullptr};
        const Keyframe* keys = nullptr;  // the curve's, which the current clip holds
        std::uint32_t count = 0;
        keys::Cursor cursor;  // where the play head was among them
        bool smooth = false;
        bool active = false;  // the object's active flag, set through SetActive
        bool ordered = true;  // keys in time order: the pair can be searched from `key`
        GameObject* Object() const { return self ? self : obj.get(); }
    };
    void Resolve();
    void Apply(float t);
    std::vector<Target> targets_;
    const std::shared_ptr<const Clip>* Find(const std::string& name) const;
    // A handful each (ten at most, a jewel's): a list searched by name costs less to make,
    // keep and search than a map.
    std::vector<std::shared_ptr<const Clip>> clips_;
    std::shared_ptr<const Clip> current_;
    float time_ = 0;
    float lastEventTime_ = -1;
    bool playing_ = false;
    bool fresh_ = false;
    bool holdClip_ = false;   // the current clip can call out (events, activity): see Advance
    bool activates_ = false;  // the current clip makes objects active or not (never deferred)
    bool unwritten_ = false;  // the curves were not written at time_ (see onlyDrawn)
};

// A straight move of the object's local position from `from` to (`to`, `z`) over `duration`
// seconds, played as the clip "Moveto" of its animator (added when it has none). Purely
// visual: the jewels' slides and the map's star use it.
void PlayStraightMove(GameObject& obj, Vec3 from, Vec2 to, float duration, float z);

}  // namespace velmora
