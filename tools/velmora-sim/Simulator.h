#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "velmora-sim/BoardText.h"
#include "velmora-sim/SimScript.h"

namespace velmora {
class FakeAdNetwork;
class FakeVideoNetwork;
}  // namespace velmora

namespace velmora::sim {

class ReplayRecorder;

// Exit statuses of velmora-sim.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // a command could not be carried out, or an expect failed
inline constexpr int kExitBadScript = 2;  // unknown command, malformed line, bad command line

// The real game headless: the engine reset, one seeded random source, an in-memory settings
// store, the services' fakes, every scene registered, frames of 1/60 s. Touches go through
// the same input queue the window feeds. The engine is one per process, so only one
// Simulator may live at a time.
class Simulator {
  public:
    explicit Simulator(std::ostream& out, std::uint64_t seed = 1);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Runs the commands in order and stops at the first that fails. Returns kExitOk, or
    // kExitFailed with Error() naming the line.
    int Run(const SimScript& script);
    // One command; false (and Error() set) when it could not be carried out.
    bool Execute(const SimCommand& c);
    const std::string& Error() const { return error_; }

    // --- the commands, for the bot and the tests ---------------------------------------
    void Seed(std::uint64_t seed);
    // Loads the play scene for the level and runs until the level start has opened the
    // board (at most 3 s). Pending map codes replace the level's map first.
    void StartArcade(int level);
    void StartClassic(int level);
    void SetMapCodes(const std::vector<int>& codes);  // 63 codes in file order
    bool Layout(const BoardLayout& board);            // false without a play scene
    void Frames(int n);
    void Wait(double seconds);
    // Until no jewel moves, no refill, removal or move check is pending and no sequence of
    // the board runs; at most 30 s. True when the board settled.
    bool Settle(double limit = 30.0);
    void Drag(int x1, int y1, int x2, int y2);
    void Tap(int x, int y);
    void Back();
    bool Press(const std::string& name);  // false when no such button is shown
    void SetVideo(SimCommand::Video v);

    // --- reading the game -----------------------------------------------------------------
    BoardLayout Board() const;
    std::array<int, 63> Cells() const;
    std::string BoardText() const;
    std::string CellsText() const;
    std::string StateJson() const;
    std::string TakeLog();  // the log lines since the last call, one per line

    // The board is quiet: what Settle() waits for.
    static bool BoardQuiet();
    // Whether the named button is shown and takes presses now.
    static bool ButtonShown(const std::string& name);

    std::int64_t FrameCount() const { return frames_; }
    double GameSeconds() const { return double(frames_) / 60.0; }

    // Records every command from now on (nullptr: stop); not owned.
    void SetRecorder(ReplayRecorder* r) { recorder_ = r; }
    // Ends a recording with the state reached now.
    void FinishRecording();

  private:
    void Step(int frames = 1);
    // Tells the recorder, if any, that a command of kind `op` ran from frame `begin` to now.
    void Recorded(SimCommand::Op op, std::int64_t begin,
                  const std::function<void(SimCommand&)>& fill);
    void StartLevel(int mode, int level);
    void ArmVideo();
    bool Fail(const SimCommand& c, std::string message);
    bool Expect(const SimCommand& c);

    std::ostream& out_;
    std::int64_t frames_ = 0;
    size_t logRead_ = 0;
    std::vector<int> pendingCodes_;
    SimCommand::Video video_ = SimCommand::Video::None;
    FakeAdNetwork* ads_ = nullptr;
    FakeVideoNetwork* videoNet_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    std::string error_;
};

}  // namespace velmora::sim
