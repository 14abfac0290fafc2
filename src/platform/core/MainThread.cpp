/*
 * Queues closures posted from any thread under one mutex, then runs them in posting order on the
 * thread that calls Pump.
 */
#include "platform/core/MainThread.h"

namespace velmora {

std::mutex MainThread::mutex_;
std::vector<std::function<void()>> MainThread::queue_;

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

int MainThread::Pump() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Runs unlocked, so a closure may itself call Post; what it adds waits for the next Pump.
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

bool MainThread::Idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

}  // namespace velmora
