/*
 * Writes a board's cell codes out as text.
 */
#include "Board.h"

namespace levelgen {

std::string FormatBoard(const Board& board) {
    std::string text;
    // Row 0 is the bottom, so y counts down.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x > 0) text += ',';
            text += std::to_string(board.At(x, y));
        }
        text += '\n';
    }
    return text;
}

}  // namespace levelgen
