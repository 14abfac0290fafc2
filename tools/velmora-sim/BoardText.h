#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sim {

// One jewel of a board written as text. Tokens:
//   .         no jewel
//   0 ... 6   a plain jewel of that colour, optionally followed by
//             h (row lightning), v (column lightning), b (bomb) or t (time jewel)
//   M         the magic jewel
//   S         the collectible star
struct BoardToken {
    enum class Kind { Empty, Jewel, Magic, Star };
    Kind kind = Kind::Empty;
    int colour = 0;  // Jewel only: 0-6
    int power =
        0;  // Jewel only: 0 plain, else the game's Power value (1 bomb, 2 row, 3 column, 4 time)

    friend bool operator==(const BoardToken&, const BoardToken&) = default;
};

// The game's seven columns by nine rows, indexed (x, y) with y = 0 the bottom row.
struct BoardLayout {
    static constexpr int kColumns = 7;
    static constexpr int kRows = 9;
    std::array<BoardToken, kColumns * kRows> cells{};

    BoardToken& at(int x, int y) { return cells[size_t(y * kColumns + x)]; }
    const BoardToken& at(int x, int y) const { return cells[size_t(y * kColumns + x)]; }
    friend bool operator==(const BoardLayout&, const BoardLayout&) = default;
};

// Reads one token; nullopt when it is not one of the forms above.
std::optional<BoardToken> ParseBoardToken(std::string_view text);
std::string FormatBoardToken(const BoardToken& t);

// Reads one row of seven tokens separated by blanks into row `y` of `board`. On failure
// returns a message saying what is wrong and leaves the row partly written.
std::optional<std::string> ParseBoardRow(std::string_view line, int y, BoardLayout& board);

// Nine lines, top row (y = 8) first, seven tokens each separated by one blank, each line
// ending with a newline.
std::string FormatBoard(const BoardLayout& board);

// The whole nine-line text (blank lines are skipped); nullopt and a message in `error` when
// it is malformed.
std::optional<BoardLayout> ParseBoard(std::string_view text, std::string* error = nullptr);

// Splits on blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);

}  // namespace velmora::sim
