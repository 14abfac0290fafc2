#pragma once

namespace velmora {

// "OPEN_GAME_COUNT": how many program runs reached an end panel. The first end panel of a
// run adds one; later panels of the same run only read it. The end panels send it with
// their progression event.
struct OpenGameCount {
    static constexpr const char* KEY = "OPEN_GAME_COUNT";
    static int Update();
};

}  // namespace velmora
