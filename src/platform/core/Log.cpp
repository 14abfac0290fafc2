#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace velmora {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
std::FILE* g_file = nullptr;
std::string g_path;
long g_written = 0;  // bytes in the log file
bool g_echo = true;
constexpr size_t kKeep = 20000;  // a long soak must not grow without bound

// The log file is renamed to "<file>.1" (replacing the one before) when it passes this, so
// the game keeps at most two of them.
void RotateIfFull() {
    if (!g_file || g_written < Log::kMaxFileBytes) return;
    std::fclose(g_file);
    std::error_code ec;
    std::filesystem::rename(g_path, g_path + ".1", ec);
    g_file = std::fopen(g_path.c_str(), "a");
    g_written = 0;
}

// A line of outside text (a stored list, a server's answer) could run to megabytes: the
// line keeps its start and says how long it was.
std::string_view Capped(std::string_view text, std::string& buffer) {
    if (text.size() <= Log::kMaxLineBytes) return text;
    std::size_t cut = Log::kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    buffer.assign(text.substr(0, cut));
    buffer += "... (" + std::to_string(text.size()) + " bytes)";
    return buffer;
}
}  // namespace

void Log::Line(std::string_view whole) {
    std::string buffer;
    const std::string_view text = Capped(whole, buffer);
    std::lock_guard lock(g_mutex);
    if (g_lines.size() >= kKeep) g_lines.erase(g_lines.begin(), g_lines.begin() + kKeep / 2);
    g_lines.emplace_back(text);
    if (g_echo) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    if (g_file) {
        std::fprintf(g_file, "%.*s\n", int(text.size()), text.data());
        std::fflush(g_file);
        g_written += long(text.size()) + 1;
        RotateIfFull();
    }
}

void Log::Problem(std::string_view whole) {
    Line(whole);
    std::string buffer;
    const std::string_view text = Capped(whole, buffer);
    std::lock_guard lock(g_mutex);
    if (!g_echo) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_path = path;
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    g_written = 0;
    if (g_file) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec) g_written = long(size);
        RotateIfFull();  // a file grown by earlier runs
    }
}

void Log::SetEcho(bool toStderr) {
    std::lock_guard lock(g_mutex);
    g_echo = toStderr;
}

const std::vector<std::string>& Log::Lines() {
    return g_lines;
}

void Log::Clear() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}

bool Log::Contains(std::string_view text) {
    return Count(text) > 0;
}

int Log::Count(std::string_view text) {
    std::lock_guard lock(g_mutex);
    int n = 0;
    for (auto& l : g_lines) n += (l == text);
    return n;
}

}  // namespace velmora
