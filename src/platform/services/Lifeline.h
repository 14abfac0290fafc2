#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/MainThread.h"

namespace velmora {

// A service hands its events to the main thread; by the time the frame loop runs them
// the service may be gone (a test tore it down, the game shut down). Every posted event
// is guarded by the service's lifeline, so a late event is simply dropped.
class Lifeline {
  public:
    // Wraps fn so that it does nothing once the owner is gone; arguments pass through.
    template <class F>
    auto Guard(F fn) const {
        return
            [alive = std::weak_ptr<const int>(token_), fn = std::move(fn)](auto&&... args) mutable {
                if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
            };
    }

    template <class F>
    void Post(F fn) const {
        MainThread::Post(Guard(std::move(fn)));
    }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

// Hands one event to the main thread: the handler as it is now, with its arguments
// copied. Nothing happens for an empty handler.
template <class Handler, class... Args>
void EmitLater(const Lifeline& lifeline, const Handler& handler, Args... args) {
    if (!handler) return;
    lifeline.Post([handler, args...] { handler(args...); });
}

}  // namespace velmora
