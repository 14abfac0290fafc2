#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace velmora {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
std::FILE* g_file = nullptr;
bool g_echo = true;
constexpr size_t kKeep = 20000;  // a long soak must not grow without bound
}  // namespace

void Log::Line(std::string_view text) {
    std::lock_guard lock(g_mutex);
    if (g_lines.size() >= kKeep) g_lines.erase(g_lines.begin(), g_lines.begin() + kKeep / 2);
    g_lines.emplace_back(text);
    if (g_echo) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    if (g_file) {
        std::fprintf(g_file, "%.*s\n", int(text.size()), text.data());
        std::fflush(g_file);
    }
}

void Log::Problem(std::string_view text) {
    Line(text);
    std::lock_guard lock(g_mutex);
    if (!g_echo) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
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
