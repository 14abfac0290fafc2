#include "balance/Report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "balance/Png.h"

namespace velmora::balance {

std::string FormatGameLine(const GameLine& g) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "G %d %d %d %d %d %.3f %d %d", g.level, g.game, g.won ? 1 : 0,
                  g.stars, g.score, g.time, g.moves, g.reshuffles);
    return buf;
}

bool ParseGameLine(const std::string& line, GameLine& g) {
    std::istringstream in(line);
    std::string tag;
    int won = 0;
    in >> tag >> g.level >> g.game >> won >> g.stars >> g.score >> g.time >> g.moves >>
        g.reshuffles;
    g.won = won != 0;
    return in && tag == "G";
}

double MinWinRate(int level) {
    return level <= 20 ? 0.90 : 0.30;
}

std::vector<LevelStats> Summarise(const std::vector<GameLine>& games, int firstLevel,
                                  int lastLevel) {
    std::vector<LevelStats> out;
    for (int l = firstLevel; l <= lastLevel; ++l) {
        LevelStats s;
        s.level = l;
        out.push_back(s);
    }
    for (const GameLine& g : games) {
        if (g.level < firstLevel || g.level > lastLevel) continue;
        LevelStats& s = out[size_t(g.level - firstLevel)];
        ++s.games;
        s.wins += g.won;
        s.stars += g.stars;
        s.score += g.score;
        s.time += g.time;
        s.moves += g.moves;
        s.reshuffles += g.reshuffles;
        if (g.won) s.winTime += g.time;
    }
    for (LevelStats& s : out) {
        if (s.wins) s.winTime /= s.wins;
        if (!s.games) continue;
        for (double* v : {&s.stars, &s.score, &s.time, &s.moves, &s.reshuffles}) *v /= s.games;
    }
    return out;
}

bool WriteCsv(const std::filesystem::path& path, const std::vector<LevelStats>& levels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "level,games,wins,win_rate,mean_stars,mean_score,mean_time,mean_win_time,mean_moves,"
           "mean_reshuffles,"
           "min_win_rate,in_band\n";
    char buf[256];
    for (const LevelStats& s : levels) {
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%.3f,%.3f,%.0f,%.1f,%.1f,%.1f,%.2f,%.2f,%d\n",
                      s.level, s.games, s.wins, s.WinRate(), s.stars, s.score, s.time, s.winTime,
                      s.moves, s.reshuffles, MinWinRate(s.level), s.InBand() ? 1 : 0);
        out << buf;
    }
    return bool(out);
}

bool WriteChart(const std::filesystem::path& path, const std::vector<LevelStats>& levels) {
    constexpr std::uint32_t kBack = 0xFFFFFF, kGrid = 0xE4E4EC, kAxis = 0x404050, kWin = 0x2E9E4A,
                            kStars = 0xE0A000, kTime = 0x3A6FD0, kBand = 0x202030, kBad = 0xD02020;
    const int n = int(levels.size());
    const int step = std::clamp(1000 / std::max(1, n), 2, 8);  // pixels per level
    const int left = 60, right = 70, top = 50, plotH = 300, bottom = 60;
    Image img(left + n * step + right, top + plotH + bottom, kBack);
    const int y0 = top + plotH;  // the zero line
    auto Y = [&](double v) { return y0 - int(v * plotH + 0.5); };
    for (int p = 0; p <= 10; ++p) img.Line(left, Y(p / 10.0), left + n * step, Y(p / 10.0), kGrid);
    img.Line(left, top, left, y0, kAxis);
    img.Line(left, y0, left + n * step, y0, kAxis);
    img.Line(left + n * step, top, left + n * step, y0, kAxis);
    for (int p = 0; p <= 100; p += 20) {
        char t[8];
        std::snprintf(t, sizeof t, "%d%%", p);
        img.Text(left - 10 - int(std::string(t).size()) * 8, Y(p / 100.0) - 5, t, kAxis);
        // Right axis: stars 0-3 and seconds 0-270 share the height.
    }
    for (int s = 0; s <= 3; ++s) {
        char t[8];
        std::snprintf(t, sizeof t, "%d", s);
        img.Text(left + n * step + 6, Y(s / 3.0) - 5, t, kStars);
    }
    for (int sec : {90, 180, 270}) {
        char t[8];
        std::snprintf(t, sizeof t, "%dS", sec);
        img.Text(left + n * step + 24, Y(sec / 270.0) - 5, t, kTime);
    }
    // Win rate as bars, stars and win time as lines.
    for (int i = 0; i < n; ++i) {
        const LevelStats& s = levels[size_t(i)];
        const int x = left + i * step;
        img.Rect(x, Y(s.WinRate()), x + std::max(0, step - 2), y0 - 1, s.InBand() ? kWin : kBad);
        if (!s.InBand()) img.Rect(x, y0 + 3, x + step - 1, y0 + 8, kBad);
    }
    // Bands, dashed, over the bars.
    for (int i = 0; i < n; ++i) {
        const int x = left + i * step;
        if (i % 2 == 0)
            img.Rect(x, Y(MinWinRate(levels[size_t(i)].level)), x + step - 1,
                     Y(MinWinRate(levels[size_t(i)].level)), kBand);
    }
    for (int i = 1; i < n; ++i) {
        const LevelStats& s = levels[size_t(i)];
        const int x = left + i * step;
        {
            const LevelStats& p = levels[size_t(i - 1)];
            const int px = left + (i - 1) * step + step / 2, cx = x + step / 2;
            img.Line(px, Y(p.stars / 3.0), cx, Y(s.stars / 3.0), kStars);
            img.Line(px, Y(p.winTime / 270.0), cx, Y(s.winTime / 270.0), kTime);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int level = levels[size_t(i)].level;
        if (level % 50 != 0 && !(i == 0)) continue;
        const int x = left + i * step + step / 2;
        img.Line(x, y0, x, y0 + 12, kAxis);
        char t[8];
        std::snprintf(t, sizeof t, "%d", level);
        img.Text(x - int(std::string(t).size()) * 4, y0 + 16, t, kAxis);
    }
    int x = left;
    x += img.Text(x, 14, "WIN RATE", kWin) + 24;
    x += img.Text(x, 14, "MEAN STARS", kStars) + 24;
    x += img.Text(x, 14, "MEAN TIME OF A WIN", kTime) + 24;
    x += img.Text(x, 14, "BAND", kBand) + 24;
    img.Text(x, 14, "OUT OF BAND", kBad);
    img.Text(left + n * step / 2 - 20, y0 + 40, "LEVEL", kAxis);
    return WritePng(path, img);
}

std::string SummaryText(const std::vector<LevelStats>& levels) {
    std::string s;
    char buf[256];
    struct Range {
        int from, to;
    };
    for (Range r : {Range{1, 20}, Range{21, 50}, Range{51, 100}, Range{101, 200}, Range{201, 300},
                    Range{301, 400}, Range{401, 500}}) {
        int games = 0, wins = 0, count = 0;
        double stars = 0, winTime = 0, worst = 2;
        int worstLevel = 0;
        for (const LevelStats& l : levels) {
            if (l.level < r.from || l.level > r.to || !l.games) continue;
            ++count;
            games += l.games;
            wins += l.wins;
            stars += l.stars;
            winTime += l.winTime;
            if (l.WinRate() < worst) {
                worst = l.WinRate();
                worstLevel = l.level;
            }
        }
        if (!count) continue;
        std::snprintf(
            buf, sizeof buf,
            "levels %3d-%3d: won %5.1f %% of %d games, mean stars %.2f, mean win time %5.1f s, "
            "weakest level %d (%.0f %%)\n",
            r.from, r.to, 100.0 * wins / games, games, stars / count, winTime / count, worstLevel,
            100 * worst);
        s += buf;
    }
    std::string out;
    int bad = 0;
    for (const LevelStats& l : levels)
        if (l.games && !l.InBand()) {
            ++bad;
            std::snprintf(buf, sizeof buf, " %d (%.0f %%)", l.level, 100 * l.WinRate());
            out += buf;
        }
    s += bad ? "out of band (" + std::to_string(bad) + "):" + out + "\n"
             : "every level is within its band\n";
    return s;
}

}  // namespace velmora::balance
