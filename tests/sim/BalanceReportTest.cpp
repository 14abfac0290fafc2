// The balance report: per-level figures of both player models, the bands of each kind of
// level and the range targets, the CSV rows, the maps' digest and the chart as a PNG that a
// real decoder reads.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "balance/Png.h"
#include "balance/Report.h"
#include "platform/services/PictureDecoder.h"
#include "velmora/BuildSettings.h"

namespace velmora::balance {
namespace {

std::vector<GameLine> Games(int model, int level, int wins, int losses) {
    std::vector<GameLine> out;
    for (int g = 0; g < wins + losses; ++g) {
        GameLine l;
        l.model = model;
        l.level = level;
        l.game = g;
        l.won = g < wins;
        l.stars = l.won ? 3 : 0;
        l.score = l.won ? 100000 : 2000;
        l.time = l.won ? 60 : 270;
        l.clockLeft = l.won ? 135 : 0;
        l.moves = 20;
        out.push_back(l);
    }
    return out;
}

// Both models on one level: `casual` and `skilled` wins out of 20 games each.
std::vector<GameLine> Level(int level, int casual, int skilled) {
    auto games = Games(kCasual, level, casual, 20 - casual);
    auto more = Games(kSkilled, level, skilled, 20 - skilled);
    games.insert(games.end(), more.begin(), more.end());
    return games;
}

TEST(BalanceReport, GameLinesTravelBetweenProcesses) {
    GameLine g{kCasual, 137, 4, true, 2, 64210, 98.4, 171.5, 61, 1, true};
    GameLine back;
    ASSERT_TRUE(ParseGameLine(FormatGameLine(g), back));
    EXPECT_EQ(back.model, kCasual);
    EXPECT_EQ(back.level, 137);
    EXPECT_EQ(back.game, 4);
    EXPECT_TRUE(back.won);
    EXPECT_EQ(back.stars, 2);
    EXPECT_EQ(back.score, 64210);
    EXPECT_DOUBLE_EQ(back.time, 98.4);
    EXPECT_DOUBLE_EQ(back.clockLeft, 171.5);
    EXPECT_EQ(back.reshuffles, 1);
    EXPECT_TRUE(back.unplayable);
    EXPECT_FALSE(ParseGameLine("G 1 2", back));
    EXPECT_FALSE(ParseGameLine("G 7 1 0 1 3 100 60 135 20 0 0", back));  // no such model
    EXPECT_FALSE(ParseGameLine("level 7 game 1 won 1", back));
}

TEST(BalanceReport, EachKindOfLevelHasItsBands) {
    struct Case {
        int level, casualWins, skilledWins;
        bool casualIn, skilledIn;
    };
    // Win counts out of 20: each band's edges from both sides.
    for (const Case& c : {
             Case{1, 19, 20, true, true},     // first levels: 95 % / 98 %
             Case{10, 18, 19, false, false},  // 90 % casual, 95 % skilled: both short
             Case{11, 15, 19, true, true},    // early: 75-95 % / 95 %
             Case{12, 20, 20, false, true},   // casual may not win everything here
             Case{20, 15, 19, false, true},   // breather 20 keeps 80-95 %
             Case{33, 5, 17, true, true},     // ordinary: 25-85 % / 85 %
             Case{33, 4, 16, false, false},   //
             Case{34, 18, 20, false, true},   // 90 % casual is too easy
             Case{40, 16, 19, true, true},    // breather: 80 % / 95 %
             Case{140, 15, 20, false, true},  //
             Case{47, 2, 15, true, true},     // hard: 10-30 % / 75 %
             Case{97, 7, 14, false, false},   //
             Case{472, 1, 20, false, true},   // 5 %: too hard even for a hard level
         }) {
        const auto stats = Summarise(Level(c.level, c.casualWins, c.skilledWins), c.level, c.level);
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0].model[kCasual].games, 20);
        EXPECT_EQ(stats[0].InBand(kCasual), c.casualIn) << "level " << c.level;
        EXPECT_EQ(stats[0].InBand(kSkilled), c.skilledIn) << "level " << c.level;
        EXPECT_EQ(stats[0].InBand(), c.casualIn && c.skilledIn) << "level " << c.level;
    }
    // A level whose board the game could not build is out of band, whatever the wins say.
    auto unbuilt = Level(33, 10, 20);
    unbuilt.back().unplayable = true;
    const auto unbuiltStats = Summarise(unbuilt, 33, 33);
    EXPECT_TRUE(unbuiltStats[0].InBand(kCasual));
    EXPECT_FALSE(unbuiltStats[0].InBand(kSkilled));
    EXPECT_NE(
        SummaryText(unbuiltStats, "").find("could be built (the game passes these unplayed): 33"),
        std::string::npos);
    // A model that was not run is not held to its band.
    const auto casualOnly = Summarise(Games(kCasual, 33, 10, 10), 33, 33);
    EXPECT_TRUE(casualOnly[0].InBand());
    EXPECT_EQ(KindOf(30), LevelKind::kEarly);
    EXPECT_EQ(KindOf(50), LevelKind::kBreather);
    EXPECT_EQ(KindOf(72), LevelKind::kHard);
    EXPECT_EQ(KindOf(73), LevelKind::kOrdinary);
}

// A whole 101-500 run where every level is in band; `tweak` then breaks one target.
template <typename Tweak>
std::vector<std::string> RangeProblemsOf(Tweak tweak) {
    std::vector<GameLine> games;
    for (int level = 101; level <= 500; ++level) {
        const LevelKind k = KindOf(level);
        // Ordinary levels fall from 14 to 7 casual wins through each block.
        const int casual = k == LevelKind::kBreather ? 17
                           : k == LevelKind::kHard   ? 4
                                                     : 14 - (level - 1) % 10;
        auto g = Level(level, casual, 20);
        for (GameLine& l : g) {
            // 2 stars and half the clock left by the skilled wins.
            if (l.model == kSkilled && l.won) {
                l.stars = 2;
                l.clockLeft = 120;
            }
            tweak(l);
        }
        games.insert(games.end(), g.begin(), g.end());
    }
    return RangeProblems(Summarise(games, 101, 500));
}

TEST(BalanceReport, RangeTargetsAreJudgedOverWholeRanges) {
    EXPECT_TRUE(RangeProblemsOf([](GameLine&) {}).empty());
    const auto stars = RangeProblemsOf([](GameLine& l) {
        if (l.model == kSkilled && l.won && l.level > 400) l.stars = 3;
    });
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NE(stars[0].find("levels 401-500: skilled mean stars 3.00"), std::string::npos);
    const auto clock = RangeProblemsOf([](GameLine& l) {
        if (l.model == kSkilled && l.won) l.clockLeft = 200;
    });
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_NE(clock[0].find("74.1 % of the clock"), std::string::npos) << clock[0];
    // Block 211-220 turned round: its casual wins climb instead of falling.
    const auto climb = RangeProblemsOf([](GameLine& l) {
        if (l.model == kCasual && l.level > 210 && l.level < 220)
            l.won = l.game < 6 + (l.level - 1) % 10;
    });
    ASSERT_EQ(climb.size(), 1u);
    EXPECT_NE(climb[0].find("levels 211-220"), std::string::npos) << climb[0];
    // Only part of a range measured: nothing is judged.
    std::vector<GameLine> few = Level(150, 20, 20);
    EXPECT_TRUE(RangeProblems(Summarise(few, 150, 150)).empty());
}

TEST(BalanceReport, MeansAndTheCsv) {
    auto games = Games(kSkilled, 3, 3, 1);
    auto more = Games(kSkilled, 4, 1, 3);
    auto casual = Games(kCasual, 4, 4, 0);
    games.insert(games.end(), more.begin(), more.end());
    games.insert(games.end(), casual.begin(), casual.end());
    const auto stats = Summarise(games, 3, 4);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_DOUBLE_EQ(stats[0].model[kSkilled].stars, 9.0 / 4);
    EXPECT_DOUBLE_EQ(stats[0].model[kSkilled].time, (3 * 60.0 + 270) / 4);
    EXPECT_DOUBLE_EQ(stats[0].model[kSkilled].winTime, 60.0);
    EXPECT_DOUBLE_EQ(stats[0].model[kSkilled].clockLeft, 0.5);
    EXPECT_DOUBLE_EQ(stats[1].model[kSkilled].WinRate(), 0.25);
    EXPECT_DOUBLE_EQ(stats[1].model[kCasual].WinRate(), 1.0);

    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora-balance-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteCsv(dir / "b.csv", stats));
    std::ifstream in(dir / "b.csv");
    std::string header, row3, row4;
    std::getline(in, header);
    std::getline(in, row3);
    std::getline(in, row4);
    EXPECT_EQ(header.rfind("level,kind,casual_games,casual_wins,casual_win_rate,", 0), 0u);
    EXPECT_NE(header.find(",skilled_games,skilled_wins,skilled_win_rate,"), std::string::npos);
    EXPECT_EQ(row3.rfind("3,first,0,0,0.000,0.95,1.00,", 0), 0u) << row3;
    EXPECT_NE(row3.find(",4,3,0.750,0.98,1.00,2.250,"), std::string::npos) << row3;
    EXPECT_EQ(row4.rfind("4,first,4,4,1.000,", 0), 0u) << row4;
    EXPECT_EQ(row4.substr(row4.size() - 2), ",0") << row4;  // skilled 25 %: out
    const std::string summary = SummaryText(stats, DigestLine(3, 4, "0123456789abcdef"));
    EXPECT_NE(summary.find("skilled out of band (2): 3 (75 %) 4 (25 %)"), std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("casual out of band"), std::string::npos) << summary;
    EXPECT_EQ(FindDigest(summary, 3, 4), "0123456789abcdef");
    EXPECT_FALSE(FindDigest(summary, 1, 500).has_value());
    std::filesystem::remove_all(dir);
}

TEST(BalanceReport, TheDigestFollowsEveryMapFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora-digest-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int l = 1; l <= 3; ++l) std::ofstream(dir / std::to_string(l)) << "1,1,1\n";
    const auto before = MapsDigest(dir, 1, 3);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->size(), 16u);
    EXPECT_EQ(MapsDigest(dir, 1, 3), before);  // the same files, the same digest
    std::ofstream(dir / "2") << "1,2,1\n";
    EXPECT_NE(MapsDigest(dir, 1, 3), before);
    EXPECT_FALSE(MapsDigest(dir, 1, 4).has_value());  // level 4 has no file
    std::filesystem::remove_all(dir);
}

// The committed report was made from the committed maps: a map changed without a new
// balance run fails here.
TEST(BalanceReport, TheCommittedReportMeasuredTheCommittedMaps) {
    const std::filesystem::path assets = build::kSourceAssetsDir;
    const auto report = assets.parent_path() / "tools" / "balance" / "report";
    std::ifstream in(report / "summary.txt");
    ASSERT_TRUE(in) << report / "summary.txt";
    std::stringstream summary;
    summary << in.rdbuf();
    const auto recorded = FindDigest(summary.str(), 1, 500);
    ASSERT_TRUE(recorded.has_value()) << "the summary names no digest of maps 1-500";
    EXPECT_EQ(MapsDigest(assets / "Maps", 1, 500), recorded)
        << "assets/Maps changed since tools/balance/report was made: run velmora-balance";
    // And the CSV is that run's: 500 levels, both models, 20 games each.
    std::ifstream csv(report / "balance.csv");
    std::string line;
    std::getline(csv, line);
    int rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        EXPECT_EQ(line.rfind(std::to_string(rows) + ",", 0), 0u) << line;
    }
    EXPECT_EQ(rows, 500);
}

TEST(BalanceReport, ChartIsAPngADecoderReads) {
    std::vector<GameLine> games;
    for (int level = 1; level <= 500; ++level) {
        // Level 7's casual player wins a fifth of the games: far below its band.
        auto g = Level(level, level == 7 ? 4 : 20, 20);
        games.insert(games.end(), g.begin(), g.end());
    }
    const auto stats = Summarise(games, 1, 500);
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-chart-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WriteChart(path, stats));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    Picture pic;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(bytes.str(), 4096, pic, error)) << error;
    EXPECT_EQ(pic.w, 60 + 500 * 2 + 30);
    EXPECT_EQ(pic.h, 50 + 300 + 60);
    // Under the axis the casual row is red at level 7 only.
    auto at = [&](int x, int y) { return pic.px[size_t(y) * size_t(pic.w) + size_t(x)]; };
    const int row = 50 + 300 + 4;
    EXPECT_EQ(at(60 + 6 * 2, row), MakeRgba(0xD0, 0x20, 0x20));
    EXPECT_EQ(at(60 + 7 * 2, row), MakeRgba(0xFF, 0xFF, 0xFF));
    // The casual band is shaded: at 55 % on an ordinary level, not at 7 % of one.
    EXPECT_EQ(at(60 + 100 * 2, 50 + 135), MakeRgba(0xFB, 0xE3, 0xC8));
    EXPECT_EQ(at(60 + 100 * 2, 50 + 280), MakeRgba(0xFF, 0xFF, 0xFF));
}

TEST(BalancePng, SmallImageRoundTrips) {
    Image img(3, 2, 0x000000);
    img.Set(0, 0, 0xFF0000);
    img.Set(2, 1, 0x00FF00);
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path, img));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    Picture pic;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(bytes.str(), 64, pic, error)) << error;
    ASSERT_EQ(pic.w, 3);
    ASSERT_EQ(pic.h, 2);
    EXPECT_EQ(pic.px[0], MakeRgba(255, 0, 0));
    EXPECT_EQ(pic.px[5], MakeRgba(0, 255, 0));
    EXPECT_EQ(pic.px[1], MakeRgba(0, 0, 0));
}

}  // namespace
}  // namespace velmora::balance
