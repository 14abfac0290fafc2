#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::balance {

// The two players every level is measured against. Casual: takes any swap the game
// accepts, after about two seconds. Skilled: takes the swap that does the most for the
// level, after about a second.
enum Model { kCasual = 0, kSkilled = 1 };
inline constexpr int kModelCount = 2;
const char* ModelName(int model);

// One game as a worker reports it.
struct GameLine {
    int model = kSkilled;
    int level = 0;
    int game = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    double time = 0;
    double clockLeft = 0;  // seconds on the clock when the level was won
    int moves = 0;
    int reshuffles = 0;
    bool unplayable = false;  // the game could not build the board and passed the level
};

// "G model level game won stars score time clock moves reshuffles unplayable" (what workers
// write to the parent).
std::string FormatGameLine(const GameLine& g);
bool ParseGameLine(const std::string& line, GameLine& g);

// What part a level plays in the curve; each kind has its own bands.
enum class LevelKind { kFirst, kEarly, kOrdinary, kBreather, kHard };
LevelKind KindOf(int level);
const char* KindName(LevelKind kind);

// The share of games a model must win on a level: min <= rate <= max.
struct Band {
    double min = 0, max = 1;
};
Band WinBand(int model, int level);

inline constexpr double kClock = 270;  // seconds on the clock of every level

struct ModelStats {
    int games = 0;
    int wins = 0;
    double stars = 0;                                       // mean over all games (a loss counts 0)
    double score = 0, time = 0, moves = 0, reshuffles = 0;  // means
    double winTime = 0;                                     // mean time of the won games
    double clockLeft = 0;  // mean share of the clock a won game left, 0-1
    int unplayable = 0;    // games whose board could not be built
    double WinRate() const { return games ? double(wins) / games : 0; }
};

struct LevelStats {
    int level = 0;
    std::array<ModelStats, kModelCount> model{};
    bool Measured(int m) const { return model[size_t(m)].games > 0; }
    // A model that was not run is not held to its band; a level that could not be built is
    // out of band whatever else happened.
    bool InBand(int m) const;
    bool InBand() const { return InBand(kCasual) && InBand(kSkilled); }
};

std::vector<LevelStats> Summarise(const std::vector<GameLine>& games, int firstLevel,
                                  int lastLevel);

// The targets that span several levels (stars over each hundred, the casual mean and the
// clock a win leaves over 101-500, the climb inside each block of ten); one line per target
// missed. Ranges only partly measured are not judged.
std::vector<std::string> RangeProblems(const std::vector<LevelStats>& levels);

// A digest of the map files of levels first..last in `mapsDir` (FNV-1a 64 over each name
// and text), as 16 hex digits; nothing when a file cannot be read.
std::optional<std::string> MapsDigest(const std::filesystem::path& mapsDir, int first, int last);
// The digest line SummaryText writes, and reading it back: "maps 1-500 digest <hex>".
std::string DigestLine(int first, int last, const std::string& digest);
std::optional<std::string> FindDigest(const std::string& summary, int first, int last);

bool WriteCsv(const std::filesystem::path& path, const std::vector<LevelStats>& levels);
// Both models' win rates per level against their bands (casual orange on its shaded band,
// skilled blue above its floor), levels out of band marked red under the axis.
bool WriteChart(const std::filesystem::path& path, const std::vector<LevelStats>& levels);
// Per range and model: wins, weakest and strongest level, mean stars, mean share of the
// clock a win leaves; then the range targets missed, the levels out of band, the digest.
std::string SummaryText(const std::vector<LevelStats>& levels, const std::string& digestLine);

}  // namespace velmora::balance
