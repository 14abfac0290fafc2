#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora-sim/BoardText.h"

namespace velmora::sim {

// One line of a simulator script (or of a recorded replay: the same format).
struct SimCommand {
    enum class Op {
        Seed,         // seed N
        Arcade,       // arcade N
        Classic,      // classic N
        MapCodes,     // mapcodes C1 ... C63
        Board,        // board + nine rows
        Frames,       // frames N
        Wait,         // wait SECONDS
        Settle,       // settle
        Drag,         // drag X1 Y1 X2 Y2
        Tap,          // tap X Y
        Back,         // back
        Press,        // press NAME
        Video,        // video watch|skip|none
        Print,        // print board|cells|state|log
        ExpectBoard,  // expect board + nine rows
        ExpectCells,  // expect cells + nine rows of codes
        ExpectState,  // expect state {json}
    };
    enum class Video { Watch, Skip, None };
    enum class What { Board, Cells, State, Log };

    Op op = Op::Settle;
    int line = 0;               // 1-based line of the command word in the script
    std::uint64_t seed = 0;     // Seed
    int number = 0;             // Arcade, Classic: level; Frames: count
    double seconds = 0;         // Wait
    std::vector<int> ints;      // MapCodes: 63 codes in file order; Drag: x1 y1 x2 y2; Tap: x y;
                                // ExpectCells: 63 cell codes, top row first
    std::string name;           // Press: button name; ExpectState: the JSON text
    Video video = Video::None;  // Video
    What what = What::Board;    // Print
    BoardLayout board;          // Board, ExpectBoard
};

struct SimScript {
    std::vector<SimCommand> commands;
};

struct SimParseError {
    int line = 0;  // 1-based
    std::string message;
    std::string Text() const { return "line " + std::to_string(line) + ": " + message; }
};

// The outcome of reading a script: the commands, or the first error.
struct SimParseResult {
    std::optional<SimScript> script;
    std::optional<SimParseError> error;
    bool ok() const { return script.has_value(); }
};

// Reads a whole script. One command per line; '#' starts a comment that runs to the end of the
// line; blank lines are skipped; words are separated by blanks or tabs. `board`, `expect board`
// and `expect cells` take the next nine lines that are not blank or comments as their rows.
// Never throws; every malformed or unknown line is an error naming its line.
SimParseResult ParseSimScript(std::string_view text);

// The names `press` accepts, in the order the manual lists them.
const std::vector<std::string_view>& PressNames();

// The codes `mapcodes` accepts: the ones the game's map files use.
bool IsMapCode(int code);

// Writes a command back in the script format (one line, or ten for boards), ending in '\n'.
// ParseSimScript(FormatSimCommand(c)) gives `c` back (apart from its line number).
std::string FormatSimCommand(const SimCommand& c);

}  // namespace velmora::sim
