#pragma once
#include <bit>
#include <cstdint>

#include "board/BoardRules.h"

namespace velmora {

namespace compact_board {
// The bits of row y in CompactBoard's order (bit x * 9 + y for cell (x, y)).
constexpr std::uint64_t RowCells(int y) {
    std::uint64_t m = 0;
    for (int x = 0; x < BoardSize::W; ++x) m |= std::uint64_t(1) << (x * BoardSize::H + y);
    return m;
}
}  // namespace compact_board

// The board as the move search sees it, packed into 64-bit sets of cells: bit x * 9 + y
// stands for cell (x, y), so the lowest bit of a set is the first cell of the search's
// order (columns from the left, each from the bottom up). A test for every cell at once is
// then a few shifts and masks instead of a walk over each cell's neighbours.
//
// A swap counts as a move when the jewel, standing in its neighbour's cell, would end in a
// line of three of its colour (the lines through its own old cell left out), or when the
// neighbour is a magic jewel; the neighbour's cell must exist and have no lock or ice, and
// the star never swaps with a bomb, a lightning or a magic jewel (the swap test refuses
// that pair; counting it as a move would leave a stuck board without its reshuffle). A
// magic jewel moves with any neighbour but the star. Jewels under a lock or ice do not move
// and make no line.
class CompactBoard {
  public:
    using Cells = std::uint64_t;
    static constexpr int W = BoardSize::W;
    static constexpr int H = BoardSize::H;
    static constexpr int kNoCell = -1;

    static constexpr int Bit(int x, int y) { return x * H + y; }
    static constexpr int X(int bit) { return bit / H; }
    static constexpr int Y(int bit) { return bit % H; }

    // The neighbours in the search's order: up, down, right, left.
    static constexpr int kStep[4] = {1, -1, H, -H};

    // What one search found. `from` and `to` are the swapped pair's cells (from the jewel
    // found first to its neighbour), or kNoCell both when the move is a magic jewel's: that
    // move has no pair to show.
    struct Found {
        bool move = false;
        int from = kNoCell;
        int to = kNoCell;
    };

    // What Fill asks of each cell.
    struct CellRead {
        bool cell = false;  // the cell exists
        int effect = 0;     // its cover, 0 none
        bool jewel = false;
        int type = 0;
        int power = 0;
    };

    // Reads the whole board: at(i) gives cell i's CellRead, for i = Bit(x, y) from 0 to 62.
    // The sets are built in locals and stored once, so the loop keeps them in registers.
    template <class At>
    void Fill(At&& at) {
        Cells open = 0, jewels = 0, live = 0, magic = 0, star = 0, combining = 0;
        Cells quick[kQuick] = {};
        others_ = 0;
        for (int i = 0; i < W * H; ++i) {
            const CellRead c = at(i);
            const Cells b = Cells(1) << i;
            const bool covered = c.cell && c.effect != 0;
            // Without branches where the board's pattern changes from cell to cell.
            open |= (c.cell && !covered) ? b : 0;
            const Cells j = c.jewel ? b : 0;
            jewels |= j;
            star |= c.type == JewelKinds::STAR ? j : 0;
            combining |= IsCombining(c.power) ? j : 0;
            magic |= c.type == JewelKinds::MAGIC ? j : 0;
            const Cells l = covered ? 0 : j;
            live |= l;
            if (const int q = QuickIndex(c.type); q >= 0)
                quick[q] |= l;
            else if (l)
                Other(c.type) |= l;
        }
        open_ = open;
        jewel_ = jewels;
        live_ = live;
        magic_ = magic;
        star_ = star;
        combining_ = combining;
        for (int q = 0; q < kQuick; ++q) quick_[q] = quick[q];
    }

    // The first move in the search's order: the first cell whose jewel has one, and of its
    // neighbours the first (up, down, right, left) that takes it. A jewel whose first
    // taking neighbour is an empty cell has no move.
    Found Search() const {
        const Cells own = live_ & ~magic_;
        Cells line[4] = {0, 0, 0, 0};
        auto colour = [&](Cells m) {
            Cells into[4];
            Lines(m, into);
            for (int k = 0; k < 4; ++k) line[k] |= m & Toward(k, into[k]);
        };
        for (const Cells m : quick_)
            if (m) colour(m);
        for (int s = 0; s < others_; ++s) colour(other_[s]);
        Cells seen = 0;
        Cells found = 0;
        Cells fire[4];
        for (int k = 0; k < 4; ++k) {
            fire[k] = own & Takes(k, line[k]);
            found |= fire[k] & ~seen & Toward(k, jewel_);
            seen |= fire[k];
        }
        const Cells others = jewel_ & ~star_;
        const Cells magicMoves =
            live_ & magic_ &
            (Toward(0, others) | Toward(1, others) | Toward(2, others) | Toward(3, others));
        const Cells any = found | magicMoves;
        if (!any) return {};
        const int b = std::countr_zero(any);
        if ((magicMoves >> b) & 1) return {true, kNoCell, kNoCell};
        for (int k = 0; k < 4; ++k)
            if ((fire[k] >> b) & 1) return {true, b, b + kStep[k]};
        return {};  // not reached: every found cell has a taking neighbour
    }

    // The neighbour of cell `at` that a jewel of `type` (a star or not, of a combining power
    // or not) standing there would first be swapped with to make a move, or kNoCell. The
    // neighbour's cell may be empty.
    int FirstTaker(int at, int type, bool star, bool combining) const {
        Cells into[4] = {0, 0, 0, 0};
        Lines(LiveOf(type), into);
        const Cells b = Cells(1) << at;
        for (int k = 0; k < 4; ++k) {
            // The neighbour in direction k of `at`: the cell whose opposite neighbour it is.
            const Cells t = Toward(k ^ 1, b);
            if (!(t & open_)) continue;
            const bool refused =
                (t & jewel_) && (star || (t & star_)) && (combining || (t & combining_));
            if (refused) continue;
            if ((t & magic_) || (t & into[k])) return at + kStep[k];
        }
        return kNoCell;
    }

  private:
    static constexpr Cells kAll = (Cells(1) << (W * H)) - 1;
    static constexpr Cells kBottom = compact_board::RowCells(0);
    static constexpr Cells kTop = compact_board::RowCells(BoardSize::H - 1);

    // The cells whose neighbour in direction k (up, down, right, left) is in `s`.
    static constexpr Cells Toward(int k, Cells s) {
        switch (k) {
            case 0:
                return (s >> 1) & ~kTop;
            case 1:
                return (s << 1) & ~kBottom & kAll;
            case 2:
                return s >> H;
            default:
                return (s << H) & kAll;
        }
    }

    // For the jewels `m` of one colour: into[k] is the cells that such a jewel stepping in
    // direction k would make a line in. Standing in the new cell, the jewel counts its
    // colour's runs in the three directions that lead away from its old cell.
    static void Lines(Cells m, Cells into[4]) {
        Cells one[4];
        Cells two[4];
        for (int d = 0; d < 4; ++d) {
            one[d] = Toward(d, m);
            two[d] = one[d] & Toward(d, one[d]);
        }
        const Cells col = (one[0] & one[1]) | two[0] | two[1];
        const Cells row = (one[2] & one[3]) | two[2] | two[3];
        into[0] = two[0] | row;
        into[1] = two[1] | row;
        into[2] = two[2] | col;
        into[3] = two[3] | col;
    }

    // The cells of `own` whose neighbour in direction k takes the swap: the neighbour's cell
    // is open, the pair is not the star with a combining special, and the neighbour is a
    // magic jewel or the step makes a line (`line`, the colours' cells for direction k).
    Cells Takes(int k, Cells line) const {
        const Cells withJewel = Toward(k, jewel_);
        const Cells refused =
            withJewel & (star_ | Toward(k, star_)) & (combining_ | Toward(k, combining_));
        return Toward(k, open_) & ~refused & (Toward(k, magic_) | line);
    }

    // The colours, the magic jewel and the star have a set by type; any other type is
    // looked up.
    static constexpr int kStarSlot = JewelKinds::MAGIC + 1;
    static constexpr int kQuick = kStarSlot + 1;
    static constexpr int QuickIndex(int type) {
        if (type >= 0 && type <= JewelKinds::MAGIC) return type;
        return type == JewelKinds::STAR ? kStarSlot : -1;
    }
    Cells LiveOf(int type) const {
        if (const int q = QuickIndex(type); q >= 0) return quick_[q];
        for (int s = 0; s < others_; ++s)
            if (otherType_[s] == type) return other_[s];
        return 0;
    }
    Cells& Other(int type) {
        for (int s = 0; s < others_; ++s)
            if (otherType_[s] == type) return other_[s];
        otherType_[others_] = type;
        other_[others_] = 0;
        return other_[others_++];
    }

    Cells open_ = 0;            // the cell exists and has no cover
    Cells jewel_ = 0;           // a jewel stands in the cell
    Cells live_ = 0;            // a jewel stands in the cell and no cover holds it
    Cells magic_ = 0;           // the jewel is a magic jewel
    Cells star_ = 0;            // the jewel is the star
    Cells combining_ = 0;       // the jewel's power acts with another special's
    Cells quick_[kQuick] = {};  // the uncovered jewels of each quick type
    int others_ = 0;
    int otherType_[W * H];  // the first others_ are set
    Cells other_[W * H];    // the uncovered jewels of each other type
};

}  // namespace velmora
