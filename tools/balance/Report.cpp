/*
 * Turns the results of single games into statistics per level, judges those against target win
 * rates and writes them out as CSV, chart and text. Games arrive as lines made by FormatGameLine
 * and read by ParseGameLine; Summarise folds them into one LevelStats a level, and the range
 * checks and the three writers work from that table. KindOf sorts a level into a kind, WinBand
 * gives the limits for it, and InBand compares the measured rate with them. RangeProblems adds the
 * targets that no single level can show.
 */
#include "balance/Report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "balance/Png.h"
#include "progress/LevelKinds.h"

namespace velmora::balance {

namespace kinds = level_kinds;

const char* ModelName(int model) {
    return model == kCasual ? "casual" : "skilled";
}

std::string FormatGameLine(const GameLine& g) {
    char buf[200];
    // Flags are written as 1 and 0 because ParseGameLine reads them back as integers, in this same
    // order. The line end is left to the caller.
    std::snprintf(buf, sizeof buf, "G %d %d %d %d %d %d %.3f %.3f %d %d %d", g.model, g.level,
                  g.game, g.won ? 1 : 0, g.stars, g.score, g.time, g.clockLeft, g.moves,
                  g.reshuffles, g.unplayable ? 1 : 0);
    return buf;
}

bool ParseGameLine(const std::string& line, GameLine& g) {
    std::istringstream in(line);
    std::string tag;
    int won = 0, unplayable = 0;
    in >> tag >> g.model >> g.level >> g.game >> won >> g.stars >> g.score >> g.time >>
        g.clockLeft >> g.moves >> g.reshuffles >> unplayable;
    g.won = won != 0;
    g.unplayable = unplayable != 0;
    // Reaching the end of the text at the last number is fine; only a missing or malformed field
    // makes the stream false. On failure g may be partly filled, so callers must drop it. The
    // level is not checked here, as Summarise skips those outside its range.
    return in && tag == "G" && g.model >= 0 && g.model < kModelCount;
}

LevelKind KindOf(int level) {
    // The order of the tests decides: 20 and 30 are breathers too, but count as early because of
    // their number. Whatever no test claims is ordinary.
    if (level <= 10) return LevelKind::kFirst;
    if (level <= 30) return LevelKind::kEarly;
    if (kinds::IsBreather(level)) return LevelKind::kBreather;
    if (kinds::IsHard(level)) return LevelKind::kHard;
    return LevelKind::kOrdinary;
}

const char* KindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::kFirst:
            return "first";
        case LevelKind::kEarly:
            return "early";
        case LevelKind::kOrdinary:
            return "ordinary";
        case LevelKind::kBreather:
            return "breather";
        case LevelKind::kHard:
            return "hard";
    }
    return "?";
}

// The upper limit counts as well as the lower: a casual rate of 0.35 on a hard level is out of
// band because the level is too easy.
Band WinBand(int model, int level) {
    const bool casual = model == kCasual;
    switch (KindOf(level)) {
        case LevelKind::kFirst:
            return casual ? Band{0.95, 1} : Band{0.98, 1};
        case LevelKind::kEarly:
            // The breathers of 20 and 30 keep both their rows: at least 80 % and at most 95 %.
            if (casual) return kinds::IsBreather(level) ? Band{0.80, 0.95} : Band{0.75, 0.95};
            return Band{0.95, 1};
        case LevelKind::kOrdinary:
            return casual ? Band{0.25, 0.85} : Band{0.85, 1};
        case LevelKind::kBreather:
            return casual ? Band{0.80, 1} : Band{0.95, 1};
        case LevelKind::kHard:
            return casual ? Band{0.10, 0.30} : Band{0.75, 1};
    }
    return {};
}

bool LevelStats::InBand(int m) const {
    if (!Measured(m)) return true;
    if (model[size_t(m)].unplayable > 0) return false;
    const Band b = WinBand(m, level);
    const double rate = model[size_t(m)].WinRate();
    // The small margin keeps a rate that sits on a limit inside it despite rounding; 19 wins of 20
    // meet a floor of 0.95.
    return rate + 1e-9 >= b.min && rate - 1e-9 <= b.max;
}

// Works in two passes: the first adds up, the second turns sums into means. Until the second is
// done the double fields hold totals.
std::vector<LevelStats> Summarise(const std::vector<GameLine>& games, int firstLevel,
                                  int lastLevel) {
    std::vector<LevelStats> out;
    // Each level of the range gets a row, games or not, so a row's index is its level less
    // firstLevel, which the lookup below relies on.
    for (int l = firstLevel; l <= lastLevel; ++l) {
        LevelStats s;
        s.level = l;
        out.push_back(s);
    }
    for (const GameLine& g : games) {
        if (g.level < firstLevel || g.level > lastLevel || g.model < 0 || g.model >= kModelCount)
            continue;
        ModelStats& s = out[size_t(g.level - firstLevel)].model[size_t(g.model)];
        ++s.games;
        s.wins += g.won;
        s.stars += g.stars;
        s.score += g.score;
        s.time += g.time;
        s.moves += g.moves;
        s.reshuffles += g.reshuffles;
        s.unplayable += g.unplayable ? 1 : 0;
        // Only wins feed these two. The seconds left become a share of the clock, so 135 s of 270
        // adds 0.5, and the clamp keeps odd values from pushing the mean out of 0-1.
        if (g.won) {
            s.winTime += g.time;
            s.clockLeft += std::clamp(g.clockLeft / kClock, 0.0, 1.0);
        }
    }
    for (LevelStats& l : out)
        for (ModelStats& s : l.model) {
            // These two are divided by wins, the rest by games. Without a win they stay 0, so a
            // reader has to look at wins to tell that from a real zero.
            if (s.wins) {
                s.winTime /= s.wins;
                s.clockLeft /= s.wins;
            }
            if (!s.games) continue;
            for (double* v : {&s.stars, &s.score, &s.time, &s.moves, &s.reshuffles}) *v /= s.games;
        }
    return out;
}

namespace {

// The levels of `levels` within from..to that satisfy `keep`; empty unless every level of
// the range that `keep` asks for was measured with model `m`.
template <typename Keep>
std::vector<const LevelStats*> Whole(const std::vector<LevelStats>& levels, int from, int to, int m,
                                     Keep keep) {
    // The pointers lead into `levels`, so they hold only while that vector is left unchanged.
    std::vector<const LevelStats*> out;
    for (int l = from; l <= to; ++l) {
        if (!keep(l)) continue;
        const auto it = std::find_if(levels.begin(), levels.end(),
                                     [l](const LevelStats& s) { return s.level == l; });
        // A single gap discards what was gathered, so that a mean over half a range is never
        // judged. keep is asked first, so an unmeasured hard level does not spoil a range of
        // ordinary ones.
        if (it == levels.end() || !it->Measured(m)) return {};
        out.push_back(&*it);
    }
    return out;
}

bool Ordinary(int level) {
    return KindOf(level) == LevelKind::kOrdinary;
}

}  // namespace

std::vector<std::string> RangeProblems(const std::vector<LevelStats>& levels) {
    std::vector<std::string> out;
    char buf[200];
    // The skilled player's stars over the ordinary levels of each hundred.
    for (int from = 1; from <= 401; from += 100) {
        // The first hundred in effect starts at 31, since KindOf calls none of the first 30 levels
        // ordinary.
        const auto sel = Whole(levels, from, from + 99, kSkilled, Ordinary);
        if (sel.empty()) continue;
        double stars = 0;
        for (const LevelStats* l : sel) stars += l->model[kSkilled].stars;
        stars /= double(sel.size());
        if (stars < 1.6 - 1e-9 || stars > 2.6 + 1e-9) {
            std::snprintf(buf, sizeof buf,
                          "levels %d-%d: skilled mean stars %.2f outside 1.6-2.6 (ordinary levels)",
                          from, from + 99, stars);
            out.push_back(buf);
        }
    }
    // Levels 101-500 as a whole: a casual player wins about half the games, and a skilled
    // win uses up most of the clock.
    auto all = [](int) { return true; };
    if (const auto sel = Whole(levels, 101, 500, kCasual, all); !sel.empty()) {
        double rate = 0;
        for (const LevelStats* l : sel) rate += l->model[kCasual].WinRate();
        rate /= double(sel.size());
        if (rate < 0.40 - 1e-9 || rate > 0.60 + 1e-9) {
            std::snprintf(buf, sizeof buf,
                          "levels 101-500: casual mean win rate %.1f %% outside 40-60 %%",
                          100 * rate);
            out.push_back(buf);
        }
    }
    if (const auto sel = Whole(levels, 101, 500, kSkilled, all); !sel.empty()) {
        double left = 0;
        int wins = 0;
        for (const LevelStats* l : sel) {
            // clockLeft is a mean per won game, so multiplying by wins restores the sum and each
            // win weighs the same. Ten wins at 0.6 and two at 0.3 give 6.6 / 12 = 0.55, which
            // still passes, where a plain mean of the levels would give 0.45.
            left += l->model[kSkilled].clockLeft * l->model[kSkilled].wins;
            wins += l->model[kSkilled].wins;
        }
        if (wins && left / wins > 0.55 + 1e-9) {
            std::snprintf(buf, sizeof buf,
                          "levels 101-500: a skilled win leaves %.1f %% of the clock, above 55 %%",
                          100 * left / wins);
            out.push_back(buf);
        }
    }
    // Inside each block of ten from 31 the ordinary levels climb: the casual win rate falls
    // (a least-squares line through them slopes down).
    for (int from = 31; from <= 491; from += 10) {
        const auto sel = Whole(levels, from, from + 9, kCasual, Ordinary);
        // With a single level the divisor of the slope would be 0.
        if (sel.size() < 2) continue;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const LevelStats* l : sel) {
            const double x = l->level, y = l->model[kCasual].WinRate();
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double n = double(sel.size());
        // Rates of 0.6 at level 31 and 0.5 at 32 give (69.2 - 69.3) / (3970 - 3969) = -0.1, a fall
        // of ten points a level. A flat line counts as a miss too.
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        if (slope >= 0) {
            std::snprintf(buf, sizeof buf,
                          "levels %d-%d: the casual win rate does not fall through the block "
                          "(%+.1f points a level)",
                          from, from + 9, 100 * slope);
            out.push_back(buf);
        }
    }
    return out;
}

std::optional<std::string> MapsDigest(const std::filesystem::path& mapsDir, int first, int last) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto eat = [&h](const std::string& s) {
        // FNV-1a: xor first, then multiply. The bytes must be unsigned, or those from 0x80 up
        // could be sign-extended and change the high bits.
        for (unsigned char c : s) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
    };
    for (int l = first; l <= last; ++l) {
        std::ifstream in(mapsDir / std::to_string(l), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        // With the number in front of each text, moving a line from the end of one file to the
        // start of the next changes the digest.
        eat(std::to_string(l) + "\n");
        eat(text.str());
    }
    char buf[20];
    // Leading zeros are kept, because FindDigest accepts exactly 16 characters.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string(buf);
}

std::string DigestLine(int first, int last, const std::string& digest) {
    return "maps " + std::to_string(first) + "-" + std::to_string(last) + " digest " + digest;
}

std::optional<std::string> FindDigest(const std::string& summary, int first, int last) {
    // An empty digest gives the fixed head of the line. It holds both ends of the range and the
    // word after them, so a search for 1-50 does not hit 1-500. The first match wins.
    const std::string head = DigestLine(first, last, "");
    std::istringstream in(summary);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0 && line.size() == head.size() + 16)
            return line.substr(head.size());
    return std::nullopt;
}

bool WriteCsv(const std::filesystem::path& path, const std::vector<LevelStats>& levels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "level,kind";
    // These names and the format string below must list the same twelve columns in the same order,
    // once per model.
    for (int m = 0; m < kModelCount; ++m)
        for (const char* col : {"games", "wins", "win_rate", "min_win_rate", "max_win_rate",
                                "mean_stars", "mean_score", "mean_win_time", "clock_left",
                                "mean_moves", "mean_reshuffles", "unplayable"})
            out << "," << ModelName(m) << "_" << col;
    out << ",in_band\n";
    char buf[256];
    for (const LevelStats& s : levels) {
        out << s.level << "," << KindName(KindOf(s.level));
        // A model that was not run still fills its columns, with zeros for its results, to keep
        // the row aligned; in_band takes it as passing.
        for (int m = 0; m < kModelCount; ++m) {
            const ModelStats& x = s.model[size_t(m)];
            const Band b = WinBand(m, s.level);
            std::snprintf(buf, sizeof buf, ",%d,%d,%.3f,%.2f,%.2f,%.3f,%.0f,%.1f,%.3f,%.1f,%.2f,%d",
                          x.games, x.wins, x.WinRate(), b.min, b.max, x.stars, x.score, x.winTime,
                          x.clockLeft, x.moves, x.reshuffles, x.unplayable);
            out << buf;
        }
        out << "," << (s.InBand() ? 1 : 0) << "\n";
    }
    return bool(out);
}

// Later drawing covers earlier, so the order runs from background to foreground: band, grid, axes,
// skilled floor, curves, then marks and labels. Levels are placed by index, not by number, so the
// vector should hold them consecutively, as Summarise leaves them.
bool WriteChart(const std::filesystem::path& path, const std::vector<LevelStats>& levels) {
    constexpr std::uint32_t kBack = 0xFFFFFF, kGrid = 0xE4E4EC, kAxis = 0x404050,
                            kCasualLine = 0xE07000, kCasualBand = 0xFBE3C8, kSkilledLine = 0x2A5FC8,
                            kSkilledBand = 0x9DB6E8, kBad = 0xD02020;
    const int n = int(levels.size());
    // 500 levels get 2 pixels each and 200 get 5; 100 would get 10 and are held to 8. The max
    // avoids dividing by 0 for an empty list.
    const int step = std::clamp(1000 / std::max(1, n), 2, 8);  // pixels per level
    const int left = 60, right = 30, top = 50, plotH = 300, bottom = 60;
    Image img(left + n * step + right, top + plotH + bottom, kBack);
    const int y0 = top + plotH;  // the zero line
    // Picture rows grow downwards, so a higher rate gives a smaller y: 1 lands on 50, 0.5 on 200
    // and 0 on 350.
    auto Y = [&](double v) { return y0 - int(v * plotH + 0.5); };
    // The casual band shaded under everything, then the grid over it.
    for (int i = 0; i < n; ++i) {
        const Band b = WinBand(kCasual, levels[size_t(i)].level);
        const int x = left + i * step;
        img.Rect(x, Y(b.max), x + step - 1, Y(b.min), kCasualBand);
    }
    for (int p = 0; p <= 10; ++p) img.Line(left, Y(p / 10.0), left + n * step, Y(p / 10.0), kGrid);
    img.Line(left, top, left, y0, kAxis);
    img.Line(left, y0, left + n * step, y0, kAxis);
    img.Line(left + n * step, top, left + n * step, y0, kAxis);
    for (int p = 0; p <= 100; p += 20) {
        char t[8];
        std::snprintf(t, sizeof t, "%d%%", p);
        // At the default scale a character takes 8 pixels across and is 10 high: this ends the
        // label 10 pixels left of the axis and centres it on its grid line.
        img.Text(left - 10 - int(std::string(t).size()) * 8, Y(p / 100.0) - 5, t, kAxis);
    }
    // The skilled floor as a dash on every level.
    for (int i = 0; i < n; ++i) {
        const int x = left + i * step;
        const int y = Y(WinBand(kSkilled, levels[size_t(i)].level).min);
        img.Rect(x, y, x + std::max(0, step - 2), y + 1, kSkilledBand);
    }
    for (int m = 0; m < kModelCount; ++m) {
        const std::uint32_t colour = m == kCasual ? kCasualLine : kSkilledLine;
        for (int i = 0; i < n; ++i) {
            const LevelStats& s = levels[size_t(i)];
            if (!s.Measured(m)) continue;
            const int cx = left + i * step + step / 2;
            const int cy = Y(s.model[size_t(m)].WinRate());
            img.Rect(cx - 1, cy - 1, cx + 1, cy + 1, colour);
            if (i > 0 && levels[size_t(i - 1)].Measured(m))
                img.Line(cx - step, Y(levels[size_t(i - 1)].model[size_t(m)].WinRate()), cx, cy,
                         colour);
        }
    }
    for (int i = 0; i < n; ++i) {
        const LevelStats& s = levels[size_t(i)];
        const int x = left + i * step;
        if (!s.InBand(kCasual)) img.Rect(x, y0 + 3, x + step - 1, y0 + 6, kBad);
        if (!s.InBand(kSkilled)) img.Rect(x, y0 + 8, x + step - 1, y0 + 11, kBad);
    }
    for (int i = 0; i < n; ++i) {
        const int level = levels[size_t(i)].level;
        if (level % 50 != 0 && !(i == 0)) continue;
        const int x = left + i * step + step / 2;
        img.Line(x, y0, x, y0 + 14, kAxis);
        char t[8];
        std::snprintf(t, sizeof t, "%d", level);
        img.Text(x - int(std::string(t).size()) * 4, y0 + 18, t, kAxis);
    }
    int x = left;
    // Text returns the width it used, so each entry starts where the one before it ended, plus a
    // gap.
    x += img.Text(x, 14, "CASUAL WINS", kCasualLine) + 12;
    x += img.Text(x, 14, "ITS BAND", 0xC89050) + 24;
    x += img.Text(x, 14, "SKILLED WINS", kSkilledLine) + 12;
    x += img.Text(x, 14, "ITS FLOOR", kSkilledBand) + 24;
    img.Text(x, 14, "OUT OF BAND", kBad);
    img.Text(left + n * step / 2 - 20, y0 + 40, "LEVEL", kAxis);
    return WritePng(path, img);
}

std::string SummaryText(const std::vector<LevelStats>& levels, const std::string& digestLine) {
    std::string s;
    char buf[300];
    struct Range {
        const char* name;
        int from, to;
        LevelKind only;  // kFirst: every level of the range
    };
    const Range ranges[] = {
        {"", 1, 10, LevelKind::kFirst},
        {"", 11, 30, LevelKind::kFirst},
        {"ordinary", 31, 100, LevelKind::kOrdinary},
        {"ordinary", 101, 200, LevelKind::kOrdinary},
        {"ordinary", 201, 300, LevelKind::kOrdinary},
        {"ordinary", 301, 400, LevelKind::kOrdinary},
        {"ordinary", 401, 500, LevelKind::kOrdinary},
        {"breathers", 40, 500, LevelKind::kBreather},
        {"hard", 40, 500, LevelKind::kHard},
        {"all", 101, 500, LevelKind::kFirst},
    };
    for (const Range& r : ranges) {
        for (int m = 0; m < kModelCount; ++m) {
            int games = 0, wins = 0, count = 0, winsForClock = 0;
            // 2 and -1 lie outside the possible rates, so the first level measured becomes both
            // weakest and strongest; on a tie the earlier one stays.
            double stars = 0, clock = 0, worst = 2, best = -1;
            int worstLevel = 0, bestLevel = 0;
            for (const LevelStats& l : levels) {
                if (l.level < r.from || l.level > r.to || !l.Measured(m)) continue;
                if (r.only != LevelKind::kFirst && KindOf(l.level) != r.only) continue;
                const ModelStats& x = l.model[size_t(m)];
                ++count;
                games += x.games;
                wins += x.wins;
                stars += x.stars;
                clock += x.clockLeft * x.wins;
                winsForClock += x.wins;
                if (x.WinRate() < worst) {
                    worst = x.WinRate();
                    worstLevel = l.level;
                }
                if (x.WinRate() > best) {
                    best = x.WinRate();
                    bestLevel = l.level;
                }
            }
            // Besides dropping empty lines this guarantees games > 0 for the division below, since
            // only measured levels were counted.
            if (!count) continue;
            std::snprintf(buf, sizeof buf,
                          "levels %3d-%3d %-9s %-7s: won %5.1f %% of %5d games, weakest %3d "
                          "(%3.0f %%), strongest %3d (%3.0f %%), mean stars %.2f, a win leaves "
                          "%4.1f %% of the clock\n",
                          r.from, r.to, r.name, ModelName(m), 100.0 * wins / games, games,
                          worstLevel, 100 * worst, bestLevel, 100 * best, stars / count,
                          winsForClock ? 100 * clock / winsForClock : 0.0);
            s += buf;
        }
    }
    for (const std::string& p : RangeProblems(levels)) s += "range target missed: " + p + "\n";
    for (int m = 0; m < kModelCount; ++m) {
        std::string list;
        int bad = 0;
        for (const LevelStats& l : levels)
            if (l.Measured(m) && !l.InBand(m)) {
                ++bad;
                std::snprintf(buf, sizeof buf, " %d (%.0f %%)", l.level,
                              100 * l.model[size_t(m)].WinRate());
                list += buf;
            }
        if (bad)
            s += std::string(ModelName(m)) + " out of band (" + std::to_string(bad) + "):" + list +
                 "\n";
    }
    std::string unbuilt;
    for (const LevelStats& l : levels)
        if (l.model[kCasual].unplayable + l.model[kSkilled].unplayable > 0)
            unbuilt += " " + std::to_string(l.level);
    if (!unbuilt.empty())
        s += "no playable board could be built (the game passes these unplayed):" + unbuilt + "\n";
    // A model or range that was not fully measured passes here, so after a partial run this line
    // speaks only for what was played.
    bool allIn = RangeProblems(levels).empty();
    for (const LevelStats& l : levels) allIn = allIn && l.InBand();
    if (allIn) s += "every level is within its bands\n";
    if (!digestLine.empty()) s += digestLine + "\n";
    return s;
}

}  // namespace velmora::balance
