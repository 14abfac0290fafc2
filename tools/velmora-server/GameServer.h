#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace velmora::server {

// What the server sends for one request when a hook takes it over.
struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // When non-zero, this many filler bytes are streamed in chunks (no Content-Length),
    // as a misbehaving server would send an answer that never seems to end.
    std::size_t streamBytes = 0;
};

// The game's web server in miniature: answers the game's requests from a folder of files.
//
//   /GetVersion.php      <folder>/version.json
//   /GetListApp.php      <folder>/listapp.json
//   /remoteconfig.json   <folder>/remoteconfig.json
//   /pictures/<name>     <folder>/pictures/<name>  (letters, digits, '_' and '-', .png/.jpg)
//
// Files are read on every request, so a test or a developer can change them while the
// server runs. In the JSON files "{{base}}" stands for the server's own address
// ("http://127.0.0.1:<port>"), so a list can point at pictures on whatever port the
// server got. Anything else is 404; a request never names a file outside the folder.
class GameServer {
  public:
    // Runs before the files are looked at; an answer it returns is sent instead. It runs on
    // the server's threads and may block (a stalling server).
    using Hook = std::function<std::optional<Answer>(const std::string& path)>;

    explicit GameServer(std::filesystem::path folder);
    ~GameServer();  // stops and joins
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    void SetHook(Hook hook);

    // Binds and starts serving on its own thread. Port 0 lets the system pick one.
    // False when the address cannot be bound.
    bool Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();

    int Port() const { return port_; }
    std::string Base() const;  // "http://host:port"
    std::string Url(const std::string& path) const;

    // How many requests each path has had.
    int Requests(const std::string& path) const;

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    struct Impl;
    std::optional<Answer> Serve(const std::string& path) const;
    void Count(const std::string& path);

    std::filesystem::path folder_;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    Hook hook_;
    std::map<std::string, int> requests_;
};

// Reads a whole file; nullopt when it cannot.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace velmora::server
