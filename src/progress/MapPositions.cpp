/*
 * Turns the position text into one point per level and keeps the result in a single cached table.
 * Table() fills the cache on its first call, from the asset if that parses whole, otherwise from
 * straight runs between the fixed rows. Forget() empties it, so the next Table() loads again.
 */
#include "progress/MapPositions.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/compat/Charconv.h"
#include "platform/core/Log.h"
#include "platform/core/TextResources.h"

namespace velmora {

namespace {
std::optional<std::vector<Vec2>> g_table;

// Takes one number off the front of s, so two calls in a row read x and then y.
bool ReadFloat(std::string_view& s, float& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = FromChars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || !std::isfinite(out)) return false;
    s.remove_prefix(size_t(end - s.data()));
    return true;
}
}  // namespace

std::optional<std::vector<Vec2>> MapPositions::Parse(std::string_view text) {
    std::vector<Vec2> out;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        Vec2 p;
        if (!ReadFloat(line, p.x) || !ReadFloat(line, p.y)) return std::nullopt;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // A third value or stray text after y rejects the whole table, not just this line.
        if (!line.empty()) return std::nullopt;
        out.push_back(p);
    }
    if (out.size() != size_t(COUNT)) return std::nullopt;
    return out;
}

std::vector<Vec2> MapPositions::ThroughFixedRows() {
    std::vector<Vec2> out(COUNT);
    for (size_t r = 0; r + 1 < std::size(kFixed); ++r) {
        const Row& a = kFixed[r];
        const Row& b = kFixed[r + 1];
        for (int level = a.level; level <= b.level; ++level) {
            // Fixed rows must rise in level, or this divides by zero. Level 30 between rows 10 and
            // 50 gets t = 20 / 40 = 0.5, so y = 6.2145.
            float t = float(level - a.level) / float(b.level - a.level);
            out[level - 1] = {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
        }
    }
    return out;
}

const std::vector<Vec2>& MapPositions::Table() {
    if (!g_table) {
        if (auto text = TextResources::Load(kAsset)) g_table = Parse(*text);
        if (!g_table) {
            Log::Line("Map positions: " + std::string(kAsset) +
                      " missing or unreadable, laying the path between the fixed rows");
            g_table = ThroughFixedRows();
        }
    }
    return *g_table;
}

// References handed out by Table() dangle after this.
void MapPositions::Forget() {
    g_table.reset();
}

}  // namespace velmora
