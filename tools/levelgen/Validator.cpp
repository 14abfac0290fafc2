/*
 * Decides whether a map text is well formed and whether its board obeys the rules of play.
 * ParseMapText turns the exact file form into a Board or stops at the first fault, and
 * CheckBoardRules then collects every broken rule as a line of text. ValidateMapDirectory does
 * both for each level file and the classic board, putting the file name before each message. An
 * empty list means that nothing was found wrong.
 */
#include "Validator.h"

#include <fstream>
#include <sstream>

#include "Curve.h"

namespace levelgen {
namespace {

// The smallest count that passes: 34 cells are reported, 35 are not.
constexpr int kMinCells = 35;

// Board coordinates as messages show them, with y counted upwards from the bottom row.
std::string At(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int CountCells(const Board& b) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) n += b.IsCell(x, y) ? 1 : 0;
    return n;
}

// Jewels only reach each other across shared sides, so a board in two pieces would be two
// games on one screen.
bool IsConnected(const Board& b) {
    // Flood fill from the first cell found: the board is connected when the fill reaches as many
    // cells as CountCells finds. A board without cells passes, as 0 equals 0.
    bool seen[kWidth][kHeight] = {};
    std::vector<std::pair<int, int>> stack;
    for (int x = 0; x < kWidth && stack.empty(); ++x)
        for (int y = 0; y < kHeight && stack.empty(); ++y)
            if (b.IsCell(x, y)) {
                stack.emplace_back(x, y);
                seen[x][y] = true;
            }
    int reached = 0;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            // IsCell has to come first, since it is what keeps neighbours beyond the edge from
            // indexing seen.
            if (b.IsCell(nx, ny) && !seen[nx][ny]) {
                // Marked when pushed, not when popped; otherwise a cell with two visited
                // neighbours could be stacked and counted twice.
                seen[nx][ny] = true;
                stack.emplace_back(nx, ny);
            }
        }
    }
    return reached == CountCells(b);
}

// Line scans stop at holes, so a cell that is not on three cells in a row or a column can
// never be part of a line and its layers could only be peeled by chance blasts.
int RunThrough(const Board& b, int x, int y, int dx, int dy) {
    // Counts the cell itself, then walks both ways until IsCell fails. For a row starting 1,1,0
    // the second cell gives 1 + 0 + 1 = 2, which is too short.
    int n = 1;
    for (int k = 1; b.IsCell(x + k * dx, y + k * dy); ++k) ++n;
    for (int k = 1; b.IsCell(x - k * dx, y - k * dy); ++k) ++n;
    return n;
}

void CheckCells(const Board& b, std::vector<std::string>& out) {
    // Goes from the top row down, the order of the lines in the file, so the first message belongs
    // to the earliest bad field.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const int c = b.At(x, y);
            if (!IsAllowedCode(c)) {
                out.push_back("code " + std::to_string(c) + " at " + At(x, y) +
                              " is not one we use");
            } else if (c >= 1 && RunThrough(b, x, y, 1, 0) < 3 && RunThrough(b, x, y, 0, 1) < 3) {
                out.push_back("cell " + At(x, y) + " is on no run of three cells");
            }
        }
    }
}

// No jewel is created below the topmost lock of a column, at the start or on a refill,
// so any cell below a lock would stand empty until the lock breaks.
void CheckLocks(const Board& b, std::vector<std::string>& out) {
    for (int x = 0; x < kWidth; ++x) {
        // Stays -1 in a column without locks, and the search below it then does not run at all.
        int topLock = -1;
        for (int y = 0; y < kHeight; ++y)
            if (IsLock(b.At(x, y))) topLock = y;
        for (int y = 0; y < topLock; ++y) {
            if (b.IsCell(x, y)) {
                out.push_back("cell " + At(x, y) + " lies below the lock at " + At(x, topLock));
                // One message per column is enough. A second lock further down is a cell too, so
                // in effect a lock may only be the lowest cell of its column, though holes may lie
                // beneath it.
                break;
            }
        }
    }
    // A lock breaks when a jewel beside it is removed; locked jewels never match, so a lock
    // surrounded by locks could only be freed by a lucky blast.
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            if (!IsLock(b.At(x, y))) continue;
            // Ice counts as an unlocked neighbour here; only holes, the board's edge and other
            // locks do not help.
            bool free = false;
            for (auto [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                free = free || (b.IsCell(x + dx, y + dy) && !IsLock(b.At(x + dx, y + dy)));
            if (!free) out.push_back("lock at " + At(x, y) + " has no unlocked neighbour");
        }
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF from being turned into LF on Windows, so the parser sees the real
    // bytes. An empty file gives an empty text, which the parser refuses, not nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Accepts one spelling per board: no spaces, signs, leading zeros or extra line ends. Whether a
// code is allowed is left to CheckCells, so 12 parses and is reported later.
std::optional<Board> ParseMapText(std::string_view text, std::string& error) {
    Board board;
    size_t pos = 0;
    for (int line = 0; line < kHeight; ++line) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
            const size_t len = pos - start;
            // Also protects the std::stoi below, which gets one or two digits and so can neither
            // fail nor overflow.
            if (len == 0 || len > 2 || (len == 2 && text[start] == '0')) {
                error = "line " + std::to_string(line + 1) + " field " + std::to_string(x + 1) +
                        " is not a plain code";
                return std::nullopt;
            }
            board.Set(x, kHeight - 1 - line, std::stoi(std::string(text.substr(start, len))));
            const char want = x + 1 < kWidth ? ',' : '\n';
            if (pos >= text.size() || text[pos] != want) {
                error = "line " + std::to_string(line + 1) + " field " + std::to_string(x + 1) +
                        (want == ',' ? " is not followed by a comma" : " is not followed by LF");
                return std::nullopt;
            }
            ++pos;
        }
    }
    if (pos != text.size()) {
        error = "text after the ninth line";
        return std::nullopt;
    }
    return board;
}

// Counts overlapping runs, each once from its left or lower end. A row of seven free cells holds
// 5, and a full plain board 9 * 5 + 7 * 7 = 94.
int FreeRuns(const Board& b) {
    auto free = [&b](int x, int y) {
        return b.IsCell(x, y) && !IsIce(b.At(x, y)) && !IsLock(b.At(x, y));
    };
    int runs = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) {
            runs += free(x, y) && free(x + 1, y) && free(x + 2, y) ? 1 : 0;
            runs += free(x, y) && free(x, y + 1) && free(x, y + 2) ? 1 : 0;
        }
    return runs;
}

// Later checks still run after a failure, so one call reports all problems. The order matters to
// the self-test, which looks at the first message only.
std::vector<std::string> CheckBoardRules(const Board& b, BoardKind kind) {
    std::vector<std::string> out;
    CheckCells(b, out);
    const int cells = CountCells(b);
    if (cells < kMinCells) out.push_back("only " + std::to_string(cells) + " cells");
    // The tests for cells > 0 here and at the free runs spare an empty board messages that merely
    // follow from having no cells.
    if (cells > 0 && !IsConnected(b)) out.push_back("cells are not one connected region");
    CheckLocks(b, out);
    if (const int runs = FreeRuns(b); cells > 0 && runs < kMinFreeRuns)
        out.push_back("only " + std::to_string(runs) + " runs of three free cells, fewer than " +
                      std::to_string(kMinFreeRuns));
    int missions = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) missions += IsMission(b.At(x, y)) ? 1 : 0;
    if (kind == BoardKind::kArcade && missions == 0) {
        out.push_back("no mission cell, so the star never comes");
    }
    if (kind == BoardKind::kClassic) {
        int plain = 0;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) plain += b.At(x, y) == 1 ? 1 : 0;
        // Holes, missions, ice and locks all lower the plain count, so this one comparison rules
        // them all out.
        if (plain != kFields) out.push_back("classic board is not 63 plain cells");
    }
    return out;
}

std::vector<std::string> ValidateMapDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    // A file that is missing or does not parse adds one line and ends only its own check; the
    // remaining files are still examined.
    auto checkOne = [&](const std::string& name, BoardKind kind) {
        const auto text = ReadFile(dir / name);
        if (!text) {
            problems.push_back(name + ": missing");
            return;
        }
        std::string error;
        const auto board = ParseMapText(*text, error);
        if (!board) {
            problems.push_back(name + ": " + error);
            return;
        }
        for (const std::string& p : CheckBoardRules(*board, kind))
            problems.push_back(name + ": " + p);
    };
    for (int level = 1; level <= kLevelCount; ++level)
        checkOne(std::to_string(level), BoardKind::kArcade);
    checkOne("classic", BoardKind::kClassic);
    return problems;
}

}  // namespace levelgen
