#pragma once
// The move search as a plain walk over every cell and its four neighbours, with the line
// runs counted cell by cell: the game searched so before it packed the board into cell
// sets (board/MoveSearch.h). The tests hold the packed search to this one, move for move
// and pair for pair.
#include <array>
#include <cstdint>

#include "board/BoardRules.h"

namespace velmora::test {

struct ScanCell {
    bool cell = false;  // the cell exists
    int effect = 0;     // its cover: 0 none, else a lock or ice
    bool jewel = false;
    int type = 0;
    int power = 0;
};

// Indexed x * 9 + y, as CompactBoard's bits.
using ScanBoard = std::array<ScanCell, BoardSize::W * BoardSize::H>;

struct ScanFound {
    bool move = false;
    int from = -1;  // -1 both for a magic jewel's move, which has no pair
    int to = -1;
};

class MoveScanReference {
  public:
    explicit MoveScanReference(const ScanBoard& board) {
        for (int& t : type_) t = kNone;  // the frame too
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const ScanCell& c = board[std::size_t(x * H + y)];
                const int i = Index(x, y);
                type_[i] = c.jewel ? c.type : kNone;
                power_[i] = c.jewel ? c.power : 0;
                covered_[i] = c.cell && c.effect != 0;
                open_[i] = c.cell && c.effect == 0;
            }
        for (int d = 0; d < 4; ++d) {
            const int step = kStep[d];
            auto one = [&](int i) {
                const bool here = type_[i] != kNone && !covered_[i];
                const bool same = type_[i + step] == type_[i];
                run_[d][i] = std::uint8_t(here ? 1 + (same ? run_[d][i + step] : 0) : 0);
            };
            if (step > 0) {
                for (int x = W - 1; x >= 0; --x)
                    for (int y = H - 1; y >= 0; --y) one(Index(x, y));
            } else {
                for (int x = 0; x < W; ++x)
                    for (int y = 0; y < H; ++y) one(Index(x, y));
            }
        }
    }

    // The first move: cells from the left column, each column from the bottom.
    ScanFound Search() const {
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const int i = Index(x, y);
                if (type_[i] == kNone || covered_[i]) continue;
                if (type_[i] == JewelKinds::MAGIC) {
                    for (int step : {-PH, PH, -1, 1}) {
                        const int t = type_[i + step];
                        if (t != kNone && t != JewelKinds::STAR) return {true, -1, -1};
                    }
                    continue;
                }
                const int to = Taker(i, type_[i], power_[i]);
                if (to >= 0 && type_[to] != kNone) return {true, x * H + y, Unframe(to)};
                // A taking neighbour without a jewel ends this jewel's look.
            }
        return {};
    }

    // The first neighbour (up, down, right, left) of cell x * 9 + y that a jewel of this
    // type and power standing there would be swapped with to make a move; -1 for none.
    int FirstTaker(int bit, int type, int power) const {
        const int to = Taker(Index(bit / H, bit % H), type, power);
        return to >= 0 ? Unframe(to) : -1;
    }

  private:
    static constexpr int W = BoardSize::W;
    static constexpr int H = BoardSize::H;
    static constexpr int kNone = -1;
    static constexpr int PH = H + 2;  // a frame of empty cells all round
    static constexpr int kCells = (W + 2) * PH;
    static constexpr int kStep[4] = {1, -1, PH, -PH};
    static constexpr int kOpposite[4] = {1, 0, 3, 2};
    static constexpr int Index(int x, int y) { return (x + 1) * PH + (y + 1); }
    static constexpr int Unframe(int i) { return (i / PH - 1) * H + (i % PH - 1); }

    int CountLine(int i, int type, int toOwn) const {
        int len[4];
        for (int d = 0; d < 4; ++d) {
            const int n = i + kStep[d];
            len[d] = d != toOwn && type_[n] == type ? run_[d][n] : 0;
        }
        int col = len[0] + len[1];
        if (col < 2) col = 0;
        int row = len[2] + len[3];
        if (row < 2) row = 0;
        return col + row + 1;
    }

    int Taker(int own, int type, int power) const {
        for (int k = 0; k < 4; ++k) {
            const int i = own + kStep[k];
            if (!open_[i]) continue;
            if (type_[i] != kNone) {
                const bool star = type == JewelKinds::STAR || type_[i] == JewelKinds::STAR;
                if (star && (IsCombining(power) || IsCombining(power_[i]))) continue;
            }
            if (type_[i] == JewelKinds::MAGIC) return i;
            if (CountLine(i, type, kOpposite[k]) >= 3) return i;
        }
        return -1;
    }

    int type_[kCells];
    int power_[kCells] = {};
    bool covered_[kCells] = {};
    bool open_[kCells] = {};
    std::uint8_t run_[4][kCells] = {};
};

}  // namespace velmora::test
