#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/compat/Coroutine.h"

namespace velmora {

class Behaviour;

enum class WaitKind : std::uint8_t {
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    FixedStep,
    Until
};

struct SeqSlot;

// A timed sequence: a coroutine that can wait for game time, frames and conditions.
//   Seq Timer::IEWin() { co_await Wait(2.0f); ... co_await IEShowPanel(); }
class [[nodiscard]] Seq {
  public:
    struct promise_type {
        SeqSlot* slot = nullptr;
        coro::coroutine_handle<> continuation;
        std::exception_ptr error;

        Seq get_return_object() {
            return Seq(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Seq() = default;
    explicit Seq(coro::coroutine_handle<promise_type> h) : h_(h) {}
    Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    ~Seq() {
        if (h_) h_.destroy();
    }

    // co_await another sequence: it runs now, inside the same slot, and we go on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
        h_.promise().slot = parent.promise().slot;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    coro::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return bool(h_); }

  private:
    coro::coroutine_handle<promise_type> h_;
};

// One running sequence started by a behaviour. The engine resumes its innermost coroutine
// when the wait it stands on is over; stopping it destroys the whole chain of frames.
struct SeqSlot {
    Behaviour* owner = nullptr;
    coro::coroutine_handle<Seq::promise_type> root;
    coro::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;            // Seconds / RealSeconds: the clock value to reach
    std::int64_t frame = 0;      // frame in which the wait began
    std::uint64_t serial = 0;    // order in which waits began, so a pass never resumes its own
    std::function<bool()> pred;  // Until
    bool running = false;        // inside resume(): its frames must not be destroyed now
    bool done = false;
    bool dead = false;
    void DestroyFrames();
};

inline coro::coroutine_handle<> Seq::promise_type::Final::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.slot) p.slot->done = true;
    return coro::noop_coroutine();
}

// What a sequence can wait for. Each one parks the innermost coroutine in its slot.
// The awaiter itself holds nothing that needs destroying: g++ 12 may destroy temporaries of
// a co_await expression twice, so a predicate is moved out of the expression at once.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Seq::promise_type> h);
    void await_resume() const noexcept {}

    // The predicate of the WaitUntil being built (set and taken within one expression).
    static std::function<bool()>& Pending();
};

// Scaled game time: stands still at time scale 0. Always lasts at least until the next frame.
inline WaitAwaiter Wait(float seconds) {
    return {WaitKind::Seconds, seconds};
}
// Unscaled time: runs on while the game is frozen.
inline WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// Resumes after Update of the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resumes after drawing of this frame.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
// Resumes after the next fixed (physics) step.
inline WaitAwaiter FixedStep() {
    return {WaitKind::FixedStep, 0};
}
// Checked once per frame, after Update, from the next frame on.
// g++ 12 destroys a lambda temporary inside a co_await expression twice, so a predicate
// that owns something (a shared pointer, a Handle, a string) must be named first:
//   auto ready = [h] { return !h; };  co_await WaitUntil(ready);
template <class F>
WaitAwaiter WaitUntil(F&& pred) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "name a predicate that owns objects before waiting on it (see WaitUntil)");
    WaitAwaiter::Pending() = std::function<bool()>(std::forward<F>(pred));
    return {WaitKind::Until, 0};
}

// Lets a caller stop one sequence or ask whether it still runs.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SeqSlot> s) : slot_(std::move(s)) {}
    bool Running() const {
        auto s = slot_.lock();
        return s && !s->done && !s->dead;
    }
    std::shared_ptr<SeqSlot> Lock() const { return slot_.lock(); }

  private:
    std::weak_ptr<SeqSlot> slot_;
};

}  // namespace velmora
