#include "MapPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace levelgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The band the path winds in: the outer edge of every turn stays inside it. The right edge
// is the given level 50's x, so no button reaches under the map's Home button.
constexpr double kMinX = -2.1, kMaxX = kMaxButtonX / 1000.0;
// The mean spacing between neighbouring buttons that the path is laid out to.
constexpr double kStepTarget = 0.787;
// Turns tighter than this would crowd the buttons on them.
constexpr double kMinRadius = 0.45;
// The share of the climb taken along the runs; the rest is taken in the turns.
constexpr double kRunClimb = 0.35;

// Our own sine: the library's may differ in the last bit between platforms, and the
// committed positions must come out the same everywhere.
double Sine(double t) {
    const double k = std::floor(t / kPi + 0.5);
    const double r = t - k * kPi;
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    const bool odd = static_cast<std::int64_t>(k) % 2 != 0;
    return odd ? -sum : sum;
}

double Cosine(double t) {
    return Sine(t + kPi / 2);
}

struct Vec {
    double x, y;
};

double Distance(Vec p, Vec q) {
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// The path between two fixed buttons, laid like a trail switching back up a hill: gently
// climbing runs across the map joined by half-circle turns on alternate sides.
struct Switchback {
    Vec a, b;
    int turns = 1;
    int firstDir = 1;  // +1: the first run heads right
    double left = 0, right = 0;

    double Radius() const { return (1.0 - kRunClimb) * (b.y - a.y) / (2.0 * turns); }
    double TurnX(int i) const { return (i % 2 == 0) == (firstDir > 0) ? right : left; }

    // Each run's ends in x, in walking order.
    std::vector<std::pair<double, double>> Runs() const {
        std::vector<std::pair<double, double>> runs;
        double x = a.x;
        for (int i = 0; i < turns; ++i) {
            runs.emplace_back(x, TurnX(i));
            x = TurnX(i);
        }
        runs.emplace_back(x, b.x);
        return runs;
    }

    // Every run heads the way its turn needs, and every turn stays inside the band.
    bool Fits() const {
        const double r = Radius();
        if (left - r < kMinX - 1e-9 || right + r > kMaxX + 1e-9 || right < left) return false;
        const auto runs = Runs();
        for (size_t i = 0; i < runs.size(); ++i) {
            const int dir = (i % 2 == 0) == (firstDir > 0) ? 1 : -1;
            if ((runs[i].second - runs[i].first) * dir < 0) return false;
        }
        return true;
    }

    // The path as a dense polyline, from a to b.
    std::vector<Vec> Trace() const {
        const auto runs = Runs();
        double across = 0;
        for (const auto& [x0, x1] : runs) across += std::abs(x1 - x0);
        const double climb = kRunClimb * (b.y - a.y);
        const double r = Radius();
        std::vector<Vec> pts{a};
        double y = a.y;
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto [x0, x1] = runs[i];
            const double rise =
                across > 0 ? climb * std::abs(x1 - x0) / across : climb / runs.size();
            const int n = std::max(1, static_cast<int>(std::abs(x1 - x0) / 0.01));
            for (int k = 1; k <= n; ++k) pts.push_back({x0 + (x1 - x0) * k / n, y + rise * k / n});
            y += rise;
            if (i + 1 == runs.size()) break;
            // The half circle bulges outwards: right at a right-hand turn, left at a left one.
            const double side = x1 >= (left + right) / 2 ? 1.0 : -1.0;
            for (int k = 1; k <= 200; ++k) {
                const double t = -kPi / 2 + kPi * k / 200;
                pts.push_back({x1 + side * r * Cosine(t), y + r + r * Sine(t)});
            }
            y += 2 * r;
        }
        pts.back() = b;
        return pts;
    }

    double Length() const {
        const auto pts = Trace();
        double len = 0;
        for (size_t i = 1; i < pts.size(); ++i) len += Distance(pts[i - 1], pts[i]);
        return len;
    }
};

// Spreads the turns out to the band's edge by `u` (0: as close together as the fixed ends
// allow, 1: the whole band).
void Spread(Switchback& s, double u) {
    const double r = s.Radius();
    const double innerLeft = std::max(kMinX + r, std::min({s.a.x, s.b.x, -0.4}));
    const double innerRight = std::min(kMaxX - r, std::max({s.a.x, s.b.x, 0.4}));
    s.left = innerLeft + (kMinX + r - innerLeft) * u;
    s.right = innerRight + (kMaxX - r - innerRight) * u;
}

// The fewest turns that make the path `steps` target spacings long, then how wide they
// swing, found by bisection; the way the first run heads is the one that needs the swing
// closest to two thirds of the band, so the runs neither hug the middle nor the edges.
Switchback Fit(Vec a, Vec b, int steps) {
    const double want = steps * kStepTarget;
    Switchback best{a, b};
    double bestScore = 1e9;
    for (int turns = 1; turns < 4 * steps; ++turns) {
        Switchback s{a, b, turns};
        if (s.Radius() < kMinRadius && turns > 1) break;
        for (int dir : {1, -1}) {
            s.firstDir = dir;
            Spread(s, 1.0);
            if (!s.Fits() || s.Length() < want) continue;
            double lo = 0.0, hi = 1.0;
            for (int i = 0; i < 40; ++i) {
                Spread(s, (lo + hi) / 2);
                (s.Length() < want ? lo : hi) = (lo + hi) / 2;
            }
            Spread(s, hi);
            if (!s.Fits()) continue;
            const double score = std::abs(hi - 0.66);
            if (score < bestScore) {
                bestScore = score;
                best = s;
            }
        }
        if (bestScore < 1e9) return best;
    }
    // Too short a climb for any swing to reach the length: the widest single turn that fits.
    best.turns = 1;
    for (int dir : {1, -1}) {
        best.firstDir = dir;
        Spread(best, 1.0);
        if (best.Fits()) return best;
    }
    return best;
}

// The steps - 1 points between a segment's ends at equal lengths of path.
std::vector<Vec> Place(const Switchback& s, int steps) {
    const auto pts = s.Trace();
    std::vector<double> len(pts.size(), 0.0);
    for (size_t i = 1; i < pts.size(); ++i) len[i] = len[i - 1] + Distance(pts[i - 1], pts[i]);
    std::vector<Vec> out;
    size_t i = 0;
    for (int k = 1; k < steps; ++k) {
        const double mark = len.back() * k / steps;
        while (len[i + 1] < mark) ++i;
        const double f = (mark - len[i]) / (len[i + 1] - len[i]);
        out.push_back(
            {pts[i].x + (pts[i + 1].x - pts[i].x) * f, pts[i].y + (pts[i + 1].y - pts[i].y) * f});
    }
    return out;
}

int Thousandths(double v) {
    return static_cast<int>(std::floor(v * 1000.0 + 0.5));
}

std::string FormatThousandths(int v) {
    std::string s = v < 0 ? "-" : "";
    const int a = std::abs(v);
    s += std::to_string(a / 1000);
    std::string frac = std::to_string(1000 + a % 1000).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) s += "." + frac;
    return s == "-0" ? "0" : s;
}

bool ParseThousandths(std::string_view t, int& out) {
    size_t i = 0;
    const bool neg = !t.empty() && t[0] == '-';
    if (neg) ++i;
    long whole = 0;
    const size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') whole = whole * 10 + (t[i++] - '0');
    if (i == digits || whole > 1000000) return false;
    int frac = 0, scale = 100;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const size_t first = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && scale > 0) {
            frac += (t[i++] - '0') * scale;
            scale /= 10;
        }
        if (i == first) return false;
    }
    if (i != t.size()) return false;
    out = static_cast<int>(whole * 1000 + frac) * (neg ? -1 : 1);
    return true;
}

}  // namespace

const std::vector<FixedMapPoint>& FixedMapPoints() {
    static const std::vector<FixedMapPoint> kFixed = {
        {1, 950, -3352},     {2, 540, -2882},    {3, -33, -2495},     {10, 1194, -730},
        {50, 1575, 13159},   {100, 130, 26800},  {101, 1050, 26820},  {126, 1400, 34090},
        {127, -1950, 37110}, {250, -730, 78629}, {400, -850, 129030}, {499, 430, 174750},
        {500, 790, 175420},
    };
    return kFixed;
}

namespace {

double PointDistance(const MapPoint& p, const MapPoint& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsFixed(size_t index) {
    for (const FixedMapPoint& f : FixedMapPoints())
        if (static_cast<size_t>(f.level - 1) == index) return true;
    return false;
}

// Where the path folds back at a fixed button (the runs on both sides of levels 10, 50,
// 100/101 meet at angles the switchbacks do not choose), buttons that are far apart along
// the path can land on top of each other. Each such pair is pushed apart along the line
// between them, a little at a time, the fixed buttons never moving, until every pair keeps
// the clearance; the band's edges hold.
void Separate(std::vector<MapPoint>& points) {
    const double want = kMinButtonGap + 20;  // aim a little past the rule, in thousandths
    std::vector<bool> fixed(points.size());
    for (size_t i = 0; i < points.size(); ++i) fixed[i] = IsFixed(i);
    for (int round = 0; round < 400; ++round) {
        bool moved = false;
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t j = i + 1; j < points.size(); ++j) {
                const double d = PointDistance(points[i], points[j]);
                if (d >= want || (fixed[i] && fixed[j])) continue;
                double ux = d > 0 ? (points[j].x - points[i].x) / d : 1.0;
                double uy = d > 0 ? (points[j].y - points[i].y) / d : 0.0;
                const double push = std::min(40.0, (want - d) / ((fixed[i] || fixed[j]) ? 1 : 2));
                auto shift = [&](MapPoint& p, double sign) {
                    p.x =
                        std::clamp(static_cast<int>(std::lround(p.x + sign * ux * push)),
                                   static_cast<int>(kMinX * 1000), static_cast<int>(kMaxX * 1000));
                    p.y += static_cast<int>(std::lround(sign * uy * push));
                };
                if (!fixed[i]) shift(points[i], -1);
                if (!fixed[j]) shift(points[j], 1);
                moved = true;
            }
        }
        if (!moved) break;
    }
}

}  // namespace

std::vector<MapPoint> DesignMapPath() {
    std::vector<MapPoint> points(kMapPointCount, MapPoint{0, 0});
    const auto& fixed = FixedMapPoints();
    for (size_t k = 0; k < fixed.size(); ++k) {
        points[static_cast<size_t>(fixed[k].level - 1)] = {fixed[k].x, fixed[k].y};
        if (k + 1 == fixed.size()) break;
        const int steps = fixed[k + 1].level - fixed[k].level;
        if (steps < 2) continue;
        const Vec a{fixed[k].x / 1000.0, fixed[k].y / 1000.0};
        const Vec b{fixed[k + 1].x / 1000.0, fixed[k + 1].y / 1000.0};
        const auto placed = Place(Fit(a, b, steps), steps);
        for (int i = 0; i + 1 < steps; ++i) {
            points[static_cast<size_t>(fixed[k].level + i)] = {
                Thousandths(placed[static_cast<size_t>(i)].x),
                Thousandths(placed[static_cast<size_t>(i)].y)};
        }
    }
    Separate(points);
    return points;
}

std::string FormatMapPath(const std::vector<MapPoint>& points) {
    std::string text;
    for (const MapPoint& p : points)
        text += FormatThousandths(p.x) + " " + FormatThousandths(p.y) + "\n";
    return text;
}

std::vector<MapPoint> ParseMapPath(std::string_view text, std::string& error) {
    std::vector<MapPoint> points;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(points.size() + 1) + " has no LF";
            return {};
        }
        const std::string_view line = text.substr(pos, end - pos);
        const size_t space = line.find(' ');
        MapPoint p{};
        if (space == std::string_view::npos || !ParseThousandths(line.substr(0, space), p.x) ||
            !ParseThousandths(line.substr(space + 1), p.y)) {
            error = "line " + std::to_string(points.size() + 1) + " is not \"x y\"";
            return {};
        }
        points.push_back(p);
        pos = end + 1;
    }
    return points;
}

std::vector<std::string> CheckMapPath(const std::vector<MapPoint>& points) {
    std::vector<std::string> out;
    if (points.size() != kMapPointCount) {
        out.push_back(std::to_string(points.size()) + " positions instead of 500");
        return out;
    }
    for (const FixedMapPoint& f : FixedMapPoints()) {
        const MapPoint& p = points[static_cast<size_t>(f.level - 1)];
        if (p.x != f.x || p.y != f.y)
            out.push_back("level " + std::to_string(f.level) + " moved off its fixed place");
    }
    double total = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string level = "level " + std::to_string(i + 1);
        if (std::abs(points[i].x) > 2200) out.push_back(level + ": x outside +-2.2");
        if (points[i].x > kMaxButtonX)
            out.push_back(level + ": right of " + FormatThousandths(kMaxButtonX) +
                          ", under the Home button");
        if (points[i].y < -3352 || points[i].y > 175420)
            out.push_back(level + ": y outside -3.352 .. 175.42");
        if (i == 0) continue;
        const double dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
        const double d = std::sqrt(dx * dx + dy * dy);
        total += d;
        // 4.51 is the given jump from level 126 to 127 (4.5103 exactly), the longest allowed.
        if (d < 430 || d > 4511)
            out.push_back(level + ": " + std::to_string(d / 1000) + " from the level before");
        // The path may dip a little where it turns, never run back down the map.
        if (dy < -300) out.push_back(level + ": falls back below the level before");
    }
    // Every pair, not only neighbours: where the path folds back, buttons far apart in
    // level order can still sit side by side on the map.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            if (PointDistance(points[i], points[j]) < kMinButtonGap)
                out.push_back("levels " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                              ": " + std::to_string(PointDistance(points[i], points[j]) / 1000) +
                              " apart, closer than a button and its margin");
    const double mean = total / (points.size() - 1);
    if (mean < 700 || mean > 860)
        out.push_back("mean spacing " + std::to_string(mean / 1000) + " is not about 0.78");
    return out;
}

}  // namespace levelgen
