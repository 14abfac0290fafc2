/*
 * Builds the replay text in memory as the session runs, starting with the header and the seed
 * line. Each command is preceded by the idle frames since the last one; finishing appends the
 * expected end state and closes the text to further additions. Saving writes out whatever has been
 * gathered so far.
 */
#include "velmora-sim/ReplayRecorder.h"

#include <fstream>

namespace velmora::sim {

ReplayRecorder::ReplayRecorder(std::uint64_t startSeed, std::string title) {
    text_ = "# velmora replay";
    if (!title.empty()) text_ += ": " + title;
    text_ += "\n# Replays with: velmora-sim FILE (60 frames per second from a fresh start)\n";
    SimCommand seed;
    seed.op = SimCommand::Op::Seed;
    seed.seed = startSeed;
    text_ += FormatSimCommand(seed);
}

// With the last command ended at frame 120, a call for 150 writes `frames 30`; a call for 120
// writes nothing.
void ReplayRecorder::Gap(std::int64_t frame) {
    if (frame > last_) {
        SimCommand f;
        f.op = SimCommand::Op::Frames;
        f.number = int(frame - last_);
        text_ += FormatSimCommand(f);
    }
}

void ReplayRecorder::Record(const SimCommand& command, std::int64_t begin, std::int64_t end) {
    if (finished_) return;
    Gap(begin);
    text_ += FormatSimCommand(command);
    // Counting from the end leaves out the frames the command itself used, which the replay spends
    // again.
    last_ = end;
}

void ReplayRecorder::Finish(std::int64_t now, const BoardLayout& board, const std::string& cellRows,
                            const std::string& stateJson) {
    if (finished_) return;
    Gap(now);
    last_ = now;
    text_ += "# the state the replay must reach\n";
    SimCommand b;
    b.op = SimCommand::Op::ExpectBoard;
    b.board = board;
    text_ += FormatSimCommand(b);
    text_ += "expect cells\n" + cellRows;
    text_ += "expect state " + stateJson + "\n";
    finished_ = true;
}

bool ReplayRecorder::Save(const std::filesystem::path& path, std::string* error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text_;
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace velmora::sim
