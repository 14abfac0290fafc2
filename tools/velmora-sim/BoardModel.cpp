#include "velmora-sim/BoardModel.h"

#include <algorithm>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "play/PLayerInfo.h"

namespace velmora::sim {

namespace {

using M = BoardModel;

// The game's Power values and their groups (board/BoardRules.h).
constexpr int kBoom = Power::BOOM, kRow = Power::ROW_LIGHTING, kColumn = Power::COLLUMN_LIGHTING,
              kTime = Power::TIME, kMagicPower = Power::MAGIC;

constexpr bool Combining(int p) {
    return IsCombining(p);
}
constexpr bool Lightning(int p) {
    return IsLightning(p);
}

// The cells of a line: the jewel's own and at most 8 above and below and 6 beside it. The bot
// weighs every swap of the board each move, so a line lives on the stack.
struct Line {
    std::array<int, 16> cells{};
    int n = 0;
    void push_back(int i) { cells[size_t(n++)] = i; }
    size_t size() const { return size_t(n); }
    const int* begin() const { return cells.data(); }
    const int* end() const { return cells.data() + n; }
};

// The line a jewel of `colour` makes standing at `at`, as the game's swap test builds it:
// each scan walks away from `at` while it meets uncovered jewels of that colour, and stops
// at `own`, the cell the jewel came from. A direction pair counts when it finds two or more.
// It reads neither `at` nor `own`, so the board before the swap of those two gives the same.
Line LineAt(const M& m, int at, int colour, int own) {
    Line members;
    members.push_back(at);
    const int x = at % M::W, y = at / M::W;
    auto run = [&](int dx, int dy, Line& out) {
        for (int cx = x + dx, cy = y + dy; M::Inside(cx, cy); cx += dx, cy += dy) {
            const int i = M::Index(cx, cy);
            if (i == own || m.type[i] != colour || m.effect[i] != 0) break;
            out.push_back(i);
        }
    };
    Line col, row;
    run(0, 1, col);
    run(0, -1, col);
    run(1, 0, row);
    run(-1, 0, row);
    if (col.size() >= 2)
        for (int i : col) members.push_back(i);
    if (row.size() >= 2)
        for (int i : row) members.push_back(i);
    return members;
}

// Is a five a straight line (a magic jewel) rather than a crossing (a bomb)?
bool Straight(const Line& list) {
    bool sameX = true, sameY = true;
    const int first = *list.begin();
    for (int i : list) {
        sameX = sameX && i % M::W == first % M::W;
        sameY = sameY && i / M::W == first / M::W;
    }
    return sameX || sameY;
}

// The first wave of a swap: which jewels go, which covers break, which specials appear.
class Wave {
  public:
    explicit Wave(const M& m) : m_(m) {}

    void Remove(int i) {
        if (i < 0 || gone_[i] || m_.type[i] == M::kNoJewel || m_.type[i] == M::kStar) return;
        gone_[i] = true;
        if (Combining(m_.power[i])) fire_.push_back(i);
        if (m_.power[i] == kTime) ++clocks_;
    }
    void RemoveColour(int colour) {
        for (int i = 0; i < M::N; ++i)
            if (m_.type[i] == colour) Remove(i);
    }
    // A sweep strips covers and leaves covered jewels in place.
    void Sweep(int i) {
        if (m_.effect[i] > 0)
            broken_[i] = true;
        else
            Remove(i);
    }
    void Row(int y, int except) {
        for (int x = 0; x < M::W; ++x)
            if (M::Index(x, y) != except && m_.cell[M::Index(x, y)]) Sweep(M::Index(x, y));
    }
    void Column(int x, int except) {
        for (int y = 0; y < M::H; ++y)
            if (M::Index(x, y) != except && m_.cell[M::Index(x, y)]) Sweep(M::Index(x, y));
    }
    void Blast(int at) {
        const int x = at % M::W, y = at / M::W;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((dx || dy) && M::Inside(x + dx, y + dy)) Remove(M::Index(x + dx, y + dy));
    }
    // The specials the wave reaches fire in turn.
    void Fire() {
        while (!fire_.empty()) {
            const int i = fire_.back();
            fire_.pop_back();
            const int x = i % M::W, y = i / M::W;
            switch (m_.power[i]) {
                case kBoom:
                    Blast(i);
                    break;
                case kRow:
                    Row(y, i);
                    break;
                case kColumn:
                    Column(x, i);
                    break;
                case kMagicPower:
                    RemoveColour(CommonColour());
                    break;
                default:
                    break;
            }
        }
    }
    // A line of three or more: removed; four and five fold into a special at `at`.
    void Remove(const Line& list, int at) {
        for (int i : list) Remove(i);
        const size_t n = list.size();
        if (n == 4)
            Made(at, 1);
        else if (n >= 5)
            Made(at, n == 5 && !Straight(list) ? 1 : 2);
    }
    void Made(int at, int strikes) {
        made_.push_back(at);
        strikes_ += strikes;
    }

    SwapGain Result(const M& before, int starBefore) const {
        SwapGain g;
        g.accepted = true;
        std::array<bool, M::N> broken = broken_;
        for (int i = 0; i < M::N; ++i) {
            if (!gone_[i]) continue;
            g.removed += 1;
            if (m_.cellType[i] >= 2) g.layers += 1;
            const int x = i % M::W, y = i / M::W;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (M::Inside(nx[k], ny[k]) && m_.effect[M::Index(nx[k], ny[k])] > 0)
                    broken[M::Index(nx[k], ny[k])] = true;
        }
        for (int i = 0; i < M::N; ++i)
            if (broken[i]) g.covers += m_.cellType[i] >= 2 ? 1.0 : 0.4;
        g.specials = double(made_.size());
        g.strikes = strikes_;
        g.removed += 4.0 * clocks_;  // a time jewel buys 22 s
        // The star: how many cells stay occupied below it once the gaps close.
        const int star = m_.Star();
        if (star >= 0 && starBefore >= 0) {
            const auto below = [](const M& b, int at, const std::array<bool, M::N>* gone,
                                  const std::vector<int>* made) {
                const int x = at % M::W, y = at / M::W;
                int n = 0;
                for (int r = 0; r < y; ++r) {
                    const int i = M::Index(x, r);
                    if (!b.cell[i]) continue;
                    bool empty = b.type[i] == M::kNoJewel || (gone && (*gone)[i]);
                    if (made && std::find(made->begin(), made->end(), i) != made->end())
                        empty = false;
                    n += empty ? 0 : 1;
                }
                return n;
            };
            const int was = below(before, starBefore, nullptr, nullptr);
            const int now = below(m_, star, &gone_, &made_);
            g.starDrop = was - now;
            g.wins = now == 0 && AllBelowGone(star);
        }
        return g;
    }

  private:
    // Every cell below the star in its column is a gap after the wave (or a hole).
    bool AllBelowGone(int star) const {
        const int x = star % M::W, y = star / M::W;
        for (int r = 0; r < y; ++r) {
            const int i = M::Index(x, r);
            if (m_.cell[i] && m_.type[i] != M::kNoJewel && !gone_[i]) return false;
            if (m_.cell[i] && std::find(made_.begin(), made_.end(), i) != made_.end()) return false;
        }
        return true;
    }
    int CommonColour() const {
        int count[7] = {};
        for (int i = 0; i < M::N; ++i)
            if (m_.type[i] >= 0 && m_.type[i] <= 6 && !gone_[i]) ++count[m_.type[i]];
        return int(std::max_element(count, count + 6) - count);
    }

    const M& m_;
    std::array<bool, M::N> gone_{};
    std::array<bool, M::N> broken_{};
    std::vector<int> fire_;
    std::vector<int> made_;
    int strikes_ = 0;
    int clocks_ = 0;
};

}  // namespace

BoardModel::BoardModel() {
    type.fill(kNoJewel);
    power.fill(0);
    cell.fill(false);
    cellType.fill(0);
    effect.fill(0);
}

int BoardModel::LowestCell(int x) const {
    for (int y = 0; y < H; ++y)
        if (cell[Index(x, y)]) return y;
    return 0;
}

int BoardModel::Star() const {
    for (int i = 0; i < N; ++i)
        if (type[i] == kStar) return i;
    return -1;
}

int BoardModel::MissionsLeft() const {
    int n = 0;
    for (int i = 0; i < N; ++i)
        if (cell[i] && cellType[i] >= 2) n += cellType[i] - 1;
    return n;
}

BoardModel ReadBoardModel() {
    BoardModel b;
    const JewelSpawner* sp = JewelSpawner::spawn;
    const GribManager* gm = GribManager::cell;
    if (!sp || !gm) return b;
    b.arcade = PLayerInfo::MODE == 1;
    for (int x = 0; x < M::W; ++x)
        for (int y = 0; y < M::H; ++y) {
            const int i = M::Index(x, y);
            if (const CellObj* c = gm->GribCellObj(x, y).get()) {
                b.cell[i] = true;
                b.cellType[i] = c->cell.CellType;
                b.effect[i] = c->cell.CellEffect;
            }
            if (const JewelObj* j = sp->At(x, y)) {
                b.type[i] = j->jewel.JewelType;
                b.power[i] = j->jewel.JewelPower;
            }
        }
    return b;
}

double SwapGain::Score() const {
    if (!accepted) return -1;
    if (wins) return 1e9;
    return 1000.0 * (layers + 0.8 * covers + 0.7 * strikes + starDrop) + removed + 2.0 * specials;
}

std::vector<Swap> CandidateSwaps(const BoardModel& b) {
    std::vector<Swap> out;
    auto movable = [&](int i) { return b.cell[i] && b.type[i] != M::kNoJewel && b.effect[i] == 0; };
    for (int y = 0; y < M::H; ++y)
        for (int x = 0; x < M::W; ++x) {
            const int i = M::Index(x, y);
            if (!movable(i)) continue;
            if (x + 1 < M::W && movable(i + 1)) out.push_back({i, i + 1});
            if (y + 1 < M::H && movable(i + M::W)) out.push_back({i, i + M::W});
        }
    return out;
}

std::vector<Swap> CandidateDrags(const BoardModel& b) {
    std::vector<Swap> out;
    for (Swap s : CandidateSwaps(b)) {
        out.push_back(s);
        out.push_back({s.to, s.from});
    }
    return out;
}

SwapGain Weigh(const BoardModel& b, Swap s) {
    SwapGain refused;
    const int a = s.from, c = s.to;
    const int ta = b.type[a], tc = b.type[c], pa = b.power[a], pc = b.power[c];
    if (ta == M::kNoJewel || tc == M::kNoJewel) return refused;
    // The lines each jewel makes in the other's cell (see LineAt: the board before the swap
    // reads the same); most swaps make none and are refused before the board is copied.
    const Line list1 = LineAt(b, c, ta, a);
    const Line list2 = LineAt(b, a, tc, c);
    if ((ta == M::kStar || tc == M::kStar) && (Combining(pa) || Combining(pc))) return refused;
    const bool pair = pa > 0 && pc > 0 && pa != kTime && pc != kTime;
    if (!(list1.size() > 2 || list2.size() > 2 || ta == M::kMagic || tc == M::kMagic || pair))
        return refused;
    // The board after the swap.
    M m = b;
    std::swap(m.type[a], m.type[c]);
    std::swap(m.power[a], m.power[c]);

    Wave w(m);
    if (!pair) {
        if (list1.size() > 2) {
            w.Remove(list1, c);
        } else if (ta == M::kMagic) {
            w.Remove(a);
            w.RemoveColour(tc);
            w.Remove(c);
        }
        if (list2.size() > 2) {
            w.Remove(list2, a);
        } else if (tc == M::kMagic) {
            w.Remove(c);
            w.RemoveColour(ta);
            w.Remove(a);
        }
    } else {
        // The pair table; positions are those after the swap (j1 the dragged jewel, now at c).
        const int bomb = pa == kBoom ? c : a;
        const int x1 = c % M::W, y1 = c / M::W;
        if (pa == kBoom && pc == kBoom) {
            w.Remove(c);
            w.Remove(a);
        } else if (Lightning(pa) && Lightning(pc)) {
            m.power[a] = m.power[c] = 0;
            w.Column(x1, c);
            w.Row(y1, c);
            w.Remove(c);
            w.Remove(a);
        } else if ((pa == kBoom && Lightning(pc)) || (Lightning(pa) && pc == kBoom)) {
            const int bx = bomb % M::W, by = bomb / M::W;
            for (int d = -1; d <= 1; ++d) {
                if (M::Inside(bx + d, by)) m.power[M::Index(bx + d, by)] = 0;
                if (M::Inside(bx, by + d)) m.power[M::Index(bx, by + d)] = 0;
            }
            for (int d = -1; d <= 1; ++d) {
                if (by + d >= 0 && by + d < M::H) w.Row(by + d, -1);
                if (bx + d >= 0 && bx + d < M::W) w.Column(bx + d, -1);
            }
        } else if (pa == kMagicPower && pc == kMagicPower) {
            for (int i = 0; i < M::N; ++i)
                if (m.cell[i] && i != M::Index(3, 4)) w.Sweep(i);
        } else {
            // A magic jewel with a bomb or a lightning: that colour turns into the special and
            // goes off.
            const int other = pa == kMagicPower ? c : a;
            const int colour = m.type[other];
            const bool bombs = m.power[other] == kBoom;
            for (int i = 0; i < M::N; ++i)
                if (m.type[i] == colour) {
                    m.power[i] = bombs ? kBoom : (i % 2 ? kRow : kColumn);
                    w.Remove(i);
                }
        }
    }
    w.Fire();
    return w.Result(b, b.Star());
}

}  // namespace velmora::sim
