/*
 * Turns script text into a list of commands, and a command back into script text that the parser
 * reads again. The text is first cut into numbered lines without comments; a parser then walks
 * them with a single cursor, which commands followed by a board or cell rows move on past those
 * rows. The first mistake ends the parse with its line number and a message, and no commands are
 * returned. Limits, button names and map codes are checked here, before anything runs.
 */
#include "velmora-sim/SimScript.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace velmora::sim {

namespace {

using Op = SimCommand::Op;

// Limits that keep a script from asking for the impossible: a typo of a few extra digits
// should be an error, not a run that never ends.
constexpr int kMaxArcadeLevel = 500;
constexpr int kMaxClassicLevel = 1000;
// The limits must fit an int, because checked counts and levels are narrowed to one.
constexpr long long kMaxFrames = 100'000'000;  // about 19 days of game time
constexpr double kMaxWait = 1'000'000;

// `text` is a view into the script, so the script text must outlive the line.
struct Line {
    int number = 0;
    std::string_view text;  // without the comment and the line end
};

// Blank and comment-only lines keep their entries, so numbers match the file, counting from 1. A
// newline at the very end adds no further line.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        ++number;
        pos = end + 1;
        // The cut is made at the first '#' wherever it stands, even inside the JSON of an `expect
        // state` line.
        if (size_t hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back({number, l});
    }
    return lines;
}

// The whole word must be a number: "12x" stops at the x and fails, and so does a lone "+". The
// type of `out` sets the range, so a value too large for it fails too, and an unsigned type takes
// no minus sign.
template <class T>
bool ParseInteger(std::string_view word, T& out) {
    if (word.empty()) return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

// Plain decimals only: in "1e3" reading stops at the e, so the word is refused. Words such as
// "inf" and "nan" are valid to from_chars, which is why the result must also be finite.
bool ParseSeconds(std::string_view word, double& out) {
    if (word.empty()) return false;
    auto [ptr, ec] =
        std::from_chars(word.data(), word.data() + word.size(), out, std::chars_format::fixed);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

std::string Quote(std::string_view w) {
    return "'" + std::string(w) + "'";
}

// The methods that check input return false after storing a message through Error(), and callers
// pass that false straight up to Run(), which then gives up.
class Parser {
  public:
    explicit Parser(std::string_view text) : lines_(SplitLines(text)) {}

    SimParseResult Run() {
        SimScript script;
        while (next_ < lines_.size()) {
            // The cursor moves on before the command is parsed: Rows() then starts at the line
            // below, and `expect state` finds its own line at next_ - 1.
            const Line& l = lines_[next_++];
            auto words = SplitWords(l.text);
            if (words.empty()) continue;
            SimCommand c;
            c.line = l.number;
            if (!Command(words, c)) return Fail();
            script.commands.push_back(std::move(c));
        }
        SimParseResult r;
        r.script = std::move(script);
        return r;
    }

  private:
    // Only the error is handed back; commands parsed before the mistake are dropped with the
    // script.
    SimParseResult Fail() {
        SimParseResult r;
        r.error = error_;
        return r;
    }
    // Returns false so that a check can record its message and fail in one statement.
    bool Error(int line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }
    // `n` counts the command word too: `drag 1 2 1 3` has 5 words.
    bool Arity(const std::vector<std::string_view>& w, size_t n, const SimCommand& c,
               const char* usage) {
        if (w.size() == n) return true;
        return Error(c.line, std::string("expected '") + usage + "'");
    }
    // Reads into a long long so that 5000000000 is reported as out of range rather than cut down
    // to an int. Both bounds are allowed values.
    bool Int(std::string_view word, long long lo, long long hi, const SimCommand& c,
             const char* what, long long& out) {
        if (!ParseInteger(word, out))
            return Error(c.line, std::string(what) + " must be a whole number, not " + Quote(word));
        if (out < lo || out > hi)
            return Error(c.line, std::string(what) + " must be " + std::to_string(lo) + " to " +
                                     std::to_string(hi) + ", not " + std::string(word));
        return true;
    }

    bool Command(const std::vector<std::string_view>& w, SimCommand& c) {
        const std::string_view cmd = w[0];
        long long v = 0;
        if (cmd == "seed") {
            c.op = Op::Seed;
            if (!Arity(w, 2, c, "seed N")) return false;
            // Int() is not used here, because the upper half of the seed's range does not fit its
            // long long.
            if (!ParseInteger(w[1], c.seed))
                return Error(
                    c.line, "the seed must be a whole number from 0 to 2^64-1, not " + Quote(w[1]));
            return true;
        }
        if (cmd == "arcade" || cmd == "classic") {
            const bool arcade = cmd == "arcade";
            c.op = arcade ? Op::Arcade : Op::Classic;
            if (!Arity(w, 2, c, arcade ? "arcade N" : "classic N")) return false;
            if (!Int(w[1], 1, arcade ? kMaxArcadeLevel : kMaxClassicLevel, c, "the level", v))
                return false;
            c.number = int(v);
            return true;
        }
        if (cmd == "mapcodes") return MapCodes(w, c);
        if (cmd == "board") {
            c.op = Op::Board;
            if (!Arity(w, 1, c, "board")) return false;
            // The star count needs the finished board, so it runs only once all nine rows have
            // been read without error.
            return Rows(c,
                        [&](int y, std::string_view row, int line) {
                            if (auto bad = ParseBoardRow(row, y, c.board)) return Error(line, *bad);
                            return true;
                        }) &&
                   OneStar(c);
        }
        if (cmd == "frames") {
            c.op = Op::Frames;
            if (!Arity(w, 2, c, "frames N")) return false;
            if (!Int(w[1], 0, kMaxFrames, c, "the frame count", v)) return false;
            c.number = int(v);
            return true;
        }
        if (cmd == "wait") {
            c.op = Op::Wait;
            if (!Arity(w, 2, c, "wait SECONDS")) return false;
            if (!ParseSeconds(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxWait)
                return Error(c.line, "the wait must be 0 to 1000000 seconds, not " + Quote(w[1]));
            return true;
        }
        if (cmd == "settle") {
            c.op = Op::Settle;
            return Arity(w, 1, c, "settle");
        }
        if (cmd == "drag") {
            c.op = Op::Drag;
            if (!Arity(w, 5, c, "drag X1 Y1 X2 Y2")) return false;
            // Leaves x1, y1, x2, y2 in `ints`, the order FormatSimCommand() reads them in. Only
            // the board's bounds are checked here, not whether the two cells are neighbours.
            return Cell(w[1], w[2], c) && Cell(w[3], w[4], c);
        }
        if (cmd == "tap") {
            c.op = Op::Tap;
            if (!Arity(w, 3, c, "tap X Y")) return false;
            return Cell(w[1], w[2], c);
        }
        if (cmd == "back") {
            c.op = Op::Back;
            return Arity(w, 1, c, "back");
        }
        if (cmd == "press") {
            c.op = Op::Press;
            if (!Arity(w, 2, c, "press NAME")) return false;
            for (auto n : PressNames())
                if (n == w[1]) {
                    c.name = std::string(w[1]);
                    return true;
                }
            return Error(c.line, "no button called " + Quote(w[1]) + " (see --help for the names)");
        }
        if (cmd == "video") {
            c.op = Op::Video;
            if (!Arity(w, 2, c, "video watch|skip|none")) return false;
            if (w[1] == "watch")
                c.video = SimCommand::Video::Watch;
            else if (w[1] == "skip")
                c.video = SimCommand::Video::Skip;
            else if (w[1] == "none")
                c.video = SimCommand::Video::None;
            else
                return Error(c.line, "video takes watch, skip or none, not " + Quote(w[1]));
            return true;
        }
        if (cmd == "print") {
            c.op = Op::Print;
            if (!Arity(w, 2, c, "print board|cells|state|log")) return false;
            if (w[1] == "board")
                c.what = SimCommand::What::Board;
            else if (w[1] == "cells")
                c.what = SimCommand::What::Cells;
            else if (w[1] == "state")
                c.what = SimCommand::What::State;
            else if (w[1] == "log")
                c.what = SimCommand::What::Log;
            else
                return Error(c.line, "print takes board, cells, state or log, not " + Quote(w[1]));
            return true;
        }
        if (cmd == "expect") return Expect(w, c);
        return Error(c.line, "unknown command " + Quote(cmd));
    }

    // Appends x then y, and only when both are in range. Columns run from 0 to 6 and rows from 0
    // to 8, with 0 the bottom row.
    bool Cell(std::string_view xs, std::string_view ys, SimCommand& c) {
        long long x = 0, y = 0;
        if (!Int(xs, 0, BoardLayout::kColumns - 1, c, "a column", x)) return false;
        if (!Int(ys, 0, BoardLayout::kRows - 1, c, "a row", y)) return false;
        c.ints.push_back(int(x));
        c.ints.push_back(int(y));
        return true;
    }

    bool MapCodes(const std::vector<std::string_view>& w, SimCommand& c) {
        c.op = Op::MapCodes;
        // Commas are taken as blanks, so a map file's rows can be pasted as they are.
        for (size_t i = 1; i < w.size(); ++i) {
            std::string_view word = w[i];
            size_t pos = 0;
            // In "14,,3" the pieces are "14", an empty one that is skipped, and "3". The last
            // piece sets `pos` to one past the word's length, which ends the loop; after a
            // trailing comma `pos` equals the length and gives one more empty piece.
            while (pos <= word.size()) {
                size_t comma = word.find(',', pos);
                if (comma == std::string_view::npos) comma = word.size();
                std::string_view code = word.substr(pos, comma - pos);
                pos = comma + 1;
                if (code.empty()) continue;
                int value = 0;
                if (!ParseInteger(code, value) || !IsMapCode(value))
                    return Error(c.line, "bad map code " + Quote(code) +
                                             " (codes: 0 1 2 3 4 14 15 24 25 34 35 44 45)");
                c.ints.push_back(value);
            }
        }
        // One code for each of the 7 * 9 cells, all on the command's own line, kept in the order
        // written.
        if (c.ints.size() != 63)
            return Error(c.line, "mapcodes needs 63 codes, found " + std::to_string(c.ints.size()));
        return true;
    }

    bool Expect(const std::vector<std::string_view>& w, SimCommand& c) {
        if (w.size() < 2)
            return Error(c.line, "expected 'expect board', 'expect cells' or 'expect state {...}'");
        if (w[1] == "board") {
            c.op = Op::ExpectBoard;
            if (!Arity(w, 2, c, "expect board")) return false;
            // Unlike `board`, this sets no limit on the number of stars.
            return Rows(c, [&](int y, std::string_view row, int line) {
                if (auto bad = ParseBoardRow(row, y, c.board)) return Error(line, *bad);
                return true;
            });
        }
        if (w[1] == "cells") {
            c.op = Op::ExpectCells;
            if (!Arity(w, 2, c, "expect cells")) return false;
            return Rows(c, [&](int, std::string_view row, int line) {
                auto words = SplitWords(row);
                if (words.size() != size_t(BoardLayout::kColumns))
                    return Error(line, "a row of cells needs 7 codes, found " +
                                           std::to_string(words.size()));
                for (auto word : words) {
                    int code = 0;
                    // Two digits are enough for type * 10 + effect. The check is looser than
                    // IsMapCode(), since these codes are only compared with the board.
                    if (!ParseInteger(word, code) || code < 0 || code > 99)
                        return Error(line, "bad cell code " + Quote(word));
                    // Codes are kept in reading order, top row first: ints[0] is cell (0, 8),
                    // which ReadCellCodes() stores at index 56.
                    c.ints.push_back(code);
                }
                return true;
            });
        }
        if (w[1] == "state") {
            c.op = Op::ExpectState;
            // Taken from the whole line instead of the split words, because the JSON may contain
            // blanks that must be kept.
            const std::string_view& text = lines_[next_ - 1].text;
            // Everything after the word "state" is the JSON object.
            size_t at = text.find("state");
            // 5 is the length of "state". The word before it is "expect", so the first match is
            // the keyword and not something inside the JSON.
            std::string_view json = text.substr(at + 5);
            // The final false turns exceptions off: malformed text comes back as a discarded
            // value, tested next.
            auto parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                return Error(c.line, "expect state needs one JSON object on its line");
            // The parse has just proved that an object is there, so the brace is found; starting
            // at it drops the blanks in front.
            c.name = std::string(json.substr(json.find('{')));
            while (!c.name.empty() && (c.name.back() == ' ' || c.name.back() == '\t'))
                c.name.pop_back();
            // The JSON reader stops at a NUL byte, and a carriage return is white space to
            // it: neither may ride along into the kept text, which a replay writes back and
            // a second reading would then see differently.
            for (char ch : c.name)
                if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t')
                    return Error(c.line, "expect state needs one JSON object on its line");
            return true;
        }
        return Error(c.line, "expect takes board, cells or state, not " + Quote(w[1]));
    }

    // The nine rows that follow a command, top row first.
    template <class F>
    bool Rows(SimCommand& c, F&& row) {
        // `y` goes down only for a row that was accepted, so blank and comment lines between rows
        // do not count. `row` gets y, the text and the line number, and must have set the error
        // when it returns false.
        int y = BoardLayout::kRows - 1;
        while (y >= 0) {
            // The error names the command's line, as there is no row to point to. If the text ends
            // while y is 5, then 8 - 5 = 3 rows were found.
            if (next_ >= lines_.size())
                return Error(c.line, "the script ends before the 9 rows of this board (" +
                                         std::to_string(BoardLayout::kRows - 1 - y) + " found)");
            const Line& l = lines_[next_++];
            if (SplitWords(l.text).empty()) continue;
            if (!row(y, l.text, l.number)) return false;
            --y;
        }
        return true;
    }

    bool OneStar(const SimCommand& c) {
        int stars = 0;
        for (const auto& t : c.board.cells) stars += t.kind == BoardToken::Kind::Star;
        if (stars > 1)
            return Error(c.line, "a board holds at most one star, found " + std::to_string(stars));
        return true;
    }

    std::vector<Line> lines_;
    // Index of the next unread line, shared by Run() and Rows().
    size_t next_ = 0;
    SimParseError error_;
};

}  // namespace

// The parser accepts exactly these names for `press`. The list is built on the first call and
// lives until the program ends, so the reference stays valid.
const std::vector<std::string_view>& PressNames() {
    static const std::vector<std::string_view> names = {
        "pause",   "resume",     "hint",         "restart",   "home",       "next",
        "revive",  "revive_no",  "revive_close", "help_next", "help_close", "hint_yes",
        "hint_no", "hint_close", "hint_ok",      "rate_yes",  "rate_close", "tips_ok",
        "music",   "sound",      "usehint",
    };
    return names;
}

// The message in MapCodes() spells out the same list, so a change here must be made there too.
bool IsMapCode(int code) {
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 14:
        case 15:
        case 24:
        case 25:
        case 34:
        case 35:
        case 44:
        case 45:
            return true;
        default:
            return false;
    }
}

// The lines are views into `text` and are needed only during this call; names and JSON are copied
// into the commands.
SimParseResult ParseSimScript(std::string_view text) {
    return Parser(text).Run();
}

// The text ends with a newline, so results can be joined into a script, as ReplayRecorder does.
// Cell numbers are read with at(), which throws when a hand-built command holds too few of them.
std::string FormatSimCommand(const SimCommand& c) {
    auto cells = [&](size_t from) {
        return std::to_string(c.ints.at(from)) + " " + std::to_string(c.ints.at(from + 1));
    };
    switch (c.op) {
        case Op::Seed:
            return "seed " + std::to_string(c.seed) + "\n";
        case Op::Arcade:
            return "arcade " + std::to_string(c.number) + "\n";
        case Op::Classic:
            return "classic " + std::to_string(c.number) + "\n";
        case Op::MapCodes: {
            std::string s = "mapcodes";
            for (int v : c.ints) s += " " + std::to_string(v);
            return s + "\n";
        }
        case Op::Board:
            return "board\n" + FormatBoard(c.board);
        case Op::Frames:
            return "frames " + std::to_string(c.number) + "\n";
        // With no precision given, to_chars writes the shortest decimal that reads back as the
        // same double, so 0.1 becomes "0.1". The fixed form avoids an exponent, which
        // ParseSeconds() would refuse.
        case Op::Wait: {
            char buf[64];
            auto [ptr, ec] =
                std::to_chars(buf, buf + sizeof buf, c.seconds, std::chars_format::fixed);
            (void)ec;
            return "wait " + std::string(buf, ptr) + "\n";
        }
        case Op::Settle:
            return "settle\n";
        case Op::Drag:
            return "drag " + cells(0) + " " + cells(2) + "\n";
        case Op::Tap:
            return "tap " + cells(0) + "\n";
        case Op::Back:
            return "back\n";
        case Op::Press:
            return "press " + c.name + "\n";
        case Op::Video:
            return std::string("video ") +
                   (c.video == SimCommand::Video::Watch  ? "watch"
                    : c.video == SimCommand::Video::Skip ? "skip"
                                                         : "none") +
                   "\n";
        case Op::Print: {
            // Indexed by the enum's value, so the words must stay in the order of What.
            const char* w[] = {"board", "cells", "state", "log"};
            return std::string("print ") + w[int(c.what)] + "\n";
        }
        case Op::ExpectBoard:
            return "expect board\n" + FormatBoard(c.board);
        case Op::ExpectCells: {
            std::string s = "expect cells\n";
            // Here `r` counts from the top, the order the parser stored, so nothing is reversed as
            // it is in FormatCellCodes().
            for (int r = 0; r < BoardLayout::kRows; ++r) {
                for (int x = 0; x < BoardLayout::kColumns; ++x)
                    s += (x ? " " : "") +
                         std::to_string(c.ints.at(size_t(r * BoardLayout::kColumns + x)));
                s += "\n";
            }
            return s;
        }
        // For this command `name` holds the JSON text, not a button name.
        case Op::ExpectState:
            return "expect state " + c.name + "\n";
    }
    return "\n";
}

}  // namespace velmora::sim
