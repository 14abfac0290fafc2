/*
 * Starts, parks and stops the sequences of a behaviour. StartSequence wraps the coroutine in a
 * shared slot, hands it to the engine and runs it to its first wait. Each wait then records in the
 * slot what to resume and when, which the engine reads in its later passes.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velmora {

void SeqSlot::DestroyFrames() {
    if (root) {
        root.destroy();
        root = {};
    }
    leaf = {};
    pred = nullptr;
}

std::function<bool()>& WaitAwaiter::Pending() {
    static std::function<bool()> pending;
    return pending;
}

void WaitAwaiter::await_suspend(coro::coroutine_handle<Seq::promise_type> h) {
    SeqSlot* slot = h.promise().slot;
    slot->leaf = h;
    slot->kind = kind;
    slot->frame = Time::frameCount;
    slot->serial = Engine::Get().NextSerial();
    Engine::Get().CountWait(kind);
    // Moved out of the shared holder, then cleared for any kind of wait, so no predicate or its
    // captures linger for the next one.
    if (kind == WaitKind::Until) slot->pred = std::move(Pending());
    Pending() = nullptr;
    if (kind == WaitKind::Seconds) slot->until = Time::time + seconds;
    if (kind == WaitKind::RealSeconds) slot->until = Time::unscaledTime + seconds;
}

Behaviour::~Behaviour() {
    StopAllSequences();
}

SequenceHandle Behaviour::StartSequence(Seq seq) {
    auto h = seq.release();
    if (!h) return {};
    if (!owner_ || !owner_->activeInHierarchy() || owner_->IsDestroying()) {
        // Like a scene script: an inactive object cannot run sequences.
        h.destroy();
        Log::Line("Sequence not started: " + (owner_ ? owner_->name : std::string("?")) +
                  " is inactive");
        return {};
    }
    auto slot = std::make_shared<SeqSlot>();
    slot->owner = this;
    slot->root = h;
    slot->leaf = h;
    h.promise().slot = slot.get();
    // Forget finished ones now and then so a long-lived behaviour does not grow.
    if (sequences_.size() > 16)
        std::erase_if(sequences_, [](auto& s) { return s->done || s->dead; });
    // Listed before the first resume, so a sequence that stops its own behaviour's sequences
    // during that run is found and marked dead.
    sequences_.push_back(slot);
    Engine::Get().Schedule(slot);
    Engine::Get().Resume(*slot);
    return SequenceHandle(slot);
}

void Behaviour::StopSequence(const SequenceHandle& handle) {
    auto s = handle.Lock();
    if (!s || s->owner != this || s->dead) return;
    s->dead = true;
    // A running sequence cannot have its frame destroyed under it; marked dead, it is torn down by
    // Engine::Resume once control returns there.
    if (!s->running) s->DestroyFrames();
}

void Behaviour::StopAllSequences() {
    auto list = std::move(sequences_);
    sequences_.clear();
    for (auto& s : list) {
        if (s->dead) continue;
        s->dead = true;
        if (!s->running) s->DestroyFrames();
    }
}

int Behaviour::RunningSequences() const {
    return int(std::count_if(sequences_.begin(), sequences_.end(),
                             [](auto& s) { return !s->done && !s->dead; }));
}

}  // namespace velmora
