#pragma once
#include <cstdio>
#include <string>

namespace velmora::sdl {

// A record of how long each of the window's frames took, for measuring scene changes and
// other long frames from outside the game (bench/window-measure.sh reads it). One line a
// frame: when the frame began and how long its work took (input, the engine's frame,
// drawing and presenting; not the wait for the next frame), in milliseconds since the
// record was opened, whether it was presented, and the scene it ran in. Each line is
// written out at once, so a game that is killed leaves every frame it finished.
class FrameTimes {
  public:
    FrameTimes() = default;
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // Starts a new record at `path` (replacing what was there); false when it cannot be
    // written. Times are counted from `start` (seconds, on the caller's clock).
    bool Open(const std::string& path, double start);
    bool IsOpen() const { return file_ != nullptr; }
    void Note(double begin, double end, bool presented, const std::string& scene);

  private:
    std::FILE* file_ = nullptr;
    double start_ = 0;
};

}  // namespace velmora::sdl
