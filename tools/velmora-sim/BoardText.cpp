/*
 * Converts boards between a small text form and BoardLayout, in both directions. Parsing cuts text
 * into lines, lines into words and words into tokens; formatting goes the other way with the same
 * symbols, so the two switches over the power letters must be kept in step. The top row comes
 * first in the text, while row indices count up from the bottom. Bad text is reported through
 * return values and messages, and nothing is remembered between calls.
 */
#include "velmora-sim/BoardText.h"

#include "board/BoardRules.h"

namespace velmora::sim {

namespace {
// The game's Power values, from the engine-free rules header: the parser is also built into
// tools that never load a scene.
constexpr int kBoom = Power::BOOM, kRow = Power::ROW_LIGHTING, kColumn = Power::COLLUMN_LIGHTING,
              kTime = Power::TIME;
}  // namespace

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // After trailing blanks i and j both stand at the end, so no empty word is added.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::optional<BoardToken> ParseBoardToken(std::string_view t) {
    BoardToken tok;
    if (t == ".") return tok;
    if (t == "M") {
        tok.kind = BoardToken::Kind::Magic;
        return tok;
    }
    if (t == "S") {
        tok.kind = BoardToken::Kind::Star;
        return tok;
    }
    // The empty test comes first because t[0] may not be read from an empty view. Colours end at
    // 6, so "7" fails, and "Mh" fails too, since only jewels take a power letter.
    if (t.empty() || t.size() > 2 || t[0] < '0' || t[0] > '6') return std::nullopt;
    tok.kind = BoardToken::Kind::Jewel;
    tok.colour = t[0] - '0';
    // "3h" arrives here with colour '3' - '0' = 3 and leaves with the row power; a lone "3" stays
    // as it is.
    if (t.size() == 2) {
        switch (t[1]) {
            case 'h':
                tok.power = kRow;
                break;
            case 'v':
                tok.power = kColumn;
                break;
            case 'b':
                tok.power = kBoom;
                break;
            case 't':
                tok.power = kTime;
                break;
            default:
                return std::nullopt;
        }
    }
    return tok;
}

std::string FormatBoardToken(const BoardToken& t) {
    switch (t.kind) {
        case BoardToken::Kind::Empty:
            return ".";
        case BoardToken::Kind::Magic:
            return "M";
        case BoardToken::Kind::Star:
            return "S";
        case BoardToken::Kind::Jewel:
            break;
    }
    // One digit is enough because parsed colours are 0 to 6. A power that has no letter below is
    // dropped, and the jewel is written as a plain one.
    std::string s(1, char('0' + t.colour));
    switch (t.power) {
        case kRow:
            s += 'h';
            break;
        case kColumn:
            s += 'v';
            break;
        case kBoom:
            s += 'b';
            break;
        case kTime:
            s += 't';
            break;
        default:
            break;
    }
    return s;
}

// An empty optional means success and a string is the complaint. Tokens are stored as they are
// read, so a bad fourth token leaves the first three cells of the row already changed.
std::optional<std::string> ParseBoardRow(std::string_view line, int y, BoardLayout& board) {
    const auto words = SplitWords(line);
    if (words.size() != size_t(BoardLayout::kColumns))
        return "a board row needs 7 tokens, found " + std::to_string(words.size());
    for (int x = 0; x < BoardLayout::kColumns; ++x) {
        auto tok = ParseBoardToken(words[size_t(x)]);
        if (!tok) return "bad board token '" + std::string(words[size_t(x)]) + "'";
        board.at(x, y) = *tok;
    }
    return std::nullopt;
}

std::string FormatBoard(const BoardLayout& board) {
    std::string s;
    for (int y = BoardLayout::kRows - 1; y >= 0; --y) {
        for (int x = 0; x < BoardLayout::kColumns; ++x) {
            if (x) s += ' ';
            s += FormatBoardToken(board.at(x, y));
        }
        s += '\n';
    }
    return s;
}

std::optional<BoardLayout> ParseBoard(std::string_view text, std::string* error) {
    BoardLayout board;
    int row = 0;
    size_t pos = 0;
    // Running up to pos == size is fine, as substr allows it; text that ends in a newline just
    // yields one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // SplitWords does not split at a carriage return, so it would stick to the last token and
        // make it invalid.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (SplitWords(line).empty()) continue;
        // Checked after blank lines are skipped, so they may trail the board, and before the row
        // is parsed, since a tenth row would get y = -1.
        if (row == BoardLayout::kRows) {
            if (error) *error = "a board has 9 rows";
            return std::nullopt;
        }
        // The third non-blank line has row = 2, is stored at y = 9 - 1 - 2 = 6 and is named "row
        // 3" in the message.
        if (auto bad = ParseBoardRow(line, BoardLayout::kRows - 1 - row, board)) {
            if (error) *error = "row " + std::to_string(row + 1) + ": " + *bad;
            return std::nullopt;
        }
        ++row;
    }
    if (row != BoardLayout::kRows) {
        if (error) *error = "a board has 9 rows, found " + std::to_string(row);
        return std::nullopt;
    }
    return board;
}

}  // namespace velmora::sim
