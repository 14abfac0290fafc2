// The balance report: per-level figures, the bands, the CSV rows and the chart as a PNG that
// a real decoder reads.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "balance/Png.h"
#include "balance/Report.h"
#include "platform/services/PictureDecoder.h"

namespace velmora::balance {
namespace {

std::vector<GameLine> Games(int level, int wins, int losses) {
    std::vector<GameLine> out;
    for (int g = 0; g < wins + losses; ++g) {
        GameLine l;
        l.level = level;
        l.game = g;
        l.won = g < wins;
        l.stars = l.won ? 3 : 0;
        l.score = l.won ? 100000 : 2000;
        l.time = l.won ? 60 : 270;
        l.moves = 20;
        out.push_back(l);
    }
    return out;
}

TEST(BalanceReport, GameLinesTravelBetweenProcesses) {
    GameLine g{137, 4, true, 2, 64210, 98.4, 61, 1};
    GameLine back;
    ASSERT_TRUE(ParseGameLine(FormatGameLine(g), back));
    EXPECT_EQ(back.level, 137);
    EXPECT_EQ(back.game, 4);
    EXPECT_TRUE(back.won);
    EXPECT_EQ(back.stars, 2);
    EXPECT_EQ(back.score, 64210);
    EXPECT_DOUBLE_EQ(back.time, 98.4);
    EXPECT_EQ(back.reshuffles, 1);
    EXPECT_FALSE(ParseGameLine("G 1 2", back));
    EXPECT_FALSE(ParseGameLine("level 7 game 1 won 1", back));
}

TEST(BalanceReport, BandsFlagTheLevelsBelowThem) {
    struct Case {
        int level, wins, losses;
        bool inBand;
    };
    for (const Case& c : {Case{1, 18, 2, true}, Case{20, 17, 3, false}, Case{21, 6, 14, true},
                          Case{500, 5, 15, false}, Case{250, 20, 0, true}}) {
        const auto stats = Summarise(Games(c.level, c.wins, c.losses), c.level, c.level);
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0].games, c.wins + c.losses);
        EXPECT_EQ(stats[0].InBand(), c.inBand) << "level " << c.level << ": " << c.wins << " wins";
    }
}

TEST(BalanceReport, MeansAndTheCsv) {
    auto games = Games(3, 3, 1);
    auto more = Games(4, 1, 3);
    games.insert(games.end(), more.begin(), more.end());
    const auto stats = Summarise(games, 3, 4);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_DOUBLE_EQ(stats[0].stars, 9.0 / 4);
    EXPECT_DOUBLE_EQ(stats[0].time, (3 * 60.0 + 270) / 4);
    EXPECT_DOUBLE_EQ(stats[0].winTime, 60.0);
    EXPECT_DOUBLE_EQ(stats[1].WinRate(), 0.25);

    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora-balance-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteCsv(dir / "b.csv", stats));
    std::ifstream in(dir / "b.csv");
    std::string header, row3, row4;
    std::getline(in, header);
    std::getline(in, row3);
    std::getline(in, row4);
    EXPECT_EQ(header.rfind("level,games,wins,win_rate,mean_stars", 0), 0u);
    EXPECT_EQ(row3.rfind("3,4,3,0.750,2.250,", 0), 0u) << row3;
    EXPECT_EQ(row4.substr(row4.size() - 7), ",0.90,0") << row4;  // level 4 needs 90 %: out
    EXPECT_NE(SummaryText(stats).find("out of band (2): 3 (75 %) 4 (25 %)"), std::string::npos)
        << SummaryText(stats);
    std::filesystem::remove_all(dir);
}

TEST(BalanceReport, ChartIsAPngADecoderReads) {
    std::vector<GameLine> games;
    for (int level = 1; level <= 500; ++level) {
        auto g = Games(level, level % 7 == 0 ? 2 : 10, level % 7 == 0 ? 8 : 0);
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
    EXPECT_EQ(pic.w, 60 + 500 * 2 + 70);
    EXPECT_EQ(pic.h, 50 + 300 + 60);
    // Level 7 is out of band: its bar is red, level 8's green.
    auto at = [&](int x, int y) { return pic.px[size_t(y) * size_t(pic.w) + size_t(x)]; };
    const int base = 50 + 300 - 2;
    EXPECT_EQ(at(60 + 6 * 2, base), MakeRgba(0xD0, 0x20, 0x20));
    EXPECT_EQ(at(60 + 7 * 2, base), MakeRgba(0x2E, 0x9E, 0x4A));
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
