#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "velmora-sim/SimScript.h"

namespace velmora::sim {

// Writes a play session as a script that replays it: the seed the session started from,
// then every command that changed the game (level starts, boards, touches, button presses,
// video outcomes, reseeds), each preceded by `frames N` for the frames that passed since the
// command before. Time that passed by `wait` or `settle` becomes frames, so the replay does
// not depend on how the original chose to let time pass. Finish() adds `expect` lines for the
// final board, cells and state, so the replay checks itself.
//
// The recorder counts frames from the start of the session; whoever drives the game tells it
// the frame number at which each command began and ended.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(std::uint64_t startSeed, std::string title = "");

    // `command` ran from frame `begin` to frame `end` (frames counted from the session start).
    void Record(const SimCommand& command, std::int64_t begin, std::int64_t end);
    // Ends the recording at frame `now` with the final state the replay must reach.
    void Finish(std::int64_t now, const BoardLayout& board, const std::string& cellRows,
                const std::string& stateJson);

    const std::string& Text() const { return text_; }
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

  private:
    void Gap(std::int64_t frame);
    std::string text_;
    std::int64_t last_ = 0;  // the frame the last recorded command ended at
    bool finished_ = false;
};

}  // namespace velmora::sim
