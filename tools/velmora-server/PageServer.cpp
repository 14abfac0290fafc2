#include "PageServer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "GameServer.h"

namespace velmora::server {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Types httplib leaves alone but that shrink well: the module and the font are most of
// the page. (httplib compresses text, scripts and JSON itself.)
bool WeCompress(const std::string& type) {
    return type == "application/wasm" || type == "font/ttf" || type == "application/octet-stream";
}

bool Within(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

std::optional<std::string> Gzip(const std::string& in) {
    z_stream z{};
    // 31: deflate with a gzip header, which every browser takes as Content-Encoding gzip.
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// A tag that changes whenever the file's bytes do (64-bit FNV-1a of them), so a browser
// that has the file asks "still this?" and gets a 304 without the body. The compressed
// answer is a different representation and gets a tag of its own.
std::string ContentTag(const std::string& body, bool gzipped) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return std::string("\"") + text + (gzipped ? "-gz\"" : "\"");
}

// If-None-Match holds a list of tags (or "*"); weak ones ("W/...") match by their value.
bool Matches(const std::string& ifNoneMatch, const std::string& tag) {
    if (ifNoneMatch.empty()) return false;
    if (ifNoneMatch.find('*') != std::string::npos) return true;
    std::size_t at = 0;
    while (at < ifNoneMatch.size()) {
        std::size_t end = ifNoneMatch.find(',', at);
        if (end == std::string::npos) end = ifNoneMatch.size();
        std::string one = ifNoneMatch.substr(at, end - at);
        one.erase(0, one.find_first_not_of(" \t"));
        one.erase(one.find_last_not_of(" \t") + 1);
        if (one.rfind("W/", 0) == 0) one.erase(0, 2);
        if (one == tag) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

struct PageServer::Impl {
    httplib::Server http;
};

PageServer::PageServer(std::filesystem::path folder) : impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    folder_ = std::filesystem::canonical(folder, ec);
    if (ec) folder_.clear();  // serves nothing
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        auto file = Resolve(req.path);
        std::optional<std::string> body = file ? ReadFile(*file) : std::nullopt;
        if (!body) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const std::string type = TypeOf(*file);
        // The worker lives at the top so it may control every page of the site.
        if (file->filename() == "sw.js") res.set_header("Service-Worker-Allowed", "/");
        std::optional<std::string> packed;
        if (WeCompress(type)) {
            res.set_header("Vary", "Accept-Encoding");
            if (req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos)
                packed = Gzipped(*file, *body);
        }
        const std::string tag = ContentTag(*body, packed.has_value());
        res.set_header("ETag", tag);
        if (Matches(req.get_header_value("If-None-Match"), tag)) {
            res.status = 304;
            return;
        }
        if (packed) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(std::move(*packed), type.c_str());
            return;
        }
        res.set_content(std::move(*body), type.c_str());
    };
    impl_->http.Get(R"(/.*)", handler);
}

PageServer::~PageServer() {
    Stop();
}

bool PageServer::Start(const std::string& host, int port) {
    if (thread_.joinable() || folder_.empty()) return false;
    host_ = host;
    if (port == 0) {
        port_ = impl_->http.bind_to_any_port(host);
    } else {
        port_ = impl_->http.bind_to_port(host, port) ? port : -1;
    }
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { impl_->http.listen_after_bind(); });
    while (!impl_->http.is_running()) std::this_thread::yield();  // stop() needs it running
    return true;
}

void PageServer::Stop() {
    impl_->http.stop();
    if (thread_.joinable()) thread_.join();
}

std::string PageServer::Base() const {
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + std::to_string(port_);
}

std::optional<std::filesystem::path> PageServer::Resolve(std::string_view requestPath) const {
    if (folder_.empty() || requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    // httplib has already decoded %xx, so what is checked here is the name as it will be
    // opened. Each segment must be a plain, visible name.
    std::filesystem::path rel;
    std::size_t at = 1;
    while (at <= requestPath.size()) {
        std::size_t end = requestPath.find('/', at);
        if (end == std::string_view::npos) end = requestPath.size();
        std::string_view seg = requestPath.substr(at, end - at);
        if (!seg.empty()) {
            if (seg.front() == '.' || seg.find('\\') != std::string_view::npos ||
                seg.find('\0') != std::string_view::npos || seg.find(':') != std::string_view::npos)
                return std::nullopt;
            rel /= std::string(seg);
        }
        at = end + 1;
    }
    std::filesystem::path full = folder_ / rel;
    std::error_code ec;
    if (std::filesystem::is_directory(full, ec)) full /= "index.html";
    // A link may point anywhere; what it leads to must still be inside the folder.
    std::filesystem::path real = std::filesystem::canonical(full, ec);
    if (ec || !Within(folder_, real) || !std::filesystem::is_regular_file(real, ec))
        return std::nullopt;
    return real;
}

std::string PageServer::TypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
    };
    auto it = types.find(Lower(file.extension().string()));
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::optional<std::string> PageServer::Gzipped(const std::filesystem::path& file,
                                               const std::string& body) {
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(file, ec);
    std::lock_guard lock(mutex_);
    auto it = packed_.find(file);
    if (!ec && it != packed_.end() && it->second.mtime == mtime && it->second.size == body.size())
        return it->second.gzip;
    auto gz = Gzip(body);
    if (!gz) return std::nullopt;
    if (!ec) packed_[file] = Packed{mtime, body.size(), *gz};
    return gz;
}

}  // namespace velmora::server
