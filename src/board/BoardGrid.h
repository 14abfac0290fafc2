#pragma once
#include <array>

#include "board/BoardRules.h"

namespace velmora {

// A 7 x 9 array indexed [x, y] (column from the left, row from the bottom), the shape of
// every board grid. A default-constructed entry means "nothing stands here".
template <class T>
class BoardGrid {
  public:
    static constexpr int W = BoardSize::W;
    static constexpr int H = BoardSize::H;

    static constexpr bool Inside(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; }

    T& operator()(int x, int y) { return cells_[x * H + y]; }
    const T& operator()(int x, int y) const { return cells_[x * H + y]; }
    void Clear() { cells_.fill(T{}); }

  private:
    std::array<T, W * H> cells_{};
};

}  // namespace velmora
