#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::balance {

// One game as a worker reports it.
struct GameLine {
    int level = 0;
    int game = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    double time = 0;
    int moves = 0;
    int reshuffles = 0;
};

// "G level game won stars score time moves reshuffles" (what workers write to the parent).
std::string FormatGameLine(const GameLine& g);
bool ParseGameLine(const std::string& line, GameLine& g);

// The designed band: the share of games the greedy bot must win.
double MinWinRate(int level);

struct LevelStats {
    int level = 0;
    int games = 0;
    int wins = 0;
    double stars = 0;                                       // mean over all games (a loss counts 0)
    double score = 0, time = 0, moves = 0, reshuffles = 0;  // means
    double winTime = 0;                                     // mean time of the won games
    double WinRate() const { return games ? double(wins) / games : 0; }
    bool InBand() const { return WinRate() + 1e-9 >= MinWinRate(level); }
};

std::vector<LevelStats> Summarise(const std::vector<GameLine>& games, int firstLevel,
                                  int lastLevel);

bool WriteCsv(const std::filesystem::path& path, const std::vector<LevelStats>& levels);
// Win rate (green) and mean stars (gold) per level, the mean time of a win (blue), the bands
// (dashed), levels outside their band marked red under the axis.
bool WriteChart(const std::filesystem::path& path, const std::vector<LevelStats>& levels);
// A few lines for people: ranges of levels, the weakest levels, the levels out of band.
std::string SummaryText(const std::vector<LevelStats>& levels);

}  // namespace velmora::balance
