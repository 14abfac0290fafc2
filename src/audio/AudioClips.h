#pragma once
#include <string_view>

#include "art/Sounds.h"

namespace velmora::audio {

// The sound bank names the two players ask for, in the order of their clip lists.
inline constexpr const auto& kMusic = art::kMusic;
inline constexpr const auto& kEffects = art::kEffectSounds;
inline constexpr const auto& kGratz = art::kPraiseSounds;  // combo praise, weakest first

}  // namespace velmora::audio
