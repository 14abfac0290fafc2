/*
 * Holds the root objects and drives the game one frame at a time, from input through fixed steps,
 * updates, sequences and drawing to destroys and scene loads. Components are listed by kind;
 * taking one out leaves a null hole, so a pass can go on by index while hooks add and remove, and
 * Compact closes the holes later. Destroy and LoadScene only note a request, which Frame carries
 * out near its end. Edit counters and wait counts let passes with nothing to do return early.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"

namespace velmora {

Engine::~Engine() {
    // No OnDestroy at exit: other single instances may already be gone.
    roots_.clear();
    // The behaviours stop their own sequences as the roots are deleted; a slot already torn down
    // has an empty root, so a second DestroyFrames does nothing to it.
    for (auto& s : slots_) s->DestroyFrames();
    slots_.clear();
}

void Engine::Reset() {
    Engine& e = Get();
    // The list is moved out so that objects made by an OnDestroy land in an empty roots_, where
    // the loop below finds them. No root of this first batch is deleted until the hooks of the
    // whole batch have run.
    auto roots = std::move(e.roots_);
    e.roots_.clear();
    for (auto& r : roots) {
        r->persistent_ = false;
        e.CallOnDestroy(r.get());
    }
    roots.clear();
    // Anything created by OnDestroy during the teardown goes too.
    while (!e.roots_.empty()) {
        auto more = std::move(e.roots_);
        e.roots_.clear();
        for (auto& r : more) e.CallOnDestroy(r.get());
    }
    for (auto& s : e.slots_) {
        s->dead = true;
        s->DestroyFrames();
    }
    e.slots_.clear();
    e.starting_.clear();
    e.fixed_.clear();
    e.update_.clear();
    e.late_.clear();
    e.sprites_.clear();
    ++e.spriteEdits_;
    e.masks_.clear();
    e.colliders_.clear();
    e.canvases_.clear();
    e.animators_.clear();
    e.playing_.clear();
    ++e.playingEdits_;
    e.awakeQueue_.clear();
    e.destroys_.clear();
    e.dueDestroys_.clear();
    e.nextDestroyAt_ = kNever;
    // This counter moves on and is not set back to zero: RunStarts compares it with the value it
    // last saw, and a reset could make the two equal and hide new work.
    ++e.startEdits_;
    e.activeScene_.clear();
    e.pendingScene_.clear();
    e.inputHooks_.clear();
    e.lateFrameHooks_.clear();
    e.renderer_ = nullptr;
    e.batchDepth_ = 0;
    e.endOfFrameWaits_ = e.fixedStepWaits_ = 0;
    e.holes_ = 0;
    e.fixedAccumulator_ = 0;
    e.inFixedStep_ = false;
    Time::Reset();
    Input::Reset();
}

// ---------------------------------------------------------------------------------------------
// Registries

template <int L, class T>
void Engine::Enlist(std::vector<T*>& v, T* p) {
    // The component remembers its index in each list, so Delist needs no search.
    static_cast<Component*>(p)->slots_[L] = std::uint32_t(v.size());
    v.push_back(p);
    if constexpr (L == kSprites) ++spriteEdits_;
}

template <int L, class T>
void Engine::Delist(std::vector<T*>& v, T* p) {
    std::uint32_t& at = static_cast<Component*>(p)->slots_[L];
    if (at == Component::kNoSlot) return;
    // Only a null is written, so the other entries keep their indexes: [a, b, c] without b is [a,
    // null, c]. The comparison keeps an index that no longer matches from clearing someone else's
    // entry.
    if (at < v.size() && v[at] == p) v[at] = nullptr;
    at = Component::kNoSlot;
    holes_ |= 1u << L;
    if constexpr (L == kSprites) ++spriteEdits_;
    needsCompact_ = true;
}

// Drops the holes, keeping the order, and tells the ones that moved where they are now.
template <int L, class T>
void Engine::Close(std::vector<T*>& v) {
    // For example [a, null, b, null, c] becomes [a, b, c], with b's index going from 2 to 1 and
    // c's from 4 to 2. `out` never passes `i`, so no unread entry is overwritten.
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (T* p = v[i]) {
            static_cast<Component*>(p)->slots_[L] = std::uint32_t(out);
            v[out++] = p;
        }
    v.resize(out);
}

void Engine::Register(Component* c) {
    const unsigned k = c->kinds;
    if (k & Component::kBehaviour) {
        Behaviour* b = static_cast<Behaviour*>(c);
        Enlist<kStarting>(starting_, b);
        ++startEdits_;
        Enlist<kFixed>(fixed_, b);
        Enlist<kUpdate>(update_, b);
        Enlist<kLate>(late_, b);
    }
    if (k & Component::kSprite) Enlist<kSprites>(sprites_, static_cast<Sprite*>(c));
    if (k & Component::kMask) Enlist<kMasks>(masks_, static_cast<SpriteMask*>(c));
    if (k & Component::kCollider) Enlist<kColliders>(colliders_, static_cast<BoxCollider2D*>(c));
    if (k & Component::kCanvas) Enlist<kCanvases>(canvases_, static_cast<Canvas*>(c));
    if (k & Component::kAnimator) {
        Animator* a = static_cast<Animator*>(c);
        Enlist<kAnimators>(animators_, a);
        // Each registration takes a higher number, and playing_ is kept sorted by it. An animator
        // that leaves and comes back therefore goes to the end.
        a->order_ = ++animatorOrder_;
        // SetPlaying ignores an animator whose order_ is 0, so one that was set playing before it
        // was registered is listed only here, after it has its number.
        if (a->playing_) SetPlaying(a, true);
    }
}

// Gives the index of the first playing animator with a higher order. With orders 2, 5 and 9,
// asking after 5 or after 6 gives 2, and after 9 gives 3, the end. Unlike an index, an order still
// marks a place when entries come or go.
size_t Engine::PlayingAfter(std::uint64_t order) const {
    auto it = std::upper_bound(playing_.begin(), playing_.end(), order,
                               [](std::uint64_t o, const Animator* a) { return o < a->order_; });
    return size_t(it - playing_.begin());
}

void Engine::SetPlaying(Animator* a, bool on) {
    if (a->order_ == 0) return;  // not in the scene yet: it is listed when it comes
    auto it = std::lower_bound(playing_.begin(), playing_.end(), a->order_,
                               [](const Animator* p, std::uint64_t o) { return p->order_ < o; });
    // Asking for the state it already has changes neither the list nor the edit counter.
    const bool listed = it != playing_.end() && *it == a;
    if (on && !listed) {
        playing_.insert(it, a);
        ++playingEdits_;
    } else if (!on && listed) {
        playing_.erase(it);
        ++playingEdits_;
    }
}

void Engine::Unregister(Component* c) {
    const unsigned k = c->kinds;
    if (k & Component::kBehaviour) {
        Behaviour* b = static_cast<Behaviour*>(c);
        Delist<kStarting>(starting_, b);
        Delist<kFixed>(fixed_, b);
        Delist<kUpdate>(update_, b);
        Delist<kLate>(late_, b);
        std::replace(awakeQueue_.begin(), awakeQueue_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    if (k & Component::kSprite) Delist<kSprites>(sprites_, static_cast<Sprite*>(c));
    if (k & Component::kMask) Delist<kMasks>(masks_, static_cast<SpriteMask*>(c));
    if (k & Component::kCollider) Delist<kColliders>(colliders_, static_cast<BoxCollider2D*>(c));
    if (k & Component::kCanvas) Delist<kCanvases>(canvases_, static_cast<Canvas*>(c));
    if (k & Component::kAnimator) {
        Animator* a = static_cast<Animator*>(c);
        Delist<kAnimators>(animators_, a);
        SetPlaying(a, false);
        // Cleared last, because SetPlaying finds the entry by this number and returns at once when
        // it is 0.
        a->order_ = 0;
    }
    needsCompact_ = true;
    MarkChanged();
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Each list has one bit, set by Delist, so only the lists that have holes are walked.
    const unsigned holes = holes_;
    holes_ = 0;
    if (holes & (1u << kStarting)) Close<kStarting>(starting_);
    if (holes & (1u << kFixed)) Close<kFixed>(fixed_);
    if (holes & (1u << kUpdate)) Close<kUpdate>(update_);
    if (holes & (1u << kLate)) Close<kLate>(late_);
    if (holes & (1u << kSprites)) {
        Close<kSprites>(sprites_);
        ++spriteEdits_;
    }
    if (holes & (1u << kMasks)) Close<kMasks>(masks_);
    if (holes & (1u << kColliders)) Close<kColliders>(colliders_);
    if (holes & (1u << kCanvases)) Close<kCanvases>(canvases_);
    if (holes & (1u << kAnimators)) Close<kAnimators>(animators_);
}

void Engine::AddRoot(std::unique_ptr<GameObject> obj) {
    roots_.push_back(std::move(obj));
}

// Hands ownership to the caller, who deletes the whole tree by dropping the result. An object that
// is not a root gives null and stays where it is.
std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

GameObject* Engine::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

// Each root's subtree is searched before the next root is looked at, so a match deep under the
// first root wins over a later root of the same name.
GameObject* Engine::Find(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->name == name) return r.get();
        if (auto* f = r->Find(name)) return f;
    }
    return nullptr;
}

// Walks with its own stack instead of recursion, and counts inactive objects too.
int Engine::ObjectCount() const {
    int n = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        ++n;
        for (auto& c : o->children()) stack.push_back(c.get());
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle calls

Engine::AwakeBatch::AwakeBatch() {
    ++Get().batchDepth_;
}

Engine::AwakeBatch::~AwakeBatch() {
    Engine& e = Get();
    // Only the outermost batch runs the queue. An Instantiate inside a scene's builder raises the
    // depth from 1 to 2, and its end only brings it back to 1.
    if (--e.batchDepth_ > 0) return;
    // Awake everything first, then enable: every Awake of the batch sees the others' fields.
    while (!e.awakeQueue_.empty()) {
        // The depth is 0 by now, so an Instantiate from one of these hooks opens an outermost
        // batch of its own. Moving the queue out first lets that batch run just the new arrivals;
        // what is queued without a batch is taken by the next round.
        auto queue = std::move(e.awakeQueue_);
        e.awakeQueue_.clear();
        for (auto*& b : queue) {
            if (b && b->owner() && b->owner()->activeInHierarchy()) e.RunAwake(b);
        }
        for (auto* b : queue) {
            if (b && b->owner() && b->owner()->activeInHierarchy()) e.RunEnable(b);
        }
    }
}

void Engine::QueueAwake(Behaviour* b) {
    awakeQueue_.push_back(b);
}

void Engine::RunAwake(Behaviour* b) {
    if (b->awoken_) return;
    // Set before the call, so reaching here again from inside Awake does not run it twice. The
    // edit counter tells RunStarts that one more may be ready to start.
    b->awoken_ = true;
    ++startEdits_;
    b->Awake();
}

void Engine::RunEnable(Behaviour* b) {
    // OnEnable needs Awake first and runs once until RunDisable clears the flag, so the two hooks
    // come in pairs.
    if (!b->awoken_ || b->enabledCalled_ || !b->enabled) return;
    b->enabledCalled_ = true;
    b->OnEnable();
}

void Engine::RunDisable(Behaviour* b) {
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
    // Runs even when OnEnable was never called, so no sequence outlives the disabling.
    b->StopAllSequences();
}

// ---------------------------------------------------------------------------------------------
// Destroying

void Engine::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // The delay runs on scaled time, so it stands still while timeScale is 0; a negative one
    // counts as 0. Asked for at time 10 with a delay of 1.5, the destroy is due at 11.5.
    const double at = Time::time + std::max(0.0f, delay);
    destroys_.push_back({obj->anchor(), obj, at});
    nextDestroyAt_ = std::min(nextDestroyAt_, at);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // DoLoadScene looks for the persistent mark on roots only, so a child has to leave its parent
    // to outlast the load.
    if (obj->parent()) obj->SetParent(nullptr, true);
    obj->persistent_ = true;
}

void Engine::CallOnDestroy(GameObject* obj) {
    // The walk's lists are kept from one destroy to the next; a destroy inside another (a
    // scene loaded from OnDestroy) makes its own.
    std::vector<GameObject*> ownStack, ownAll;
    const bool outermost = destroyDepth_++ == 0;
    std::vector<GameObject*>& stack = outermost ? destroyStack_ : ownStack;
    std::vector<GameObject*>& all = outermost ? destroyAll_ : ownAll;
    stack.assign(1, obj);
    all.clear();
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        // The whole tree is marked before any hook runs, so a DestroyNow from a hook on one of
        // these objects returns at once. Parents come before their children, and the last child
        // before the first: A with children B and C gives A, C, B.
        o->destroying_ = true;
        all.push_back(o);
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    for (auto* o : all)
        for (auto& c : o->components_)
            if (auto* b = c->AsBehaviour()) {
                RunDisable(b);
                // An object that was never active may hold behaviours that never awoke; those get
                // no OnDestroy either.
                if (b->awoken_) b->OnDestroy();
                b->StopAllSequences();
            }
    --destroyDepth_;
}

void Engine::DestroyNow(GameObject* obj) {
    if (obj->destroying_) return;
    // The hooks run while the tree is still attached and whole, so they can reach parents,
    // children and components.
    CallOnDestroy(obj);
    // Detaching hands ownership to us; dropping it deletes the tree and empties the handles.
    std::unique_ptr<GameObject> owned = obj->parent_ ? obj->parent_->Detach(obj) : TakeRoot(obj);
    owned.reset();
    MarkChanged();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* o = c->owner();
    if (!o) return;
    if (auto* b = c->AsBehaviour()) {
        RunDisable(b);
        if (b->awoken_) b->OnDestroy();
    }
    auto& list = o->components_;
    // Looked up after the hooks, which may add or remove components and so spoil an iterator taken
    // earlier.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // A player removed from an object that stays leaves its values as they would show.
    if (c->kinds & Component::kAnimator) static_cast<Animator*>(c)->Show();
    Unregister(c);
    list.erase(it);
}

void Engine::FlushDestroys() {
    // Destroys asked for while destroying (from OnDestroy) still happen this frame.
    // Most frames none is due (the effects' lifetimes run for many frames): then the list,
    // whose earliest time is known, is not walked.
    for (int round = 0; round < 8 && !destroys_.empty(); ++round) {
        // The small tolerance, here and in the walk below, must be the same, or a destroy could
        // pass this test and then not be found due.
        if (nextDestroyAt_ > Time::time + 1e-9) break;
        // The due ones move out; the later ones stay, in their order, and new ones join after.
        std::vector<PendingDestroy>& due = dueDestroys_;
        due.clear();
        // At time 10, entries due at 12, 9 and 15 leave 12 in place, move 9 to `due` and shift 15
        // down to index 1; `kept` ends at 2 and `next` at 12. Entries whose object is already gone
        // are dropped.
        size_t kept = 0;
        double next = kNever;
        for (size_t i = 0; i < destroys_.size(); ++i) {
            PendingDestroy& d = destroys_[i];
            if (!d.anchor->target) continue;
            if (d.at <= Time::time + 1e-9) {
                due.push_back(std::move(d));
                continue;
            }
            next = std::min(next, d.at);
            if (kept++ != i) destroys_[kept - 1] = std::move(d);
        }
        destroys_.erase(destroys_.begin() + std::ptrdiff_t(kept), destroys_.end());
        nextDestroyAt_ = next;  // the destroys asked for from here on lower it
        if (due.empty()) break;
        for (auto& d : due) {
            // Checked again because an earlier destroy of this round may have deleted this one, as
            // when a parent and its child are both due.
            if (!d.anchor->target) continue;
            if (auto* go = dynamic_cast<GameObject*>(d.obj))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(d.obj))
                DestroyComponentNow(c);
        }
    }
    dueDestroys_.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Line("Scene not found: " + name);
        return;
    }
    // Only the name is kept, so the last request before the end of the frame wins.
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Line("Scene not found: " + name);
        return;
    }
    DoLoadScene(name);
}

void Engine::DoLoadScene(const std::string& requested) {
    const std::string name = requested;  // may be pendingScene_ itself
    // Cleared before any hook or the builder runs, so a LoadScene called from one of them stays
    // pending for a later frame.
    pendingScene_.clear();
    // Collected first, because DestroyNow takes entries out of roots_ and would break a loop over
    // it.
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (auto* r : doomed) DestroyNow(r);
    // Changed only after the old scene's OnDestroy hooks have run, and before the builder starts.
    activeScene_ = name;
    auto builder = scenes_[name];
    {
        // The batch ends with this block, so Awake and OnEnable run after the builder has made the
        // whole scene.
        AwakeBatch batch;
        builder();
    }
    Compact();
    MarkChanged();
}

// ---------------------------------------------------------------------------------------------
// Sequences

void Engine::Resume(SeqSlot& slot) {
    if (slot.dead || slot.done || !slot.leaf) return;
    auto leaf = slot.leaf;
    // The old wait is cleared before resuming, since the coroutine writes its next one into the
    // same slot during the call.
    slot.kind = WaitKind::None;
    slot.pred = nullptr;
    slot.running = true;
    leaf.resume();
    slot.running = false;
    // The stored exception is rethrown only to get its message for the log; it goes no further, so
    // one failed sequence does not end the frame.
    if (slot.done && slot.root && slot.root.promise().error) {
        try {
            std::rethrow_exception(slot.root.promise().error);
        } catch (const std::exception& ex) {
            Log::Line(std::string("Sequence failed: ") + ex.what());
        } catch (...) {
            Log::Line("Sequence failed");
        }
    }
    if (slot.done || slot.dead) {
        slot.dead = true;
        slot.DestroyFrames();
    }
}

void Engine::ResumeWaiting(Phase p) {
    // Waits begun during the pass (counted again from here) are for the next one.
    if (p != Phase::AfterUpdate) {
        std::uint64_t& begun = p == Phase::Fixed ? fixedStepWaits_ : endOfFrameWaits_;
        if (begun == 0) return;
        begun = 0;
    }
    // If serial_ is 40, this pass takes waits numbered up to 40 and leaves those from 41 on, so a
    // sequence that waits again at once is not resumed twice in one pass.
    std::uint64_t passStart = serial_ + 1;
    size_t n = slots_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        SeqSlot* s = slots_[i].get();  // the list keeps it alive until the pass ends
        if (s->dead || s->done) {
            any = true;
            continue;
        }
        if (s->serial >= passStart || s->running) continue;
        bool ready = false;
        switch (s->kind) {
            case WaitKind::Seconds:
                // The frame test makes even a wait of 0 seconds last until the next frame; the
                // tolerance absorbs rounding in the summed time.
                ready = p == Phase::AfterUpdate && Time::frameCount > s->frame &&
                        Time::time + 1e-6 >= s->until;
                break;
            case WaitKind::RealSeconds:
                ready = p == Phase::AfterUpdate && Time::frameCount > s->frame &&
                        Time::unscaledTime + 1e-6 >= s->until;
                break;
            case WaitKind::NextFrame:
                ready = p == Phase::AfterUpdate && Time::frameCount > s->frame;
                break;
            case WaitKind::Until:
                ready =
                    p == Phase::AfterUpdate && Time::frameCount > s->frame && s->pred && s->pred();
                break;
            // clang-format off
            case WaitKind::EndOfFrame: ready = p == Phase::EndOfFrame; break;
            case WaitKind::FixedStep: ready = p == Phase::Fixed; break;
            case WaitKind::None: break;
                // clang-format on
        }
        if (ready) Resume(*s);
    }
    // A sequence that ends during this walk is not seen by `any` unless its slot comes up later,
    // so it usually goes in a following pass. Above 64 slots the sweep runs regardless.
    if (any || slots_.size() > 64)
        std::erase_if(slots_, [](auto& s) { return (s->dead || s->done) && !s->running; });
}

int Engine::PendingSequences() const {
    return int(
        std::count_if(slots_.begin(), slots_.end(), [](auto& s) { return !s->dead && !s->done; }));
}

void Engine::RunStarts() {
    // What stays in the list waits for its object to become active (a closed panel's
    // buttons) or for Awake: while no object's activity changed, none came and none awoke,
    // the walk would start nothing. Only a switched-off one on an active object can start
    // without either (its `enabled` is set directly), so while there is one it walks on.
    const std::uint64_t epoch = GameObject::ActivityEpoch(), edits = startEdits_;
    if (!startWaitsForEnabled_ && epoch == startsSeenEpoch_ && edits == startsSeenEdits_) return;
    bool waitsForEnabled = false;
    size_t n = starting_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = starting_[i];
        if (!b || b->started_ || !b->awoken_) continue;
        if (!b->owner_ || !b->owner_->activeInHierarchy()) continue;
        if (!b->enabled) {
            waitsForEnabled = true;
            continue;
        }
        b->started_ = true;
        // Marked and taken off the list before the call, as Start may destroy the behaviour;
        // nothing touches it afterwards.
        Delist<kStarting>(starting_, b);
        b->Start();
    }
    // Anything a Start changed shows in the counters as they were before the walk.
    startsSeenEpoch_ = epoch;
    startsSeenEdits_ = edits;
    startWaitsForEnabled_ = waitsForEnabled;
}

template <int L>
void Engine::RunPass(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), unsigned char idle) {
    // The size is taken once, so behaviours added by a hook wait for the next pass. The base hook
    // sets its idle bit when first called, after which the behaviour is dropped from this list
    // alone.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
        (b->*hook)();
        // Still listed here means still alive (a destroyed one leaves its lists at once).
        if (list[i] == b && (b->idleHooks_ & idle)) Delist<L>(list, b);
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    // The limit applies to scaled time only. With a maximum of 0.1 and a timeScale of 2, a frame
    // of 0.5 seconds adds 0.5 to unscaledTime but 0.2 to time.
    float clamped = std::min(unscaledDt, Time::maximumDeltaTime);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    Time::deltaTime = clamped * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::smoothDeltaTime += (Time::deltaTime - Time::smoothDeltaTime) * 0.2f;

    // 1. input (and what other threads handed over)
    MainThread::Pump();
    for (auto& h : inputHooks_) h();
    Input::BeginFrame();

    // 2. fixed steps on scaled time
    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // With 0.05 saved up and a step of 0.02, two steps run and 0.01 is kept for the next frame.
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 10) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        inFixedStep_ = true;
        Time::fixedTime += Time::fixedDeltaTime;
        // FixedUpdate and the sequences resumed here read the fixed step as deltaTime; the frame's
        // own value is put back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        RunPass<kFixed>(fixed_, &Behaviour::FixedUpdate, Behaviour::kIdleFixedUpdate);
        ResumeWaiting(Phase::Fixed);
        inFixedStep_ = false;
        Time::deltaTime = frameDelta;
    }
    // After ten steps the rest of the backlog is dropped, so a very slow frame does not burden the
    // following ones with catching up.
    if (steps == 10) fixedAccumulator_ = 0;

    // 3. Start, 4. Update
    RunStarts();
    RunPass<kUpdate>(update_, &Behaviour::Update, Behaviour::kIdleUpdate);
    // 5. sequences whose wait is over
    ResumeWaiting(Phase::AfterUpdate);
    // 6. animations
    Animator::AdvanceAll(Time::deltaTime);
    // 7. LateUpdate
    RunPass<kLate>(late_, &Behaviour::LateUpdate, Behaviour::kIdleLateUpdate);
    for (auto& h : lateFrameHooks_) h();
    // 8. drawing
    if (renderer_) renderer_->Render();
    // 9. end of frame
    ResumeWaiting(Phase::EndOfFrame);
    // 10. destroys, 11. scene load
    FlushDestroys();
    if (!pendingScene_.empty()) DoLoadScene(pendingScene_);
    // The frame's passes are over here, so entries can move without upsetting a walk by index.
    Compact();
}

GameObject* Instantiate(const Template& tpl, GameObject* parent, Vec3 localPosition) {
    if (!tpl) return nullptr;
    // Open until the function returns, so Awake already sees the position set below. Inside an
    // outer batch, Awake waits for that one to end.
    Engine::AwakeBatch batch;
    GameObject* o = tpl(parent);
    if (o) o->transform.localPosition = localPosition;
    return o;
}

}  // namespace velmora
