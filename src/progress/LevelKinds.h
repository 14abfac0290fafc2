#pragma once

// Which arcade levels play differently from their neighbours. The level generator shapes
// them, the balance tool holds them to their own bands and the world map marks the hard
// ones, so all three read this one list.
namespace velmora::level_kinds {

inline constexpr int kLevelCount = 500;

// Every tenth level is a breather: an easy board after the climb of its block.
constexpr bool IsBreather(int level) {
    return level > 0 && level % 10 == 0;
}

// About one level in 25 from level 47 asks for more than its block (levels 47, 72, 97, ...,
// 497). Never a breather, and two of them are always two or more blocks of ten apart.
inline constexpr int kFirstHard = 47;
inline constexpr int kHardEvery = 25;
constexpr bool IsHard(int level) {
    return level >= kFirstHard && level <= kLevelCount && (level - kFirstHard) % kHardEvery == 0;
}

}  // namespace velmora::level_kinds
