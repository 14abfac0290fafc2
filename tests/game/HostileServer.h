/*
 * Runs a local HTTP server on its own thread and answers each GET by looking its path up in a
 * table of scripted behaviours. A test fills the table with Set, sends its client to Url, then
 * reads Requests or Hanging to see what arrived. Serve counts the request and copies the behaviour
 * under the mutex, then shapes the reply from that copy without the lock. Streaming replies run
 * later, on the library's worker threads, and watch an atomic stop flag so that shutdown can cut
 * them short.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::test {

// A misbehaving web server on 127.0.0.1 (a port the system picks): each path answers in one
// of the ways a broken or hostile server can. Every answer is bounded in size and time, and
// the server stops by itself when the object goes.
class HostileServer {
  public:
    enum class Kind {
        Body,       // `body` with `contentType` and `status`
        Truncated,  // says Content-Length `bytes`, sends `body` and hangs up
        Huge,       // streams `bytes` of filler without a length
        HugeClaim,  // says Content-Length `bytes` and sends nothing
        Drip,       // `body` one byte every `dripMs`
        Redirect,   // `status` (3xx) to `location`
        Hang,       // waits until Release(), then answers as Body
    };
    // Which fields matter depends on `kind`: Serve reads `status` for Body, Hang and Redirect, and
    // `bytes` for Truncated, Huge and HugeClaim.
    struct Behaviour {
        Kind kind = Kind::Body;
        std::string body;
        std::string contentType = "application/json";
        int status = 200;
        std::size_t bytes = 0;
        int dripMs = 50;
        std::string location;
    };

    static Behaviour Json(std::string body, std::string type = "application/json") {
        Behaviour b;
        b.body = std::move(body);
        b.contentType = std::move(type);
        return b;
    }
    static Behaviour Of(Kind kind, std::string body = "", std::size_t bytes = 0) {
        Behaviour b;
        b.kind = kind;
        b.body = std::move(body);
        b.bytes = bytes;
        return b;
    }
    static Behaviour RedirectTo(std::string location, int status = 302) {
        Behaviour b;
        b.kind = Kind::Redirect;
        b.location = std::move(location);
        b.status = status;
        return b;
    }

    HostileServer() {
        // One request per connection, so an idle kept-alive client does not occupy a worker while
        // the server shuts down.
        http_.set_keep_alive_max_count(1);
        http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req.path, res);
        });
        // Binding comes before the thread starts, so the port is known here. A failed bind leaves
        // a value that is not positive: no thread is started and Running() is false.
        port_ = http_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            thread_ = std::thread([this] { http_.listen_after_bind(); });
            while (!http_.is_running()) std::this_thread::yield();
        }
    }
    ~HostileServer() {
        // The order matters: the flag ends Huge and Drip streams, Release wakes hanging handlers,
        // and stop() ends the listen loop. Only then can join() return without waiting out those
        // answers.
        stopping_ = true;
        Release();
        http_.stop();
        if (thread_.joinable()) thread_.join();
    }
    // The handler and the thread hold `this`, so the object must stay where it was built.
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Set(const std::string& path, Behaviour b) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(b);
    }
    // A path nobody has asked for gives 0; the lookup adds an entry for it.
    int Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return requests_[path];
    }
    // Requests waiting in a Hang answer right now.
    int Hanging() {
        std::lock_guard lock(mutex_);
        return hanging_;
    }
    // Lasting: nothing sets `released_` back, so later Hang requests are answered at once.
    void Release() {
        {
            // Setting the flag under the mutex keeps a waiter from missing the wake-up between
            // testing the flag and going to sleep.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

  private:
    void Serve(const std::string& path, httplib::Response& res) {
        Behaviour b;
        {
            std::unique_lock lock(mutex_);
            // Counted before the lookup, so paths that end in 404 count too.
            ++requests_[path];
            auto it = routes_.find(path);
            if (it == routes_.end()) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            // A copy, so a Set during a hang changes later requests but not this one.
            b = it->second;
            if (b.kind == Kind::Hang) {
                ++hanging_;
                // The wait gives up the mutex, so Set, Hanging and Release still work meanwhile.
                // After 20 seconds the request is answered even without a Release.
                cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
                --hanging_;
                b.kind = Kind::Body;
            }
        }
        switch (b.kind) {
            case Kind::Body:
            case Kind::Hang:
                res.status = b.status;
                res.set_content(b.body, b.contentType.c_str());
                break;
            case Kind::Truncated: {
                // The provider runs after Serve has returned, so it needs its own copy of the
                // text.
                std::string body = b.body;
                res.set_content_provider(
                    b.bytes, b.contentType.c_str(),
                    [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset == 0) sink.write(body.data(), body.size());
                        return false;  // hang up with the rest owed
                    });
                break;
            }
            case Kind::HugeClaim:
                res.set_content_provider(
                    b.bytes, b.contentType.c_str(),
                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                break;
            case Kind::Huge: {
                const std::size_t total = b.bytes;
                res.set_chunked_content_provider(
                    b.contentType.c_str(),
                    [this, total](std::size_t offset, httplib::DataSink& sink) {
                        // The size is tested before each chunk, so the total rounds up to whole
                        // chunks: for 100000 bytes, chunks go out at offsets 0 and 65536, 131072
                        // bytes in all.
                        if (stopping_ || offset >= total) {
                            sink.done();
                            return true;
                        }
                        static const std::string chunk(64 * 1024, ' ');
                        return sink.write(chunk.data(), chunk.size());
                    });
                break;
            }
            case Kind::Drip: {
                std::string body = b.body;
                const int ms = b.dripMs;
                res.set_chunked_content_provider(
                    b.contentType.c_str(),
                    [this, body, ms](std::size_t offset, httplib::DataSink& sink) {
                        // `offset` counts the bytes already sent, so it is also the index of the
                        // next one. Stopping is noticed after at most one pause.
                        if (stopping_ || offset >= body.size()) {
                            sink.done();
                            return true;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                        return sink.write(body.data() + offset, 1);
                    });
                break;
            }
            case Kind::Redirect:
                res.status = b.status;
                res.set_header("Location", b.location);
                res.set_content("moved", "text/plain");
                break;
        }
    }

    httplib::Server http_;
    int port_ = -1;
    std::thread thread_;
    // Atomic because the streaming providers read it without holding the mutex.
    std::atomic<bool> stopping_{false};
    // Guards `released_`, `hanging_`, `routes_` and `requests_`, which test and worker threads
    // share.
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    int hanging_ = 0;
    std::map<std::string, Behaviour> routes_;
    std::map<std::string, int> requests_;
};

}  // namespace velmora::test
