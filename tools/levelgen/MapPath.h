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

// No two buttons are closer than this, in thousandths: a button's drawn disc (0.5) and a
// margin (0.12) so that a finger never lands on the wrong one. The given levels 1 and 2
// (0.624 apart) are the closest pair the table must keep.
constexpr int kMinButtonGap = 620;

// The map's Home button sits in the top right-hand corner (from x 1.87 to the screen's edge
// at 2.4). A button's disc reaches 0.25 beyond its centre, so no centre lies right of the
// given level 50 (x 1.575, the rightmost given row): at any scroll the two never meet.
constexpr int kMaxButtonX = 1575;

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
