#pragma once
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::svctest {

// A cpp-httplib server on 127.0.0.1 with a port the system picks, run on its own thread
// for the life of the object. Routes are added before Start().
class LoopbackServer {
  public:
    httplib::Server http;

    bool Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // stop() does nothing to a server that is not running yet, and the join in the
        // destructor would then wait forever.
        while (!http.is_running()) std::this_thread::yield();
        return true;
    }

    ~LoopbackServer() {
        ReleaseHeld();
        http.stop();
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // For handlers that must not answer until the test says so (timeouts, shutdown).
    void HoldUntilReleased() {
        std::unique_lock lock(mutex_);
        ++held_;
        released_cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    }
    void ReleaseHeld() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }
    int HeldCount() {
        std::lock_guard lock(mutex_);
        return held_;
    }

  private:
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
    int held_ = 0;
};

}  // namespace velmora::svctest
