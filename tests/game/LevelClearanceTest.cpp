/*
 * Plays whole arcade wins on hand-laid boards and measures when the bonus caption comes and what
 * is left by then. Board() writes a quiet board with chosen jewels put in, Clearance lays it out,
 * calls Win() and steps frame by frame until the caption shows. The tests then compare the
 * recorded time with the passes the specials need. The last test follows one win through to the
 * panel, the stars and the unlocked level.
 */
#include <gtest/gtest.h>

#include <string>

#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// A board without any line or pair, with the given tokens put at the given cells.
std::string Board(const std::vector<std::pair<Vec2, std::string>>& extra) {
    std::string out;
    // Rows are written from y = 8 down to 0, so the first text line is the top of the board and a
    // Vec2 with y = 0 lands in the last line.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 7; ++x) {
            // Neighbours in a row differ by 1 and in a column by 2, modulo 6, so no two touching
            // cells are equal. Cell (3,4) gives (3 + 8) % 6 = 5 before a token replaces it.
            std::string t = std::to_string((x + 2 * y) % 6);
            for (const auto& [at, token] : extra)
                if (int(at.x) == x && int(at.y) == y) t = token;
            out += t + (x < 6 ? " " : "\n");
        }
    }
    return out;
}

// The constructor does the whole run, so a test only reads the results; both stay -1 if the
// caption never comes.
struct Clearance {
    PlayWorld w;
    float bonusAt = -1;  // seconds from the win to the bonus caption
    int specialsThen = -1;

    explicit Clearance(const std::string& board) {
        w.StartArcade(PlayWorld::FullMap(1), 9);
        w.Layout(board);
        w.Step();
        w.Clock().GameTime = 40;
        w.Clock().Win();
        // The limit of 2400 frames, 40 s at 60 frames a second, ends a run whose bonus never
        // starts.
        for (int frame = 1; frame < 60 * 40; ++frame) {
            w.Step();
            if (w.Clock().objTxBonusTime->activeSelf()) {
                bonusAt = float(frame) / 60.0f;
                specialsThen = int(JewelSpawner::spawn->GetListSpecialJewels().size());
                break;
            }
        }
    }
};

TEST(LevelClearance, EverySpecialLeftIsFiredBeforeTheBonus) {
    struct Case {
        const char* name;
        std::vector<std::pair<Vec2, std::string>> extra;
        const char* counts[4];  // the first pass's log lines
        // Worked sum for one of each: 2 + 3 * 1.5 + 0.5 = 7 s. Two lightnings share one pass and
        // so need only 4 s, the same as a single bomb.
        float earliest;         // caption, passes that run, the fetch
    };
    const Case cases[] = {
        {"a bomb",
         {{{3, 4}, "3b"}},
         {"pListSpecialJewels.Count = 1", "iCountType1: 1", "iCountType23: 0", "iCountType8: 0"},
         2 + 1.5f + 0.5f},
        {"two lightnings",
         {{{1, 1}, "3h"}, {{5, 7}, "1v"}},
         {"pListSpecialJewels.Count = 2", "iCountType1: 0", "iCountType23: 2", "iCountType8: 0"},
         2 + 1.5f + 0.5f},
        {"one of each",
         {{{3, 4}, "3b"}, {{1, 1}, "3h"}, {{5, 6}, "M"}},
         {"pListSpecialJewels.Count = 3", "iCountType1: 1", "iCountType23: 1", "iCountType8: 1"},
         2 + 3 * 1.5f + 0.5f},
        {"time jewels and the star are not specials",
         {{{3, 4}, "3t"}, {{5, 8}, "S"}},
         {"pListSpecialJewels.Count = 0", "iCountType1: 0", "iCountType23: 0", "iCountType8: 0"},
         2 + 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clearance run(Board(c.extra));
        for (const char* line : c.counts) EXPECT_TRUE(run.w.Logged(line)) << line;
        ASSERT_GT(run.bonusAt, 0.0f);
        // The slack of 0.02 s is a little more than one frame of 1/60 s, because the caption can
        // only be seen on whole frames.
        EXPECT_GE(run.bonusAt, c.earliest - 0.02f);
        EXPECT_EQ(run.specialsThen, 0);
        EXPECT_EQ(run.w.Game().GameState, PLAYING);  // the board still refills until the end
    }
}

TEST(LevelClearance, ABoardWithoutSpecialsReachesTheBonusInTwoAndAHalfSeconds) {
    Clearance run(Board({}));
    EXPECT_NEAR(run.bonusAt, 2.5f, 0.05f);
}

TEST(LevelClearance, TheWholeWinEndsOnThePanelWithTheStarsAndTheNextLevelOpen) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1), 9);
    w.Layout(Board({{{3, 4}, "3b"}}));
    w.Step();
    // Score and time are fixed just before Win(), so the total must reach at least 85000 whatever
    // the bomb adds.
    PLayerInfo::Info->Score = 70000;
    w.Clock().GameTime = 30;
    w.Clock().Win();
    for (int i = 0; i < 60 * 40 && !w.Clock().WinUI->activeSelf(); ++i) w.Step();
    ASSERT_TRUE(w.Clock().WinUI->activeSelf());
    EXPECT_EQ(w.Game().GameState, WIN);
    EXPECT_GE(PLayerInfo::Info->Score, 70000 + 15000);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 3);
    // The level played is 9 and the list counts from zero, so index 9 is the level after it.
    EXPECT_FALSE(DataLoader::MyData[9]->Locked);
}

}  // namespace
}  // namespace velmora::test
