// Keyboard play: the cursor, selecting and swapping through the same touches a finger
// makes, the pause and hint keys, and panels taking the keys while they cover the board.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "jewels/JewelObj.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/core/Time.h"
#include "platform/headless/Headless.h"
#include "platform/input/FocusRing.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"
#include "play/KeyboardPlay.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// A board with no line and no move, then the given cells changed ("x y token").
std::string Board(const std::vector<std::string>& puts) {
    std::string rows[9];
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) {
            std::string t = y % 2 == 0 ? (x % 2 == 0 ? "0" : "2") : (x % 2 == 0 ? "3" : "4");
            for (const auto& p : puts) {
                std::istringstream in(p);
                int px, py;
                std::string tok;
                in >> px >> py >> tok;
                if (px == x && py == y) t = tok;
            }
            rows[y] += (x ? " " : "") + t;
        }
    std::string s;
    for (int y = 8; y >= 0; --y) s += rows[y] + "\n";
    return s;
}

void Key(PlayWorld& w, Key k) {
    Input::PushKey(k);
    w.Step();
}

// What the player sees of the board in one frame: the records, and where every jewel's
// picture stands (the slides, move-backs and falls).
std::string Snapshot(const PlayWorld& w) {
    std::ostringstream s;
    s << w.BoardText() << w.Score();
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (const JewelObj* j = w.JewelAt(x, y)) {
                Vec3 p = j->gameObject().WorldPosition();
                s << ' ' << std::lround(p.x * 1000) << ',' << std::lround(p.y * 1000);
                if (const GameObject* pic = j->gameObject().Child(0)) {
                    Vec3 q = pic->WorldPosition();
                    s << ':' << std::lround(q.x * 1000) << ',' << std::lround(q.y * 1000);
                }
            }
    return s.str();
}

struct Recording {
    std::vector<std::string> frames;  // one snapshot per frame from the swap's press on
    std::string settled;
    int score = 0;
};

constexpr int kWatchedFrames = 150;  // 2.5 s: the slide, removals, refill and falls

// `atFrame` looks at the world after each watched frame.
void Watch(PlayWorld& w, Recording& r, const std::function<void(int)>& atFrame) {
    for (int i = 0; i < kWatchedFrames; ++i) {
        r.frames.push_back(Snapshot(w));
        w.Step();
        atFrame(i + 1);
    }
    w.Settle();
    r.settled = w.BoardText();
    r.score = w.Score();
}

struct SwapCase {
    const char* name;
    std::vector<std::string> puts;
    int x, y;          // the jewel moved
    velmora::Key key;  // and where to
    int dx, dy;
    bool accepted;
};

const SwapCase kSwaps[] = {
    {"a line of three", {"4 5 1", "4 3 1", "3 4 1"}, 3, 4, Key::Right, 1, 0, true},
    {"a line of four", {"4 2 1", "4 3 1", "4 5 1", "3 4 1"}, 3, 4, Key::Right, 1, 0, true},
    {"a swap upwards", {"3 6 1", "5 6 1", "4 5 1"}, 4, 5, Key::Up, 0, 1, true},
    {"a refused swap", {}, 3, 4, Key::Right, 1, 0, false},
};

// The keyboard's swap and the finger's "tap, then tap beside it" give the same board in
// every frame, the same score and the same board once everything has settled.
TEST(KeyboardPlay, KeyboardSwapEqualsTouchSwap) {
    for (const auto& c : kSwaps) {
        SCOPED_TRACE(c.name);
        Recording keys, touch;
        std::int64_t pressFrame = 0;
        {
            PlayWorld w(11);
            w.StartArcade(PlayWorld::FullMap(1));
            KeyboardPlay& kp = KeyboardPlay::Install();
            w.Layout(Board(c.puts));
            w.Step();
            // Walk the cursor to the jewel: from the middle of the board.
            for (int x = KeyboardPlay::kStartX; x != c.x; x += c.x > x ? 1 : -1)
                Key(w, c.x > x ? Key::Right : Key::Left);
            for (int y = KeyboardPlay::kStartY; y != c.y; y += c.y > y ? 1 : -1)
                Key(w, c.y > y ? Key::Up : Key::Down);
            Key(w, Key::Left);  // and back, so the cursor has moved and shows
            Key(w, Key::Right);
            if (c.x == 6) Key(w, Key::Right);
            ASSERT_EQ(kp.cursorX, c.x);
            ASSERT_EQ(kp.cursorY, c.y);
            EXPECT_TRUE(kp.CursorShown());
            JewelObj* moved = w.JewelAt(c.x, c.y);
            Key(w, Key::Enter);
            w.Step(3);
            ASSERT_EQ(w.Game().Pointer.get(), &moved->gameObject());
            Input::PushKey(c.key);
            w.Step();
            pressFrame = Time::frameCount + 1;  // the press the key made arrives in the next frame
            Handle<JewelObj> m(moved);
            Watch(w, keys, [&](int frame) {
                // the press arrives in frame 1; in frame 2, the held one, the swap test runs
                if (frame != 2 || !m) return;
                EXPECT_EQ(m->jewel.JewelPosition, Vec2(float(c.x + (c.accepted ? c.dx : 0)),
                                                       float(c.y + (c.accepted ? c.dy : 0))));
                EXPECT_EQ(w.Game().Pointer.get(), nullptr);
            });
        }
        {
            PlayWorld w(11);
            w.StartArcade(PlayWorld::FullMap(1));
            KeyboardPlay::Install();
            w.Layout(Board(c.puts));
            w.Step();
            w.TapCell(c.x, c.y);
            while (Time::frameCount + 1 < pressFrame) w.Step();
            ASSERT_EQ(Time::frameCount + 1, pressFrame);
            ASSERT_EQ(w.Game().Pointer.get(), &w.Jewel(c.x, c.y).gameObject());
            // The finger: down in the frame the keyboard's press arrives, held one frame,
            // lifted in the next, as PlayWorld::TapCell does it.
            const Vec2 cell = w.CellWorld(c.x + c.dx, c.y + c.dy);
            for (int i = 0; i < kWatchedFrames; ++i) {
                touch.frames.push_back(Snapshot(w));
                if (i == 0) Headless::Press(cell);
                if (i == 2) Headless::Release(cell);
                w.Step();
            }
            w.Settle();
            touch.settled = w.BoardText();
            touch.score = w.Score();
        }
        ASSERT_EQ(keys.frames.size(), touch.frames.size());
        for (size_t i = 0; i < keys.frames.size(); ++i)
            ASSERT_EQ(keys.frames[i], touch.frames[i]) << "frame " << i;
        EXPECT_EQ(keys.settled, touch.settled);
        EXPECT_EQ(keys.score, touch.score);
        if (c.accepted) {
            EXPECT_GT(keys.score, 0);
        }
    }
}

TEST(KeyboardPlay, TheCursorWalksOverHolesAndStopsAtTheEdges) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[8 - 4][4] = 0;  // a hole right of the middle
    rows[8 - 4][5] = 0;
    w.StartArcade(PlayWorld::MapRows(rows));
    KeyboardPlay& kp = KeyboardPlay::Install();
    w.Step();
    EXPECT_FALSE(kp.CursorShown());
    EXPECT_EQ(Engine::Get().Find("KeyboardCursor"), nullptr);
    struct Step {
        velmora::Key key;
        int x, y;
    };
    const Step steps[] = {
        {Key::Right, 6, 4},  // over the two holes
        {Key::Right, 6, 4},  // the edge
        {Key::Left, 3, 4},  {Key::Down, 3, 3}, {Key::Down, 3, 2}, {Key::Down, 3, 1},
        {Key::Down, 3, 0},  {Key::Down, 3, 0}, {Key::Up, 3, 1},
    };
    for (const auto& s : steps) {
        Key(w, s.key);
        EXPECT_EQ(kp.cursorX, s.x);
        EXPECT_EQ(kp.cursorY, s.y);
    }
    GameObject* cursor = Engine::Get().Find("KeyboardCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->activeSelf());
    EXPECT_EQ(cursor->WorldPosition().xy(), w.CellWorld(3, 1));
    // Moving the cursor selects nothing.
    EXPECT_FALSE(w.Game().Pointer);
    // A finger on the board hides it again.
    w.TapCell(0, 0);
    EXPECT_FALSE(kp.CursorShown());
    EXPECT_FALSE(cursor->activeSelf());
}

// With a hole in the middle of the board the cursor starts on the nearest cell.
TEST(KeyboardPlay, TheCursorStartsOnTheCellNearestTheMiddle) {
    struct Case {
        const char* name;
        int fromRow, toRow;  // the rows that hold cells; every other position is a hole
        int x, y;
    };
    const Case cases[] = {
        {"the bottom four rows", 0, 3, 3, 3},
        {"the top four rows", 5, 8, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<int>> rows(9, std::vector<int>(7, 0));
        for (int y = c.fromRow; y <= c.toRow; ++y) rows[8 - y] = {1, 1, 1, 1, 1, 1, 1};
        PlayWorld w;
        w.StartArcade(PlayWorld::MapRows(rows));
        KeyboardPlay& kp = KeyboardPlay::Install();
        w.Step();
        EXPECT_EQ(kp.cursorX, c.x);
        EXPECT_EQ(kp.cursorY, c.y);
    }
}

TEST(KeyboardPlay, EnterSelectsAndEnterAgainLetsGo) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    KeyboardPlay& kp = KeyboardPlay::Install();
    w.Layout(Board({}));
    w.Step();
    const std::string before = w.BoardText();
    Key(w, Key::Space);
    w.Step(3);
    EXPECT_EQ(w.Game().Pointer.get(), &w.Jewel(3, 4).gameObject());
    EXPECT_TRUE(w.Game().Selector->activeSelf());
    Key(w, Key::Enter);
    w.Step(3);
    EXPECT_FALSE(w.Game().Pointer);
    EXPECT_FALSE(w.Game().Selector->activeSelf());
    // With nothing selected the arrows move the cursor again, and nothing moved on the board.
    Key(w, Key::Up);
    EXPECT_EQ(kp.cursorY, 5);
    EXPECT_EQ(w.BoardText(), before);
}

// During the level start the blocker takes the press, as it takes a finger's.
TEST(KeyboardPlay, NothingIsSelectedWhileTheBlockerLiesOverTheBoard) {
    PlayWorld w;
    w.LoadArcade(PlayWorld::FullMap(1));
    KeyboardPlay::Install();
    w.Advance(1.2f);
    Key(w, Key::Enter);
    w.Step(3);
    EXPECT_FALSE(w.Game().Pointer);
}

TEST(KeyboardPlay, PPausesAndResumesAndThePanelHasTheArrowsMeanwhile) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    KeyboardPlay& kp = KeyboardPlay::Install();
    w.Step();
    ASSERT_TRUE(kp.BoardTakesKeys());
    Key(w, Key::P);
    EXPECT_EQ(w.Game().GameState, PAUSE);
    w.Step();
    EXPECT_FALSE(kp.BoardTakesKeys());
    const int y = kp.cursorY;
    Key(w, Key::Down);  // goes to the pause panel's buttons, not the board
    EXPECT_EQ(kp.cursorY, y);
    ASSERT_TRUE(FocusRing::ring->HasFocus());
    EXPECT_NE(FocusRing::ring->Focused().button, nullptr);
    Key(w, Key::P);
    EXPECT_EQ(w.Game().GameState, PLAYING);
    w.Step();
    EXPECT_TRUE(kp.BoardTakesKeys());
    EXPECT_FALSE(FocusRing::ring->HasFocus());  // the panel and its focus are gone
}

TEST(KeyboardPlay, HAsksForAHintLikeTheHintButton) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    KeyboardPlay::Install();
    w.Advance(1.0f);  // the move search has found the hint's pair
    Supporter& sp = w.Support();
    const int hints = sp.m_iHintTime;
    ASSERT_GT(hints, 0);
    Key(w, Key::H);
    EXPECT_EQ(sp.m_iHintTime, hints - 1);
}

TEST(KeyboardPlay, TabReachesTheHudButtonsAndTabPastTheLastGivesTheBoardBack) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    KeyboardPlay& kp = KeyboardPlay::Install();
    w.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 8 && (seen.empty() || FocusRing::ring->HasFocus()); ++i) {
        Key(w, Key::Tab);
        if (auto* b = FocusRing::ring->Focused().button) seen.push_back(b->owner()->name);
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Pause");
    EXPECT_EQ(seen[1], "Hint");
    EXPECT_FALSE(FocusRing::ring->HasFocus());
    Key(w, Key::Left);
    EXPECT_EQ(kp.cursorX, KeyboardPlay::kStartX - 1);
}

// A whole level with the keys alone: each move is the one the game's own hint search found,
// made by walking the cursor there, Enter, and an arrow towards the other jewel.
TEST(KeyboardPlay, AWholeLevelIsWonWithTheKeysAlone) {
    PlayWorld w(3);
    // Four rows of cells with one mission layer: the star comes in soon and has little
    // way to fall.
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 0));
    for (int y = 0; y < 4; ++y) rows[8 - y] = {1, 1, 1, 1, 1, 1, 1};
    rows[8 - 1][3] = 2;
    w.StartArcade(PlayWorld::MapRows(rows));
    KeyboardPlay& kp = KeyboardPlay::Install();
    int moves = 0;
    for (; moves < 150 && w.Game().GameState == PLAYING; ++moves) {
        w.Settle();
        Supporter& sp = w.Support();
        for (int f = 0; f < 120 && !(sp.AvaiableObj[0] && sp.AvaiableObj[1]); ++f) w.Step();
        if (w.Game().GameState != PLAYING) break;
        ASSERT_TRUE(sp.AvaiableObj[0] && sp.AvaiableObj[1])
            << "no move found after " << moves << " moves";
        const Vec2 a = sp.AvaiableObj[0]->jewel.JewelPosition,
                   b = sp.AvaiableObj[1]->jewel.JewelPosition;
        const int ax = int(a.x), ay = int(a.y), dx = int(b.x) - ax, dy = int(b.y) - ay;
        ASSERT_FALSE(w.Game().Pointer) << "a selection is left over after " << moves << " moves";
        for (int i = 0; i < 8 && kp.cursorX != ax; ++i)
            Key(w, kp.cursorX < ax ? Key::Right : Key::Left);
        for (int i = 0; i < 10 && kp.cursorY != ay; ++i)
            Key(w, kp.cursorY < ay ? Key::Up : Key::Down);
        ASSERT_EQ(kp.cursorX, ax) << "move " << moves << ", board takes keys "
                                  << kp.BoardTakesKeys();
        ASSERT_EQ(kp.cursorY, ay) << "move " << moves;
        Key(w, Key::Enter);
        w.Step(3);
        Key(w, dx > 0 ? Key::Right : dx < 0 ? Key::Left : dy > 0 ? Key::Up : Key::Down);
        w.Step(3);
    }
    for (int f = 0; f < 600 && w.Game().GameState == PLAYING; ++f) w.Step();
    EXPECT_EQ(w.Game().GameState, WIN) << "after " << moves << " moves, score " << w.Score();
    std::printf("won with the keys alone in %d moves, score %d, %.0f s left\n", moves, w.Score(),
                w.Clock().GameTime);
}

}  // namespace
}  // namespace velmora::test
