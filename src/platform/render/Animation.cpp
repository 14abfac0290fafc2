/*
 * Plays keyframed clips on an object and its children. Play selects a clip, and Resolve turns the
 * path and property of each curve into direct pointers, so Apply can write values every frame
 * without searching the tree. Advance moves the time, writes the values and fires the events the
 * step passed over, while AdvanceAll runs it for the animators on the engine's playing list. The
 * resolved targets match the current clip's curves index by index and point into its keys, so clip
 * and targets must change together. Values that nothing would draw may stay unwritten until Show.
 */
#include "platform/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"

namespace velmora {

float Curve::Eval(float t) const {
    if (keys.empty()) return 0;
    // Outside the keys the curve holds its first or last value. With keys in time order these two
    // checks also ensure a key on both sides of t below: for keys at 0, 1 and 3, t = 1 finds the
    // key at 3 and blends from the one at 1.
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.t; });
    return keys::Between(*(it - 1), *it, t, smooth);
}

Clip& Clip::Add(std::string path, AnimProp prop, std::vector<Keyframe> keys, bool smooth) {
    // The length only ever grows here, to the latest key or event so far: keys up to 0.5 and an
    // event at 0.8 make a clip of 0.8.
    for (auto& k : keys) length = std::max(length, k.t);
    curves.push_back({std::move(path), prop, std::move(keys), smooth});
    return *this;
}

Clip& Clip::Event(float time, std::string function) {
    length = std::max(length, time);
    events.push_back({time, std::move(function)});
    // Advance fires events in list order, so they are kept sorted by time; events at the same time
    // stay in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
    return *this;
}

void Animator::AddClip(std::shared_ptr<const Clip> clip) {
    if (!clip) return;
    // A clip of the same name is replaced in place. If the old one is playing it plays on, because
    // current_ keeps its own reference until the next Play.
    for (auto& c : clips_)
        if (c->name == clip->name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

// The result points into clips_, so it must not be kept across an AddClip, which may move the
// entries.
const std::shared_ptr<const Clip>* Animator::Find(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name == name) return &c;
    return nullptr;
}

const std::string& Animator::Current() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

void Animator::Play(const std::string& name) {
    // An unknown name returns before anything changes, so the clip already playing carries on.
    const std::shared_ptr<const Clip>* found = Find(name);
    if (!found) {
        Log::Line("Animation clip not found: " + name);
        return;
    }
    Show();  // the clip it cuts short leaves what it would have shown
    current_ = *found;
    Resolve();
    time_ = 0;
    // Events fire when their time is greater than this, so a start of -1 lets an event at time 0
    // fire.
    lastEventTime_ = -1;
    playing_ = true;
    // The first Advance after this adds no time, so the clip is seen at its starting values
    // however long that frame was.
    fresh_ = true;
    Engine::Get().SetPlaying(this, true);
    Engine::Get().MarkChanged();
}

void Animator::Stop() {
    // Values held back while nothing was drawn are written before the animator leaves the playing
    // list, since ShowAll visits only that list. The clip stays in current_, so Current still
    // names it.
    Show();
    playing_ = false;
    Engine::Get().SetPlaying(this, false);
}

namespace {
// Each part of the path picks the first direct child of that name: "Panel/Icon" looks for Panel
// under the root, then Icon under Panel. A missing part gives nullptr.
GameObject* ResolvePath(GameObject* root, const std::string& path) {
    if (path.empty()) return root;
    GameObject* cur = root;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (auto& c : cur->children())
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

float* Channel(Color& c, AnimProp prop) {
    switch (prop) {
        // clang-format off
        case AnimProp::ColorR: return &c.r;
        case AnimProp::ColorG: return &c.g;
        case AnimProp::ColorB: return &c.b;
        default: return &c.a;
            // clang-format on
    }
}

// nullptr tells Resolve that the property is not part of the transform and belongs to a picture's
// colour.
float* TransformValue(Transform& tr, AnimProp prop) {
    switch (prop) {
        // clang-format off
        case AnimProp::PosX: return &tr.localPosition.x;
        case AnimProp::PosY: return &tr.localPosition.y;
        case AnimProp::PosZ: return &tr.localPosition.z;
        case AnimProp::ScaleX: return &tr.localScale.x;
        case AnimProp::ScaleY: return &tr.localScale.y;
        case AnimProp::ScaleZ: return &tr.localScale.z;
        case AnimProp::Rotation: return &tr.localRotation;
        default: return nullptr;
            // clang-format on
    }
}

bool InTimeOrder(const std::vector<Keyframe>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.t < b.t; });
}
}  // namespace

void Animator::Resolve() {
    targets_.clear();
    holdClip_ = false;
    activates_ = false;
    if (!current_) return;
    // Events and activation can run other code that replaces the clip, so Advance must hold a
    // reference to it for such clips.
    holdClip_ = !current_->events.empty();
    targets_.reserve(current_->curves.size());
    for (auto& c : current_->curves) {
        Target t;
        t.keys = c.keys.data();
        t.count = std::uint32_t(c.keys.size());
        t.smooth = c.smooth;
        t.ordered = InTimeOrder(c.keys);
        if (GameObject* o = ResolvePath(owner(), c.path)) {
            if (o == owner())
                t.self = o;
            else
                t.obj = o;
            if (c.prop == AnimProp::Active) {
                t.active = true;
                holdClip_ = true;
                activates_ = true;
            } else if (float* v = TransformValue(o->transform, c.prop)) {
                t.value[0] = v;
            } else {
                // The first picture of each kind, as Get<> would find it.
                Component *sprite = nullptr, *image = nullptr, *text = nullptr;
                for (auto& comp : o->components()) {
                    const unsigned k = comp->kinds;
                    if (!sprite && (k & Component::kSprite)) sprite = comp.get();
                    if (!image && (k & Component::kUiImage)) image = comp.get();
                    if (!text && (k & Component::kUiText)) text = comp.get();
                }
                // The pointers fill the array from the front, which is why Apply can stop at the
                // first null. An object with both an image and a text has both coloured by one
                // curve.
                int n = 0;
                if (sprite) t.value[n++] = Channel(static_cast<Sprite*>(sprite)->color, c.prop);
                if (image) t.value[n++] = Channel(static_cast<UiImage*>(image)->color, c.prop);
                if (text) t.value[n++] = Channel(static_cast<UiText*>(text)->color, c.prop);
            }
        }
        // A curve whose path was not found still gets its entry; without it the later targets
        // would no longer line up with their curves.
        targets_.push_back(t);
    }
}

void Animator::Apply(float t) {
    if (targets_.size() != current_->curves.size()) Resolve();
    size_t n = targets_.size();
    for (size_t i = 0; i < n; ++i) {
        Target& target = targets_[i];
        GameObject* o = target.Object();
        if (!o) continue;
        // The search with a remembered cursor is used only for keys in time order.
        const float v = target.ordered
                            ? keys::At(target.keys, target.count, target.smooth, t, target.cursor)
                            : current_->curves[i].Eval(t);
        if (target.active) {
            // Making an object active or not may start another clip here; the walk goes on
            // along that one's targets.
            o->SetActive(v > 0.5f);
            // The target list may have been rebuilt during SetActive, so its size is read again
            // and the old target reference is not touched after this.
            n = targets_.size();
            continue;
        }
        for (float* p : target.value) {
            if (!p) break;
            *p = v;
        }
    }
}

void Animator::Advance(float dt) {
    if (!playing_ || !current_ || !enabled || !owner() || !owner()->activeInHierarchy()) return;
    // An event, or an object made active or not, may start another clip and let go of this
    // one: then it is held until the call ends. A clip that only moves values calls nothing.
    std::shared_ptr<const Clip> held;
    if (holdClip_) held = current_;
    const Clip* clip = current_.get();
    if (fresh_)
        fresh_ = false;
    else
        time_ += dt * speed;
    float len = clip->length;
    bool finished = false;
    float t = time_;
    // A looping clip of length 0 would never leave the wrapping loop, so it is treated as a clip
    // that finishes.
    if (clip->loop && len > 0) {
        // With length 1 and time 2.3 this runs twice and leaves 0.3, firing the rest of the events
        // in each lap. A time exactly at the length does not wrap, so the end pose can be shown.
        while (t > len) {
            // fire the events left in this lap before wrapping
            for (auto& e : clip->events)
                if (e.time > lastEventTime_ && e.time <= len)
                    for (auto& c : owner()->components())
                        if (auto* b = c->AsBehaviour()) b->CallEvent(e.function);
            t -= len;
            time_ = t;
            lastEventTime_ = -1;
        }
    } else if (t >= len) {
        t = len;
        finished = true;
    }
    Engine& engine = Engine::Get();
    // Two cases are written even with no drawing: the final pose, and clips that switch objects on
    // or off.
    if (onlyDrawn && !finished && !activates_ && !engine.Renderer()) {
        unwritten_ = true;  // nothing draws this frame: written when something does
    } else {
        unwritten_ = false;
        Apply(t);
    }
    engine.MarkChanged();
    // The step covers times after from up to and including t: going from 0.4 to 0.5 fires an event
    // at 0.5 now and not again next frame. lastEventTime_ is stored before the calls, because an
    // event that calls Play resets it and that value must survive.
    float from = lastEventTime_;
    lastEventTime_ = t;
    for (auto& e : clip->events) {
        if (e.time > from && e.time <= t) {
            bool handled = false;
            for (auto& c : owner()->components())
                if (auto* b = c->AsBehaviour()) handled |= b->CallEvent(e.function);
            if (current_.get() != clip) return;  // the event switched clips
            (void)handled;
        }
    }
    if (finished && current_.get() == clip) Stop();
}

void Animator::AdvanceAll(float dt) {
    // Only the playing ones, in the order they came; an event may start or stop any of them,
    // and one that came during this pass waits for the next.
    Engine& e = Engine::Get();
    // Orders rise along the list, so this number marks where the pass ends, even if animators are
    // appended meanwhile.
    const std::uint64_t last = e.LastAnimatorOrder();
    const std::vector<Animator*>& list = e.Playing();
    std::uint64_t done = 0, edits = e.PlayingEdits();
    size_t next = 0;
    for (;;) {
        // Positions shift when entries leave, but orders do not. With orders 3, 5 and 8, if 5
        // stops itself then next is 2 in a list of two and 8 would be missed; searching after
        // order 5 finds it.
        if (e.PlayingEdits() != edits) {  // the list changed under the walk: find our place
            edits = e.PlayingEdits();
            next = e.PlayingAfter(done);
        }
        if (next >= list.size()) break;
        Animator* a = list[next];
        if (a->order_ > last) break;
        done = a->order_;
        ++next;
        a->Advance(dt);
    }
}

void Animator::ShowAll() {
    // Only playing ones can hold unwritten values: a stop, a new clip or leaving writes them.
    for (Animator* a : Engine::Get().Playing()) a->Show();
}

void PlayStraightMove(GameObject& obj, Vec3 from, Vec2 to, float duration, float z) {
    obj.SetActive(true);
    Animator* a = obj.Get<Animator>();
    if (!a) a = &obj.AddComponent<Animator>();
    // Advance does nothing for a disabled animator or an inactive object, so both are switched on
    // before the move starts.
    a->enabled = true;
    auto clip = std::make_shared<Clip>();
    clip->name = "Moveto";
    // The empty path means obj itself, and the values are local positions.
    clip->Add("", AnimProp::PosX, {{0, from.x}, {duration, to.x}});
    clip->Add("", AnimProp::PosY, {{0, from.y}, {duration, to.y}});
    // Without a change in depth there is no curve for it, and the object's own z is left as it is.
    if (from.z != z) clip->Add("", AnimProp::PosZ, {{0, from.z}, {duration, z}});
    clip->length = duration;  // it stops by itself at `duration`
    // Each move builds a new clip under the same name, so it replaces the previous one and the
    // clip list does not grow.
    a->AddClip(clip);
    a->Play("Moveto");
}

}  // namespace velmora
