// The script reader: every command's form, errors that name their line, and the writer that
// recordings use giving back what it was given.
#include <gtest/gtest.h>

#include "support/ParamName.h"
#include "velmora-sim/SimScript.h"

namespace velmora::sim {
namespace {

using Op = SimCommand::Op;

// Even lines use only 0 and 2, odd ones only 3 and 4, so no two touching cells share a colour.
// Each row is 14 characters long, which kTwoStars relies on.
const char* kQuietRows =
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n";

// Each code brings its own leading blank, so the result goes straight after "mapcodes"; the caller
// adds the line end. A full map is 9 x 7 = 63 codes.
std::string Codes(int n, int code = 1) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " " + std::to_string(code);
    return s;
}

TEST(SimScript, ReadsEveryCommandWithItsLine) {
    const std::string text = std::string("# a comment line\n") +
                             "seed 18446744073709551615\n"
                             "arcade 12   # trailing comment\n"
                             "\n"
                             "classic 3\n"
                             "mapcodes" +
                             Codes(62) +
                             " 45\n"
                             "board\n" +
                             kQuietRows +
                             "frames 120\n"
                             "wait 1.25\n"
                             "settle\n"
                             "drag 3 4 4 4\n"
                             "tap 0 8\n"
                             "back\n"
                             "press revive_no\n"
                             "video skip\n"
                             "print cells\n";
    SimParseResult r = ParseSimScript(text);
    ASSERT_TRUE(r.ok()) << r.error->Text();
    const auto& c = r.script->commands;
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].op, Op::Seed);
    // The largest unsigned 64-bit value. Reading it through a signed integer or a double would not
    // keep it; one more is refused in the error table.
    EXPECT_EQ(c[0].seed, 18446744073709551615ull);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].op, Op::Arcade);
    EXPECT_EQ(c[1].number, 12);
    EXPECT_EQ(c[2].op, Op::Classic);
    EXPECT_EQ(c[2].line, 5);
    EXPECT_EQ(c[3].ints.size(), 63u);
    EXPECT_EQ(c[3].ints.back(), 45);
    EXPECT_EQ(c[4].op, Op::Board);
    EXPECT_EQ(c[4].board.at(0, 8).colour, 0);  // the first row is the top row
    // The second line of the board is y = 7, and its second token is the 4.
    EXPECT_EQ(c[4].board.at(1, 7).colour, 4);
    EXPECT_EQ(c[5].op, Op::Frames);
    EXPECT_EQ(c[5].line, 17);  // after the nine rows
    // 1.25 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(c[6].seconds, 1.25);
    EXPECT_EQ(c[8].ints, (std::vector<int>{3, 4, 4, 4}));
    EXPECT_EQ(c[9].ints, (std::vector<int>{0, 8}));
    EXPECT_EQ(c[11].name, "revive_no");
    EXPECT_EQ(c[12].video, SimCommand::Video::Skip);
    EXPECT_EQ(c[13].what, SimCommand::What::Cells);
}

// A script with one fault, the line the error must name and a fragment of its message. It holds
// bare pointers, so texts built at run time need storage that lasts until the tests run.
struct BadLine {
    const char* script;
    int line;
    const char* message;  // a part of the message
};

class SimScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(SimScriptErrors, NameTheLine) {
    SimParseResult r = ParseSimScript(GetParam().script);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->line, GetParam().line);
    EXPECT_NE(r.error->message.find(GetParam().message), std::string::npos) << r.error->message;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test for "line N: ".
    EXPECT_EQ(r.error->Text().rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u);
}

const std::string kBoardThenBadRow = std::string("arcade 1\nboard\n") +
                                     "0 1 2 3 4 5 6\n0 1 2 3 4 5 6\n0 1 2 3 4 5 6\n# comment\n"
                                     "0 1 2 3 4 5 7\n";
// No single row is at fault when the script ends early, so the error names the board command's own
// line.
const std::string kBoardTooShort = "board\n0 1 2 3 4 5 6\n0 1 2 3 4 5 6\n";
// Adding 14 skips the first quiet row, line end included, and the row with two stars takes its
// place. The board still has nine rows, leaving the second star as the only fault.
const std::string kTwoStars = std::string("board\nS S 0 2 0 2 0\n") + (kQuietRows + 14);
// One code short of 63.
const std::string kMapTooFew = "mapcodes" + Codes(62) + "\n";
// The count is right this time, 62 + 1, so it is the value 5 that gets refused.
const std::string kMapBadCode = "seed 1\nmapcodes" + Codes(62) + " 5\n";

INSTANTIATE_TEST_SUITE_P(
    Table, SimScriptErrors,
    testing::Values(
        BadLine{"seed 1\njump 3\n", 2, "unknown command 'jump'"},
        BadLine{"arcade\n", 1, "expected 'arcade N'"}, BadLine{"arcade 0\n", 1, "1 to 500"},
        BadLine{"arcade 501\n", 1, "1 to 500"}, BadLine{"arcade 7x\n", 1, "whole number"},
        BadLine{"classic 1001\n", 1, "1 to 1000"}, BadLine{"seed -1\n", 1, "seed"},
        BadLine{"seed 18446744073709551616\n", 1, "seed"}, BadLine{"frames -2\n", 1, "0 to"},
        BadLine{"frames 1 2\n", 1, "expected 'frames N'"}, BadLine{"wait soon\n", 1, "wait"},
        BadLine{"wait -1\n", 1, "wait"}, BadLine{"wait 1e3\n", 1, "wait"},
        BadLine{"\n\ndrag 3 4 7 4\n", 3, "column"}, BadLine{"drag 3 4 4 9\n", 1, "row"},
        BadLine{"drag 3 4 4\n", 1, "drag X1 Y1 X2 Y2"}, BadLine{"tap 1\n", 1, "tap X Y"},
        BadLine{"back now\n", 1, "expected 'back'"},
        BadLine{"press fly\n", 1, "no button called 'fly'"},
        BadLine{"video maybe\n", 1, "watch, skip or none"},
        BadLine{"print everything\n", 1, "board, cells, state or log"},
        BadLine{"settle 3\n", 1, "expected 'settle'"},
        BadLine{kBoardThenBadRow.c_str(), 7, "bad board token '7'"},
        BadLine{kBoardTooShort.c_str(), 1, "ends before the 9 rows"},
        BadLine{"board\n0 1 2 3 4 5\n", 2, "7 tokens"},
        BadLine{"board\n0 1 2 3 4 5 6x\n", 2, "'6x'"},
        BadLine{kTwoStars.c_str(), 1, "at most one star"},
        BadLine{kMapTooFew.c_str(), 1, "63 codes, found 62"},
        BadLine{kMapBadCode.c_str(), 2, "bad map code '5'"},
        BadLine{"expect state [1,2]\n", 1, "JSON object"},
        BadLine{"expect state {\"Score\": \n", 1, "JSON object"},
        BadLine{"expect nothing\n", 1, "board, cells or state"}),
    // Several cases expect the same words, so the table's row leads the name.
    [](const testing::TestParamInfo<BadLine>& i) {
        return std::to_string(i.index) + "_" + test::ParamName(i.param.message);
    });

TEST(SimScript, EmptyAndCommentOnlyScriptsAreFine) {
    // An empty script is a valid one. The last entry shows that a carriage return before the line
    // end is accepted too.
    for (const char* s : {"", "\n\n", "# only a comment\n   \t\n", "settle\r\nprint board\r\n"}) {
        SimParseResult r = ParseSimScript(s);
        EXPECT_TRUE(r.ok()) << s;
    }
}

TEST(SimScript, MapCodesTakeTheMapFileRows) {
    std::string rows;
    // Commas part the codes within a row and blanks part the rows. Index 4 is therefore the 24 of
    // the first row, and index 62 the closing 0 of the ninth.
    for (int r = 0; r < 9; ++r) rows += (r ? " " : "") + std::string("1,2,3,4,24,35,0");
    SimParseResult r = ParseSimScript("mapcodes " + rows + "\n");
    ASSERT_TRUE(r.ok()) << r.error->Text();
    const auto& codes = r.script->commands[0].ints;
    ASSERT_EQ(codes.size(), 63u);
    EXPECT_EQ(codes[4], 24);
    EXPECT_EQ(codes[62], 0);
}

TEST(SimScript, WrittenCommandsReadBackTheSame) {
    const std::string text = std::string("seed 99\narcade 40\nclassic 2\nmapcodes") +
                             Codes(63, 25) + "\nboard\n" + kQuietRows +
                             "frames 7\nwait 0.5\nsettle\ndrag 1 2 1 3\ntap 6 0\nback\n" +
                             "press help_close\nvideo watch\nprint state\nexpect board\n" +
                             kQuietRows + "expect cells\n" +
                             "10 10 10 10 10 10 10\n10 10 10 10 10 10 10\n10 10 10 10 10 10 10\n"
                             "10 10 10 10 10 10 10\n10 10 10 10 10 10 10\n10 10 10 10 10 10 10\n"
                             "10 10 10 10 10 10 10\n10 10 10 10 10 10 10\n0 0 24 10 10 10 10\n" +
                             "expect state {\"Score\": 120, \"GameState\": 2}\n";
    SimParseResult first = ParseSimScript(text);
    ASSERT_TRUE(first.ok()) << first.error->Text();
    std::string written;
    // The commands are joined with nothing between them, so the writer must end each one with its
    // own line end, including those that span several lines.
    for (const auto& c : first.script->commands) written += FormatSimCommand(c);
    SimParseResult second = ParseSimScript(written);
    ASSERT_TRUE(second.ok()) << second.error->Text() << "\n" << written;
    // The sizes must agree before the loop indexes both lists by the same i.
    ASSERT_EQ(second.script->commands.size(), first.script->commands.size());
    for (size_t i = 0; i < first.script->commands.size(); ++i) {
        // The same fields are compared whatever the command, so a value that turns up in a field
        // the command does not use is caught as well. Line numbers are left out, since the written
        // text may be laid out differently.
        const SimCommand& a = first.script->commands[i];
        const SimCommand& b = second.script->commands[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.seed, b.seed) << i;
        EXPECT_EQ(a.number, b.number) << i;
        EXPECT_EQ(a.seconds, b.seconds) << i;
        EXPECT_EQ(a.ints, b.ints) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.video, b.video) << i;
        EXPECT_EQ(a.what, b.what) << i;
        EXPECT_EQ(a.board, b.board) << i;
    }
}

}  // namespace
}  // namespace velmora::sim
