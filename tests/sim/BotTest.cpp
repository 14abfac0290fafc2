// The bot: its copy of the board, its swap test against the game's, its weighing, and whole
// games played through the input path.
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/TextResources.h"
#include "velmora-sim/BoardModel.h"
#include "velmora-sim/Bot.h"
#include "velmora-sim/ReplayRecorder.h"
#include "velmora-sim/Simulator.h"

namespace velmora::sim {
namespace {

using M = BoardModel;

// A board model from nine rows of jewel tokens (top row first) and, optionally, nine rows of
// cell codes (CellType x 10 + CellEffect, 0 a hole); plain cells everywhere without them.
M Model(const std::string& jewels, const std::string& cells = "") {
    M m;
    auto board = ParseBoard(jewels);
    EXPECT_TRUE(board.has_value());
    std::istringstream in(cells);
    for (int r = 0; r < 9; ++r)
        for (int x = 0; x < 7; ++x) {
            const int y = 8 - r;
            int code = 10;
            if (!cells.empty()) in >> code;
            const int i = M::Index(x, y);
            m.cell[i] = code != 0;
            m.cellType[i] = code / 10;
            m.effect[i] = code % 10;
            const BoardToken& t = board->at(x, y);
            switch (t.kind) {
                case BoardToken::Kind::Empty:
                    break;
                case BoardToken::Kind::Magic:
                    m.type[i] = M::kMagic;
                    m.power[i] = 8;
                    break;
                case BoardToken::Kind::Star:
                    m.type[i] = M::kStar;
                    break;
                case BoardToken::Kind::Jewel:
                    m.type[i] = t.colour;
                    m.power[i] = t.power;
                    break;
            }
        }
    return m;
}

// No line anywhere; row 4 (the fifth line) is where the cases below put their jewels.
std::string Quiet(const std::string& row4 = "3 4 3 4 3 4 3",
                  const std::string& row3 = "0 2 0 2 0 2 0") {
    return "0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n" + row4 + "\n" + row3 +
           "\n0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 2 0 2 0\n";
}

Swap At(int x1, int y1, int x2, int y2) {
    return {M::Index(x1, y1), M::Index(x2, y2)};
}

TEST(BotModel, SwapTestFollowsTheGamesRules) {
    struct Case {
        std::string row4;
        Swap swap;
        bool accepted;
        const char* why;
    };
    const Case cases[] = {
        {"3 4 3 4 3 4 3", At(0, 4, 1, 4), false, "plain jewels that make no line"},
        {"3 4 3 3 4 3 4", At(4, 4, 5, 4), true, "the 3 moved left makes 3 3 3"},
        {"3 4 M 4 3 4 3", At(2, 4, 3, 4), true, "a magic jewel swaps with anything"},
        {"3 4 1b 2h 3 4 3", At(2, 4, 3, 4), true, "two specials fire together"},
        {"3 4 1b 2t 3 4 3", At(2, 4, 3, 4), false, "a time jewel is no partner"},
        {"3 4 S 2h 3 4 3", At(2, 4, 3, 4), false, "the star never meets a lightning"},
        {"3 4 S 2 3 4 3", At(2, 4, 3, 4), false, "the star with a plain jewel and no line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weigh(Model(Quiet(c.row4)), c.swap).accepted, c.accepted) << c.why;
}

TEST(BotModel, CoveredJewelsAndHolesAreNeverSwapped) {
    std::string cells;
    for (int r = 0; r < 9; ++r)
        cells += r == 4 ? "10 15 0 10 10 10 10\n" : "10 10 10 10 10 10 10\n";
    const M m = Model(Quiet("3 4 . 4 3 4 3"), cells);
    for (Swap s : CandidateDrags(m)) {
        for (int i : {s.from, s.to}) {
            EXPECT_NE(i, M::Index(1, 4)) << "the iced jewel moved";
            EXPECT_NE(i, M::Index(2, 4)) << "the hole took part";
        }
    }
    EXPECT_EQ(CandidateSwaps(m).size() * 2, CandidateDrags(m).size());
}

TEST(BotModel, MissionLayersWeighMoreThanJewels) {
    // Both swaps make a line of three: the 3 moved left in row 4 on layered cells, the 1
    // moved down into row 3 on plain cells.
    std::string cells;
    for (int r = 0; r < 9; ++r)
        cells += r == 4 ? "30 30 30 30 10 10 10\n" : "10 10 10 10 10 10 10\n";
    const M m = Model(Quiet("3 3 4 3 1 1 0", "0 2 0 2 4 1 1"), cells);
    const SwapGain layers = Weigh(m, At(3, 4, 2, 4));
    const SwapGain plain = Weigh(m, At(4, 4, 4, 3));
    ASSERT_TRUE(layers.accepted);
    ASSERT_TRUE(plain.accepted);
    EXPECT_EQ(layers.removed, 3);
    EXPECT_EQ(plain.removed, 3);
    EXPECT_EQ(layers.layers, 3);
    EXPECT_EQ(plain.layers, 0);
    EXPECT_GT(layers.Score(), plain.Score());
}

TEST(BotModel, ClearingUnderTheStarBringsItDown) {
    // Row 0 reads 0 1 2 1 2 2 0: the 1 at (3, 0) dragged left lets the 2 make 2 2 2 there.
    const std::string top =
        "0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 2 0 2 0\n"
        "3 4 3 4 3 4 3\n";
    const std::string row0 = "0 1 2 1 2 2 0\n";
    // The star just above row 0: the swap empties the only cell below it, which wins.
    const M low = Model(top + "0 2 0 2 0 2 0\n3 4 0 S 3 4 3\n" + row0);
    const SwapGain win = Weigh(low, At(3, 0, 2, 0));
    ASSERT_TRUE(win.accepted);
    EXPECT_TRUE(win.wins);
    EXPECT_EQ(win.starDrop, 1);
    // One row higher, a jewel stays below it: a row closer, no win yet.
    const M high = Model(top + "0 2 0 S 0 2 0\n3 4 0 4 3 4 3\n" + row0);
    const SwapGain closer = Weigh(high, At(3, 0, 2, 0));
    ASSERT_TRUE(closer.accepted);
    EXPECT_FALSE(closer.wins);
    EXPECT_EQ(closer.starDrop, 1);
    EXPECT_GT(win.Score(), closer.Score());
}

TEST(Bot, GreedyWinsALevelWithoutARefusedSwapAndItsGameReplays) {
    std::ostringstream out;
    std::string recording;
    GameResult r;
    {
        Simulator sim(out, 4);
        ReplayRecorder rec(4);
        sim.SetRecorder(&rec);
        sim.StartArcade(41);  // locks and ice
        BotOptions o;
        o.seed = 4;
        r = PlayArcade(sim, 41, o);
        sim.FinishRecording();
        recording = rec.Text();
    }
    EXPECT_TRUE(r.won);
    EXPECT_GE(r.stars, 1);
    EXPECT_GT(r.moves, 0);
    EXPECT_EQ(r.refused, 0) << "the bot's swap test disagrees with the game's";
    EXPECT_GT(r.score, 0);
    EXPECT_LT(r.timeUsed, 270.0);
    SimParseResult parsed = ParseSimScript(recording);
    ASSERT_TRUE(parsed.ok()) << parsed.error->Text();
    Simulator again(out);
    EXPECT_EQ(again.Run(*parsed.script), kExitOk) << again.Error();
}

TEST(Bot, TheRandomBotMakesOnlyAcceptedSwapsToo) {
    std::ostringstream out;
    Simulator sim(out, 9);
    sim.StartArcade(12);
    BotOptions o;
    o.kind = BotOptions::Kind::Random;
    o.seed = 9;
    const GameResult r = PlayArcade(sim, 12, o);
    EXPECT_GT(r.moves, 0);
    EXPECT_EQ(r.refused, 0);
    EXPECT_NE(FormatResult(r, 1).find("level 12 game 1 won "), std::string::npos);
}

TEST(Bot, ALevelTheGameCannotBuildIsNoWin) {
    // Ice on every other cell: no fill ever offers a move, so the game passes level 12
    // unplayed and goes on to level 13. Winning that one is no win of level 12.
    std::string map;
    for (int r = 0; r < 9; ++r)
        map += r % 2 == 0 ? "15,1,15,1,15,1,15\n"
                          : (r == 7 ? "1,25,1,15,1,15,1\n" : "1,15,1,15,1,15,1\n");
    std::ostringstream out;
    Simulator sim(out, 3);
    TextResources::Override("Maps/12", map);
    sim.StartArcade(12);
    const GameResult r = PlayArcade(sim, 12, BotOptions{});
    TextResources::ClearOverrides();
    EXPECT_TRUE(r.unplayable);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.stars, 0);
    EXPECT_NE(FormatResult(r, 0).find(" unplayable"), std::string::npos);
}

}  // namespace
}  // namespace velmora::sim
