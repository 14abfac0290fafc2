#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Art.h"
#include "art/ArtNames.h"

using namespace velmora;
namespace n = art::names;

namespace {

// Lays the frame pieces out the way the board builder does (a side per open side of a
// cell, outer corners on cells, inner corners around holes), each at the documented
// offset, and records the frame's coverage at 96 pixels per unit.
class FrameLayout {
  public:
    static constexpr int kW = 5, kH = 4;  // a small board
    explicit FrameLayout(std::vector<std::string> rows) : rows_(std::move(rows)) {
        art::PaintAll(bank_);
        alpha_.assign(size_t(Px(kW + 2)) * Px(kH + 2), 0.0f);
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) {
                if (Cell(x, y)) {
                    bool l = !Cell(x - 1, y), r = !Cell(x + 1, y), t = !Cell(x, y + 1),
                         b = !Cell(x, y - 1);
                    if (l) Place(n::kBorder[2], x, y, n::kBorderOffset[2]);
                    if (r) Place(n::kBorder[3], x, y, n::kBorderOffset[3]);
                    if (t) Place(n::kBorder[1], x, y, n::kBorderOffset[1]);
                    if (b) Place(n::kBorder[0], x, y, n::kBorderOffset[0]);
                    if (t && l && !Cell(x - 1, y + 1))
                        Place(n::kCorner[0], x, y, n::kCornerOffset[0]);
                    if (t && r && !Cell(x + 1, y + 1))
                        Place(n::kCorner[1], x, y, n::kCornerOffset[1]);
                    if (b && l && !Cell(x - 1, y - 1))
                        Place(n::kCorner[2], x, y, n::kCornerOffset[2]);
                    if (b && r && !Cell(x + 1, y - 1))
                        Place(n::kCorner[3], x, y, n::kCornerOffset[3]);
                } else {
                    if (Cell(x - 1, y) && Cell(x, y + 1))
                        Place(n::kCorner[4], x - 1, y, n::kCornerOffset[4]);
                    if (Cell(x + 1, y) && Cell(x, y + 1))
                        Place(n::kCorner[5], x, y, n::kCornerOffset[5]);
                    if (Cell(x - 1, y) && Cell(x, y - 1))
                        Place(n::kCorner[6], x - 1, y - 1, n::kCornerOffset[6]);
                    if (Cell(x + 1, y) && Cell(x, y - 1))
                        Place(n::kCorner[7], x, y - 1, n::kCornerOffset[7]);
                }
            }
    }

    bool Cell(int x, int y) const {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
        return rows_[kH - 1 - y][x] == '#';
    }
    // frame coverage at a world point (units, y up, cell (0, 0) centred at 0, 0)
    float At(float wx, float wy) const {
        int px = static_cast<int>((wx + 1.5f) * 96), py = static_cast<int>((kH + 0.5f - wy) * 96);
        return alpha_[size_t(py) * Px(kW + 2) + px];
    }

  private:
    static int Px(int units) { return units * 96; }
    void Place(std::string_view name, int x, int y, n::Offset off) {
        const Picture& p = *bank_.Find(name);
        // the pivot goes on the cell's position plus the offset
        float wx = x + off.x, wy = y + off.y;
        int left = static_cast<int>(std::lround((wx + 1.5f) * 96 - p.pivotX * p.w));
        int top = static_cast<int>(std::lround((kH + 0.5f - wy) * 96 - (1 - p.pivotY) * p.h));
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i) {
                float a = (p.px[size_t(j) * p.w + i] >> 24) / 255.0f;
                float& d = alpha_[size_t(top + j) * Px(kW + 2) + left + i];
                d = std::max(d, a);
            }
    }

    std::vector<std::string> rows_;
    PictureBank bank_;
    std::vector<float> alpha_;
};

}  // namespace

// Every stretch of outline, every outer corner and every inner corner of a board with
// a hole and a notch is covered by the frame just outside the cells, and the frame
// keeps off the middle of the cells.
TEST(BoardFrame, PiecesAtTheirOffsetsCloseTheOutline) {
    FrameLayout f({
        "####.",
        "#.###",
        "#####",
        ".####",
    });
    const float out = (n::kBorderOut * 0.5f) / 96.0f;  // halfway into the frame's band
    int checked = 0;
    for (int x = 0; x < FrameLayout::kW; ++x)
        for (int y = 0; y < FrameLayout::kH; ++y) {
            if (!f.Cell(x, y)) continue;
            EXPECT_EQ(f.At(x, y), 0.0f) << x << "," << y;
            const int dirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : dirs) {
                if (f.Cell(x + d[0], y + d[1])) continue;
                // along the whole open side, just outside it
                for (float s = -0.5f; s <= 0.5f; s += 0.05f) {
                    float px = x + d[0] * (0.5f + out) + (d[0] ? 0 : s);
                    float py = y + d[1] * (0.5f + out) + (d[1] ? 0 : s);
                    EXPECT_GT(f.At(px, py), 0.9f) << "side of " << x << "," << y << " at " << s;
                    ++checked;
                }
            }
            // outer corners: the diagonal point off the corner
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    if (!f.Cell(x + sx, y) && !f.Cell(x, y + sy) && !f.Cell(x + sx, y + sy)) {
                        EXPECT_GT(f.At(x + sx * (0.5f + out * 0.6f), y + sy * (0.5f + out * 0.6f)),
                                  0.9f)
                            << "outer corner of " << x << "," << y;
                        ++checked;
                    }
        }
    // the inner corner in the notch at the top right and around the hole: the point
    // just inside the diagonal cell, where no side piece reaches
    const float in = 1.5f / 96.0f;
    EXPECT_GT(f.At(3 + 0.5f - in, 2 + 0.5f - in), 0.5f);  // the notch at hole (4, 3)
    EXPECT_GT(f.At(1 - 0.5f - in, 2 - 0.5f - in), 0.5f);  // the hole (1, 2), its bottom-left
    EXPECT_GT(checked, 200);
}
