#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace velmora::server {

// Serves the browser build of the game (velmora-server --web DIR): every file under one
// folder, with the types a browser insists on (application/wasm for the module, or it will
// not compile it streaming), the service worker allowed to control the whole site, and the
// module, scripts and font compressed for a client that takes gzip.
//
// A request names a file under the folder or gets 404: no "..", no hidden files, nothing a
// link inside the folder points to outside it. "/" and a folder's path serve its index.html.
// Every answer says "no-cache", so the browser asks again each start and a rebuilt page is
// picked up; the service worker keeps the copy the game starts from when offline. Each file
// carries an ETag of its bytes, so asking again costs a 304 when nothing changed (the
// service worker's install, right after the page has loaded the same files, is all 304s).
class PageServer {
  public:
    explicit PageServer(std::filesystem::path folder);
    ~PageServer();  // stops and joins
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Binds and starts serving on its own thread. Port 0 lets the system pick one.
    bool Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();

    int Port() const { return port_; }
    std::string Base() const;  // "http://host:port"

    // The file a request path names, or nullopt when it names none that may be served.
    std::optional<std::filesystem::path> Resolve(std::string_view requestPath) const;
    // The Content-Type for a file name.
    static std::string TypeOf(const std::filesystem::path& file);

  private:
    struct Impl;
    struct Packed {
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::string gzip;
    };
    std::optional<std::string> Gzipped(const std::filesystem::path& file, const std::string& body);

    std::filesystem::path folder_;  // canonical
    std::unique_ptr<Impl> impl_;
    std::string host_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::filesystem::path, Packed> packed_;
};

}  // namespace velmora::server
