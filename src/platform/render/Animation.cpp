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
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.t; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float u = (b.t > a.t) ? (t - a.t) / (b.t - a.t) : 1.0f;
    if (smooth) u = u * u * (3 - 2 * u);
    return a.v + (b.v - a.v) * u;
}

Clip& Clip::Add(std::string path, AnimProp prop, std::vector<Keyframe> keys, bool smooth) {
    for (auto& k : keys) length = std::max(length, k.t);
    curves.push_back({std::move(path), prop, std::move(keys), smooth});
    return *this;
}

Clip& Clip::Event(float time, std::string function) {
    length = std::max(length, time);
    events.push_back({time, std::move(function)});
    std::stable_sort(events.begin(), events.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
    return *this;
}

void Animator::AddClip(std::shared_ptr<const Clip> clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

const std::string& Animator::Current() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

void Animator::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::Line("Animation clip not found: " + name);
        return;
    }
    current_ = it->second;
    Resolve();
    time_ = 0;
    lastEventTime_ = -1;
    playing_ = true;
    fresh_ = true;
    Engine::Get().SetPlaying(this, true);
    Engine::Get().MarkChanged();
}

void Animator::Stop() {
    playing_ = false;
    Engine::Get().SetPlaying(this, false);
}

namespace {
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

void SetColor(Component* sprite, Component* image, Component* text, AnimProp prop, float v) {
    auto apply = [&](Color& c) {
        switch (prop) {
            // clang-format off
            case AnimProp::ColorR: c.r = v; break;
            case AnimProp::ColorG: c.g = v; break;
            case AnimProp::ColorB: c.b = v; break;
            default: c.a = v; break;
                // clang-format on
        }
    };
    if (sprite) apply(static_cast<Sprite*>(sprite)->color);
    if (image) apply(static_cast<UiImage*>(image)->color);
    if (text) apply(static_cast<UiText*>(text)->color);
}
}  // namespace

void Animator::Resolve() {
    targets_.clear();
    if (!current_) return;
    for (auto& c : current_->curves) {
        Target t;
        if (GameObject* o = ResolvePath(owner(), c.path)) {
            t.obj = o;
            // The first of each kind, as Get<> would find it.
            for (auto& comp : o->components()) {
                const unsigned k = comp->kinds;
                if (!t.sprite && (k & Component::kSprite)) t.sprite = comp.get();
                if (!t.image && (k & Component::kUiImage)) t.image = comp.get();
                if (!t.text && (k & Component::kUiText)) t.text = comp.get();
            }
        }
        targets_.push_back(t);
    }
}

void Animator::Apply(float t) {
    if (targets_.size() != current_->curves.size()) Resolve();
    for (size_t i = 0; i < current_->curves.size(); ++i) {
        const Curve& c = current_->curves[i];
        const Target& target = targets_[i];
        GameObject* o = target.obj.get();
        if (!o) continue;
        float v = c.Eval(t);
        Transform& tr = o->transform;
        switch (c.prop) {
            // clang-format off
            case AnimProp::PosX: tr.localPosition.x = v; break;
            case AnimProp::PosY: tr.localPosition.y = v; break;
            case AnimProp::PosZ: tr.localPosition.z = v; break;
            case AnimProp::ScaleX: tr.localScale.x = v; break;
            case AnimProp::ScaleY: tr.localScale.y = v; break;
            case AnimProp::ScaleZ: tr.localScale.z = v; break;
            case AnimProp::Rotation: tr.localRotation = v; break;
            case AnimProp::Active: o->SetActive(v > 0.5f); break;
            default: SetColor(target.sprite, target.image, target.text, c.prop, v); break;
                // clang-format on
        }
    }
}

void Animator::Advance(float dt) {
    if (!playing_ || !current_ || !enabled || !owner() || !owner()->activeInHierarchy()) return;
    auto clip = current_;  // an event may start another clip
    if (fresh_)
        fresh_ = false;
    else
        time_ += dt * speed;
    float len = clip->length;
    bool finished = false;
    float t = time_;
    if (clip->loop && len > 0) {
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
    Apply(t);
    Engine::Get().MarkChanged();
    float from = lastEventTime_;
    lastEventTime_ = t;
    for (auto& e : clip->events) {
        if (e.time > from && e.time <= t) {
            bool handled = false;
            for (auto& c : owner()->components())
                if (auto* b = c->AsBehaviour()) handled |= b->CallEvent(e.function);
            if (current_ != clip) return;  // the event switched clips
            (void)handled;
        }
    }
    if (finished && current_ == clip) Stop();
}

void Animator::AdvanceAll(float dt) {
    // Only the playing ones, in the order they came; an event may start or stop any of them,
    // and one that came during this pass waits for the next.
    Engine& e = Engine::Get();
    const std::uint64_t last = e.LastAnimatorOrder();
    const std::vector<Animator*>& list = e.Playing();
    std::uint64_t done = 0, edits = e.PlayingEdits();
    size_t next = 0;
    for (;;) {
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

void PlayStraightMove(GameObject& obj, Vec3 from, Vec2 to, float duration, float z) {
    obj.SetActive(true);
    Animator* a = obj.Get<Animator>();
    if (!a) a = &obj.AddComponent<Animator>();
    a->enabled = true;
    auto clip = std::make_shared<Clip>();
    clip->name = "Moveto";
    clip->Add("", AnimProp::PosX, {{0, from.x}, {duration, to.x}});
    clip->Add("", AnimProp::PosY, {{0, from.y}, {duration, to.y}});
    if (from.z != z) clip->Add("", AnimProp::PosZ, {{0, from.z}, {duration, z}});
    clip->length = duration;  // it stops by itself at `duration`
    a->AddClip(clip);
    a->Play("Moveto");
}

}  // namespace velmora
