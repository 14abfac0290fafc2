#pragma once
#include <string_view>

namespace velmora::audio {

// The sound bank names the two players ask for, in the order of their clip lists.
inline constexpr std::string_view kMusic[3] = {"music_home", "music_map", "music_play"};
inline constexpr std::string_view kEffects[11] = {
    "click", "jewel_crash", "lock_crash", "ice_crash", "win",       "lose",
    "star_in", "fire",      "gun",        "boom",      "cell_throw"};
// Combo praise, weakest first; the list ends at the first name the bank does not hold.
inline constexpr std::string_view kGratzPrefix = "gratz_";
inline constexpr int kMaxGratz = 8;

}  // namespace velmora::audio
