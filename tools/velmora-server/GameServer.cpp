/*
 * Answers HTTP GET requests from a folder of files, with an optional hook that can supply the
 * answer before the folder is consulted. A request is counted, offered to the hook, then mapped by
 * Serve to a fixed document or a picture; the result, or a 404, goes out through Send. Handlers
 * run on httplib's threads, so mutex_ guards the hook and the counts. Start sets host_ and port_
 * before listening begins, because Serve reads them through Base.
 */
#include "GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace velmora::server {

namespace {

// The fixed documents the game asks for, by request path.
const std::map<std::string, std::string>& Documents() {
    static const std::map<std::string, std::string> docs = {
        {"/GetVersion.php", "version.json"},
        {"/GetListApp.php", "listapp.json"},
        {"/remoteconfig.json", "remoteconfig.json"},
    };
    return docs;
}

// A picture file name: one plain name with a picture extension, nothing that could
// climb out of the folder or name a hidden file.
std::optional<std::string> PictureType(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.front() == '-')
        return std::nullopt;
    int dots = 0;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (c == '.')
            ++dots;
        else if (!plain)
            return std::nullopt;
    }
    // Exactly one dot: "heart.png" passes, "heart.tar.png" and "heart" do not. This also
    // guarantees that the find below lands on the extension's dot.
    if (dots != 1) return std::nullopt;
    std::string ext = name.substr(name.find('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    return std::nullopt;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Stepping over the inserted text keeps a replacement that contains the searched text from
        // being expanded again. The searched text must not be empty, or the loop would never end.
        at += to.size();
    }
}

void Send(const Answer& a, httplib::Response& res) {
    res.status = a.status;
    if (a.streamBytes == 0) {
        res.set_content(a.body, a.contentType.c_str());
        return;
    }
    // Copied by value because httplib calls the provider after the handler has returned, when the
    // Answer no longer exists.
    const std::size_t total = a.streamBytes;
    res.set_chunked_content_provider(
        a.contentType, [total](std::size_t offset, httplib::DataSink& sink) {
            static const std::string filler(64 * 1024, ' ');
            if (offset >= total) {
                sink.done();
                return true;
            }
            // For 100000 bytes this sends 65536, then 34464; the next call finds offset at total
            // and finishes.
            std::size_t n = std::min(filler.size(), total - offset);
            return sink.write(filler.data(), n);  // false once the client has hung up
        });
}

}  // namespace

struct GameServer::Impl {
    httplib::Server http;
};

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return out.str();
}

GameServer::GameServer(std::filesystem::path folder)
    : folder_(std::move(folder)), impl_(std::make_unique<Impl>()) {
    impl_->http.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        Count(req.path);
        Hook hook;
        {
            // The hook is copied under the lock but called outside it, so one that blocks does not
            // hold up SetHook, Requests or the counting of other requests.
            std::lock_guard lock(mutex_);
            hook = hook_;
        }
        std::optional<Answer> answer;
        if (hook) answer = hook(req.path);
        if (!answer) answer = Serve(req.path);
        if (!answer) {
            Answer missing;
            missing.status = 404;
            missing.contentType = "text/plain";
            missing.body = "not found\n";
            answer = missing;
        }
        Send(*answer, res);
    });
}

GameServer::~GameServer() {
    // The serving thread uses impl_, so it must be joined before the members are destroyed.
    Stop();
}

void GameServer::SetHook(Hook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

bool GameServer::Start(const std::string& host, int port) {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (thread_.joinable()) return false;
    host_ = host;
    if (port == 0) {
        port_ = impl_->http.bind_to_any_port(host);
    } else {
        // A failed bind becomes -1, so one test below covers both ways of binding.
        port_ = impl_->http.bind_to_port(host, port) ? port : -1;
    }
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { impl_->http.listen_after_bind(); });
    // stop() does nothing to a server that has not begun listening, and the join would
    // then wait for ever.
    while (!impl_->http.is_running()) std::this_thread::yield();
    return true;
}

void GameServer::Stop() {
    // Stopping comes first: it makes listen_after_bind return, without which the join would not
    // finish.
    impl_->http.stop();
    if (thread_.joinable()) thread_.join();
}

std::string GameServer::Base() const {
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + std::to_string(port_);
}

std::string GameServer::Url(const std::string& path) const {
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return Base() + "/" + p;
}

int GameServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    // Looking up with find leaves the map unchanged, so asking about an unseen path adds no entry.
    return it == requests_.end() ? 0 : it->second;
}

void GameServer::Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++requests_[path];
}

std::optional<Answer> GameServer::Serve(const std::string& path) const {
    if (auto doc = Documents().find(path); doc != Documents().end()) {
        auto text = ReadFile(folder_ / doc->second);
        if (!text) return std::nullopt;
        ReplaceAll(*text, "{{base}}", Base());
        Answer a;
        a.body = std::move(*text);
        return a;
    }
    const std::string prefix = "/pictures/";
    if (path.compare(0, prefix.size(), prefix) == 0) {
        std::string name = path.substr(prefix.size());
        // A slash in the name is refused here, so subfolders of pictures cannot be reached.
        auto type = PictureType(name);
        if (!type) return std::nullopt;
        auto bytes = ReadFile(folder_ / "pictures" / name);
        if (!bytes) return std::nullopt;
        Answer a;
        a.contentType = *type;
        a.body = std::move(*bytes);
        return a;
    }
    return std::nullopt;
}

}  // namespace velmora::server
