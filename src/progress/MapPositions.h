#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

// The world map's position table: one (x, y) in world units per level, index = level - 1.
// The path is designed by tools/levelgen and shipped as the text asset "MapPositions.txt",
// one "x y" line per level.
struct MapPositions {
    static constexpr int COUNT = 500;
    static constexpr std::string_view kAsset = "MapPositions.txt";

    struct Row {
        int level;
        float x, y;
    };
    // The rows the path is laid through; every table must keep them.
    static constexpr Row kFixed[13] = {
        {1, 0.95f, -3.352f},    {2, 0.54f, -2.882f},    {3, -0.033f, -2.495f},
        {10, 1.194f, -0.73f},   {50, 1.575f, 13.159f},  {100, 0.13f, 26.8f},
        {101, 1.05f, 26.82f},   {126, 1.4f, 34.09f},    {127, -1.95f, 37.11f},
        {250, -0.73f, 78.629f}, {400, -0.85f, 129.03f}, {499, 0.43f, 174.75f},
        {500, 0.79f, 175.42f}};

    // Exactly COUNT lines of two numbers (blank lines and "#" comments skipped); else nothing.
    static std::optional<std::vector<Vec2>> Parse(std::string_view text);
    // The shipped table, read once per run. Without a readable asset the path runs straight
    // between the fixed rows, so the map still works, and a line says why.
    static const std::vector<Vec2>& Table();
    static void Forget();  // tests: read the asset again
    static std::vector<Vec2> ThroughFixedRows();
};

}  // namespace velmora
