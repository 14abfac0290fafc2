#pragma once

#include <array>
#include <string>

#include "board/BoardRules.h"

namespace levelgen {

constexpr int kWidth = velmora::BoardSize::W;
constexpr int kHeight = velmora::BoardSize::H;
constexpr int kFields = kWidth * kHeight;

// One level: the 63 cell codes, indexed [x][y] with x 0-6 from the left and y 0-8 from the
// bottom, the way the game's board reads them.
struct Board {
    std::array<std::array<int, kHeight>, kWidth> code{};

    int At(int x, int y) const { return code[x][y]; }
    void Set(int x, int y, int c) { code[x][y] = c; }
    bool Inside(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    bool IsCell(int x, int y) const { return Inside(x, y) && code[x][y] >= 1; }
};

// What a code means on the board. Codes below 11 carry no cover; two-digit codes carry the
// layer count in the tens digit and the cover (4 lock, 5 ice) in the units digit.
struct CellMeaning {
    int type = 0;    // 1 plain, 2-4 a mission cell with 1-3 layers left
    int effect = 0;  // 0 none, 4 lock, 5 ice
};

inline CellMeaning Decode(int code) {
    const velmora::CellCode c = velmora::DecodeCell(code);  // the game's own reading
    return {c.type, c.effect};
}

inline bool IsMission(int code) {
    return code >= 1 && Decode(code).type >= 2;
}
inline bool IsLock(int code) {
    return code >= 1 && Decode(code).effect == velmora::CellEffects::LOCK;
}
inline bool IsIce(int code) {
    return code >= 1 && Decode(code).effect == velmora::CellEffects::ICE;
}

// The only codes our level files use: holes, plain cells, the three layer depths, and the
// lock or ice covers on plain and mission cells.
inline bool IsAllowedCode(int code) {
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 14:
        case 15:
        case 24:
        case 25:
        case 34:
        case 35:
        case 44:
        case 45:
            return true;
        default:
            return false;
    }
}

inline int WithEffect(int type, int effect) {
    return effect == 0 ? type : type * 10 + effect;
}

// Nine lines of seven comma-separated codes, top row first, LF line ends.
std::string FormatBoard(const Board& board);

}  // namespace levelgen
