// The packed move search (board/MoveSearch.h) against the cell-by-cell walk it replaced
// (support/MoveScanReference.h): the same move, the same pair, on random boards with holes,
// covers, empty cells, specials, magic jewels and the star, and in the play scene itself.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/MoveSearch.h"
#include "jewels/JewelObj.h"
#include "jewels/Supporter.h"
#include "support/MoveScanReference.h"
#include "support/PlayWorld.h"
#include "support/ScanBoardOf.h"

namespace velmora::test {
namespace {

// A cell's index is x * H + y, so cells run up one column before the next begins: with nine rows,
// index 31 is column 3, row 4.
constexpr int W = BoardSize::W;
constexpr int H = BoardSize::H;

// Copies the reference board into the packed one by index, so the cell numbers both searches
// answer with can be compared directly.
CompactBoard Pack(const ScanBoard& s) {
    CompactBoard b;
    b.Fill([&](int i) {
        const ScanCell& c = s[std::size_t(i)];
        return CompactBoard::CellRead{c.cell, c.effect, c.jewel, c.type, c.power};
    });
    return b;
}

// How a random board is drawn: the share of each kind of cell and jewel.
struct Mix {
    double hole, cover, empty, special, magic, star;
    int colours;
    bool quiet;  // start from the no-move pattern and change a few cells
};

// Takes the cell by value and replaces only its jewel, type and power, so a hole stays a hole and
// a cover stays on. One draw r is cut into bands: with magic 0.1, star 0.2 and special 0.3, r =
// 0.05 gives a magic jewel, 0.25 a star, 0.5 a special and 0.8 a plain one.
ScanCell RandomJewel(std::mt19937& rng, const Mix& m, ScanCell c) {
    std::uniform_real_distribution<double> u(0, 1);
    c.jewel = true;
    c.power = 0;
    // The colour is drawn first and kept by specials; the magic and star branches overwrite it.
    c.type = int(rng() % unsigned(m.colours));
    const double r = u(rng);
    if (r < m.magic) {
        c.type = JewelKinds::MAGIC;
        c.power = Power::MAGIC;
    } else if (r < m.magic + m.star) {
        c.type = JewelKinds::STAR;
    } else if (r < m.magic + m.star + m.special) {
        const int powers[] = {Power::BOOM, Power::ROW_LIGHTING, Power::COLLUMN_LIGHTING,
                              Power::TIME};
        c.power = powers[rng() % 4];
    }
    return c;
}

// Draws holes, covers and jewels cell by cell. A quiet board ignores the empty and jewel shares in
// this pass and uses them only for the few cells changed afterwards.
ScanBoard RandomBoard(std::mt19937& rng, const Mix& m) {
    std::uniform_real_distribution<double> u(0, 1);
    ScanBoard b{};
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            ScanCell& c = b[std::size_t(x * H + y)];
            // u stays below 1 and can be 0, so >= makes a hole share of 0 leave a cell everywhere.
            c.cell = u(rng) >= m.hole;
            if (c.cell && u(rng) < m.cover)
                c.effect = u(rng) < 0.5 ? CellEffects::LOCK : CellEffects::ICE;
            // Now and then a jewel where no cell is: the search must not care how it got there.
            const bool jewel = c.cell ? u(rng) >= m.empty : u(rng) < 0.05;
            if (!jewel) continue;
            if (m.quiet) {
                c.jewel = true;
                // Even rows read 0 2 0 2 and odd rows 3 4 3 4. Swapping neighbours brings at most
                // two alike together (0 2 0 2 becomes 0 0 2 2), so a move can come only from the
                // changes below.
                c.type = y % 2 == 0 ? (x % 2 == 0 ? 0 : 2) : (x % 2 == 0 ? 3 : 4);
            } else {
                c = RandomJewel(rng, m, c);
            }
        }
    if (m.quiet) {
        const int changes = 1 + int(rng() % 4);
        for (int k = 0; k < changes; ++k) {
            // Picks may repeat or hit a hole, so up to four changes can touch fewer cells, and a
            // jewel can end up where no cell is.
            ScanCell& c = b[rng() % unsigned(W * H)];
            c = RandomJewel(rng, m, c);
        }
    }
    return b;
}

// Prints the top row first, as the board is seen. Each entry starts with _ for no cell, # for a
// covered one or a space for an open one, then type/power, or a dot for no jewel.
std::string Describe(const ScanBoard& b) {
    std::string s;
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < W; ++x) {
            const ScanCell& c = b[std::size_t(x * H + y)];
            s += c.cell ? (c.effect ? "#" : " ") : "_";
            s += c.jewel ? std::to_string(c.type) + "/" + std::to_string(c.power) : ".";
            s += "\t";
        }
        s += "\n";
    }
    return s;
}

// Runs both searches on 4000 boards of each mix and counts the outcomes, so that agreement on one
// easy kind of board cannot pass for a full check.
TEST(MoveSearch, FindsTheSameMoveAndPairAsTheCellWalkOnRandomBoards) {
    const Mix mixes[] = {
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 7, false},     // plain full boards
        {0.1, 0.1, 0.05, 0.1, 0.02, 0.02, 6, false},  // a bit of everything
        {0.2, 0.25, 0.15, 0.2, 0.05, 0.05, 5, false},
        {0.0, 0.0, 0.0, 0.3, 0.0, 0.3, 4, false},      // stars among specials
        {0.05, 0.1, 0.05, 0.15, 0.03, 0.05, 7, true},  // few moves, found late or not at all
        {0.0, 0.0, 0.0, 0.3, 0.1, 0.2, 7, true},
        {0.0, 0.3, 0.0, 0.0, 0.0, 0.0, 7, true},
        {0.3, 0.0, 0.3, 0.0, 0.0, 0.0, 3, false},
    };
    // The fixed seed repeats the same boards from run to run, so a failure can be reproduced and
    // the counts at the end stay steady.
    std::mt19937 rng(22);
    int moves = 0, none = 0, magic = 0, late = 0, takers = 0, emptyTakers = 0;
    for (const Mix& m : mixes)
        for (int n = 0; n < 4000; ++n) {
            const ScanBoard s = RandomBoard(rng, m);
            const MoveScanReference ref(s);
            const CompactBoard b = Pack(s);
            const ScanFound want = ref.Search();
            const CompactBoard::Found got = b.Search();
            // ASSERT stops at the first board that differs; its dump is enough, and thousands more
            // would bury it.
            ASSERT_EQ(got.move, want.move) << Describe(s);
            ASSERT_EQ(got.from, want.from) << Describe(s);
            ASSERT_EQ(got.to, want.to) << Describe(s);
            if (!want.move) ++none;
            // A move with a negative from names no pair of cells; it is counted apart from the
            // swaps.
            if (want.move && want.from < 0) ++magic;
            if (want.move && want.from >= 0) ++moves;
            // from / H is the column, so this counts searches whose first hit lies in column 3 or
            // further right.
            if (want.from >= 3 * H) ++late;
            // The one-cell check, for the jewel standing in each cell and for another one.
            for (int i = 0; i < W * H; ++i) {
                const ScanCell& c = s[std::size_t(i)];
                // Drawn from the same generator as the boards, so adding or removing a draw here
                // changes every later board.
                const ScanCell other = RandomJewel(rng, m, c);
                for (const ScanCell& j : {c, other}) {
                    if (!j.jewel) continue;
                    const int to = ref.FirstTaker(i, j.type, j.power);
                    // The reference takes the raw power, while the packed check takes two flags:
                    // whether the jewel is a star and whether its power combines.
                    ASSERT_EQ(
                        b.FirstTaker(i, j.type, j.type == JewelKinds::STAR, IsCombining(j.power)),
                        to)
                        << "cell " << i << " type " << j.type << " power " << j.power << "\n"
                        << Describe(s);
                    if (to >= 0) ++takers;
                    // Here the answer is a cell that holds no jewel itself, a case a search
                    // looking only at jewels would miss.
                    if (to >= 0 && !s[std::size_t(to)].jewel) ++emptyTakers;
                }
            }
        }
    // The boards reach every outcome, so the agreement above means something.
    EXPECT_GT(moves, 5000);
    EXPECT_GT(none, 1000);
    EXPECT_GT(magic, 500);
    EXPECT_GT(late, 1000);
    EXPECT_GT(takers, 100000);
    EXPECT_GT(emptyTakers, 1000);
}

TEST(MoveSearch, TypesOutsideTheUsualColoursStillMakeLines) {
    // Three of a type the quick slots do not cover: a swap lines them up.
    ScanBoard s{};
    for (int i = 0; i < W * H; ++i) {
        // i % H is the row and i / H the column, so the types alternate like a chessboard: (0, 0)
        // is 40, (0, 1) and (1, 0) are 41.
        s[std::size_t(i)] = {true, 0, true, (i % H + i / H) % 2 == 0 ? 40 : 41, 0};
    }
    // Column 3 from the bottom: 40 41 40 40 ... the 41 at (3, 1) swaps right with a 40.
    s[std::size_t(3 * H + 1)].type = 41;
    s[std::size_t(3 * H + 2)].type = 40;
    s[std::size_t(3 * H + 3)].type = 40;
    const MoveScanReference ref(s);
    const ScanFound want = ref.Search();
    // Without this, two searches that both found nothing would agree and prove nothing about these
    // types.
    ASSERT_TRUE(want.move);
    const CompactBoard::Found got = Pack(s).Search();
    EXPECT_TRUE(got.move);
    EXPECT_EQ(got.from, want.from);
    EXPECT_EQ(got.to, want.to);
}

std::string RandomMap(std::mt19937& rng) {
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    for (auto& r : rows)
        for (int& code : r) {
            const unsigned d = rng() % 100;
            // Out of 100 draws, 6 give code 0, 8 give 14, 6 give 15, 5 give 2 and the remaining 75
            // give 1.
            code = d < 6 ? 0 : d < 14 ? 14 : d < 20 ? 15 : d < 25 ? 2 : 1;
        }
    return PlayWorld::MapRows(rows);
}

std::string RandomLayout(std::mt19937& rng, const PlayWorld& w, bool quiet) {
    const char* plain[] = {"0", "1", "2", "3", "4", "5"};
    const char* specials[] = {"1h", "2v", "3b", "4t", "M", "S", "0b", "5h"};
    std::string board;
    for (int r = 0; r < 9; ++r) {
        // The layout text lists the top row first, so text row 0 is board row 8.
        const int y = 8 - r;
        for (int x = 0; x < 7; ++x) {
            std::string t;
            const unsigned d = rng() % 100;
            // A place without a cell must stay empty. Elsewhere 3 draws in 100 leave a gap, 7 give
            // a special and 90 a plain jewel.
            if (!w.CellAt(x, y) || d < 3)
                t = ".";
            else if (d < 10)
                t = specials[rng() % 8];
            else if (quiet)
                t = y % 2 == 0 ? (x % 2 == 0 ? "0" : "2") : (x % 2 == 0 ? "3" : "4");
            else
                t = plain[rng() % 6];
            board += t + (x < 6 ? " " : "\n");
        }
    }
    return board;
}

TEST(MoveSearch, ThePlaySceneFindsTheCellWalksMoveAndPair) {
    std::mt19937 rng(7);
    int moves = 0, none = 0;
    for (int map = 0; map < 6; ++map) {
        PlayWorld w(std::uint64_t(map) + 1);
        w.StartArcade(map == 0 ? PlayWorld::FullMap(1) : RandomMap(rng));
        for (int n = 0; n < 40; ++n) {
            // Odd rounds use the quiet pattern; without them boards with no move would be rare.
            w.Layout(RandomLayout(rng, w, n % 2 == 1));
            const ScanBoard s = ScanBoardOf(w);
            SCOPED_TRACE(Describe(s));
            ExpectSearchAsTheCellWalk(w);
            const MoveScanReference ref(s);
            (ref.Search().move ? moves : none)++;
            Supporter& sp = w.Support();
            for (int x = 0; x < W; ++x)
                for (int y = 0; y < H; ++y) {
                    JewelObj* j = w.JewelAt(x, y);
                    if (!j) continue;
                    const int to =
                        ref.FirstTaker(x * H + y, j->jewel.JewelType, j->jewel.JewelPower);
                    // MoveChecker answers with a jewel, not a cell, so the index is turned back
                    // into column and row. No taker and a taker cell without a jewel both come out
                    // as null.
                    JewelObj* taker = to >= 0 ? w.JewelAt(to / H, to % H) : nullptr;
                    EXPECT_EQ(sp.MoveChecker(x, y, j), taker) << x << "," << y;
                }
        }
    }
    // Out of 240 boards, both outcomes must turn up, or the comparison covers only one of them.
    EXPECT_GT(moves, 50);
    EXPECT_GT(none, 5);
}

}  // namespace
}  // namespace velmora::test
