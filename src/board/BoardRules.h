#pragma once

// The board's rules that need no engine: its size, the jewels' kinds and powers, the cell
// covers and what a map file's cell code means. The game, the simulator's bot
// (tools/velmora-sim) and the level generator (tools/levelgen) all read them from here, so a
// rule changed in one place changes in all three. Nothing here may include the engine.
namespace velmora {

// The board is 7 columns by 9 rows; x counts from the left, y from the bottom.
struct BoardSize {
    static constexpr int W = 7;
    static constexpr int H = 9;
};

// What a special jewel does when it is removed.
struct Power {
    static constexpr int BOOM = 1;
    static constexpr int ROW_LIGHTING = 2;
    static constexpr int COLLUMN_LIGHTING = 3;
    static constexpr int TIME = 4;
    static constexpr int MAGIC = 8;
};

// Jewel types with a meaning of their own.
struct JewelKinds {
    static constexpr int MAGIC = 8;
    static constexpr int STAR = 99;
};

// Cell effects the board knows how to draw and break.
struct CellEffects {
    static constexpr int LOCK = 4;
    static constexpr int ICE = 5;
};

constexpr bool IsLightning(int power) {
    return power == Power::ROW_LIGHTING || power == Power::COLLUMN_LIGHTING;
}

// The powers that act together when two specials are swapped (the clock does not).
constexpr bool IsCombining(int power) {
    return power == Power::BOOM || IsLightning(power) || power == Power::MAGIC;
}

// A map file's cell code: below 11 the cell type itself (0 hole, 1 plain, 2-4 a mission
// cell with 1-3 layers); two digits carry the type in the tens and the cover (4 lock, 5 ice)
// in the units.
struct CellCode {
    int type = 0;    // 0 hole, 1 plain, 2-4 mission layers + 1
    int effect = 0;  // 0 none, CellEffects::LOCK or ::ICE
};

constexpr CellCode DecodeCell(int code) {
    if (code < 11) return {code % 10, 0};
    return {code / 10, code % 10};
}

}  // namespace velmora
