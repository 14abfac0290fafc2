#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// A world-map button position in thousandths of a world unit, so that the committed text
// and every check work on exact integers.
struct MapPoint {
    int x, y;
};

constexpr int kMapPointCount = 500;

// The positions the map must keep exactly (level, x, y in thousandths).
struct FixedMapPoint {
    int level, x, y;
};
const std::vector<FixedMapPoint>& FixedMapPoints();

// The 500 positions: the fixed ones, and between them one winding path.
std::vector<MapPoint> DesignMapPath();

// One "x y" line per level, level 1 first, numbers without trailing zeros.
std::string FormatMapPath(const std::vector<MapPoint>& points);

// The bounds the path keeps; one line per broken rule.
std::vector<std::string> CheckMapPath(const std::vector<MapPoint>& points);

// Reads the text FormatMapPath writes; on failure returns an empty list and sets `error`.
std::vector<MapPoint> ParseMapPath(std::string_view text, std::string& error);

}  // namespace levelgen
