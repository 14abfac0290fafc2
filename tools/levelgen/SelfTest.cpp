/*
 * Runs small hand-written boards through the parser and rule check that map files also pass, and
 * counts the ones that come out differently than expected. RunSelfTest walks two tables: a rule
 * case must parse and then give the expected first problem or none, while a format case must
 * already be refused by the parser. Texts from both tables go through Expand first, which writes
 * out the shorthand rows. Failures go to stderr one by one, and a tally on stdout ends the run.
 */
#include "SelfTest.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Validator.h"

namespace levelgen {
namespace {

// The text starts with the top row, so its last line is y 0. In "cell on no run of three" the
// lonely cell is the second field of the first line, hence (1, 8).
struct Case {
    const char* name;
    const char* text;  // a map file as it would be shipped
    BoardKind kind;
    // Compared with the first problem only, so a case leans on the order in which CheckBoardRules
    // runs its checks.
    const char* expect;  // a part of the first problem reported; empty when the board is sound
};

// Small boards, each broken in exactly one way. "F" stands for a full row of plain cells.
const Case kCases[] = {
    {"sound board", "F\nF\nF\nF\nF\nF\nF\nF\n2,2,2,1,1,1,1\n", BoardKind::kArcade, ""},
    {"no mission cell", "F\nF\nF\nF\nF\nF\nF\nF\nF\n", BoardKind::kArcade, "no mission cell"},
    {"code outside our set", "F\nF\nF\nF\nF\nF\nF\nF\n2,2,2,1,1,1,12\n", BoardKind::kArcade,
     "code 12"},
    {"two regions", "F\nF\nF\nF\n0,0,0,0,0,0,0\nF\nF\nF\n2,1,1,1,1,1,1\n", BoardKind::kArcade,
     "connected"},
    {"too few cells",
     "0,0,0,0,0,0,0\n0,0,0,0,0,0,0\n0,0,0,0,0,0,0\n0,0,0,0,0,0,0\nF\nF\nF\nF\n2,1,1,1,1,1,0\n",
     BoardKind::kArcade, "only 34 cells"},
    {"cell on no run of three", "1,1,0,1,1,1,1\n1,0,1,1,1,1,1\nF\nF\nF\nF\nF\nF\n2,1,1,1,1,1,1\n",
     BoardKind::kArcade, "(1, 8) is on no run of three"},
    {"lock above a cell", "F\nF\nF\nF\nF\nF\nF\n24,1,1,1,1,1,1\nF\n", BoardKind::kArcade,
     "below the lock"},
    {"lock walled in by locks", "F\nF\nF\nF\nF\nF\nF\n1,0,1,1,1,1,1\n14,24,14,1,1,1,1\n",
     BoardKind::kArcade, "(1, 0) has no unlocked neighbour"},
    {"lock on the lowest cell", "F\nF\nF\nF\nF\nF\nF\nF\n24,14,1,1,1,1,1\n", BoardKind::kArcade,
     ""},
    {"lock over a hole", "F\nF\nF\nF\nF\nF\nF\n24,1,1,1,1,1,1\n0,1,1,1,1,1,1\n", BoardKind::kArcade,
     ""},
    {"ice on every other cell",
     "15,1,15,1,15,1,15\n1,15,1,15,1,15,1\n15,1,15,1,15,1,15\n1,15,1,15,1,15,1\n"
     "15,1,15,1,15,1,15\n1,15,1,15,1,15,1\n15,1,15,1,15,1,15\n1,15,1,15,1,15,1\n"
     "25,1,15,1,15,1,15\n",
     BoardKind::kArcade, "runs of three free cells"},
    {"classic with a mission", "F\nF\nF\nF\nF\nF\nF\nF\n2,1,1,1,1,1,1\n", BoardKind::kClassic,
     "classic"},
    {"classic with a hole", "F\nF\nF\nF\nF\nF\nF\nF\n0,1,1,1,1,1,1\n", BoardKind::kClassic,
     "classic"},
};

struct FormatCase {
    const char* name;
    const char* text;
};

// The exact file form: each of these must be refused.
const FormatCase kFormatCases[] = {
    {"CRLF line ends", "F\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\n"},
    {"trailing comma", "F,\nF\nF\nF\nF\nF\nF\nF\nF\n"},
    {"no final LF", "F\nF\nF\nF\nF\nF\nF\nF\nF"},
    {"a space", "F\nF\nF\nF\nF\nF\nF\nF\n1, 1,1,1,1,1,1\n"},
    {"eight lines", "F\nF\nF\nF\nF\nF\nF\nF\n"},
    {"a tenth line", "F\nF\nF\nF\nF\nF\nF\nF\nF\nF\n"},
    {"a sign", "F\nF\nF\nF\nF\nF\nF\nF\n+1,1,1,1,1,1,1\n"},
};

// Replaces each F by seven plain codes and copies every other character as it is, line ends
// included, so a format case can still carry a CR, a stray comma or a missing last LF.
std::string Expand(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == 'F') {
            out += "1,1,1,1,1,1,1";
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

int RunSelfTest() {
    int failures = 0;
    for (const Case& c : kCases) {
        std::string error;
        const auto board = ParseMapText(Expand(c.text), error);
        if (!board) {
            std::fprintf(stderr, "FAIL %s: does not parse: %s\n", c.name, error.c_str());
            ++failures;
            // Without a board there are no rules to run, and skipping ahead keeps this case at one
            // failure.
            continue;
        }
        const auto problems = CheckBoardRules(*board, c.kind);
        const std::string expect = c.expect;
        const bool ok = expect.empty()
                            ? problems.empty()
                            : !problems.empty() && problems[0].find(expect) != std::string::npos;
        if (!ok) {
            std::fprintf(stderr, "FAIL %s: expected %s, got %s\n", c.name,
                         expect.empty() ? "no problem" : expect.c_str(),
                         problems.empty() ? "no problem" : problems[0].c_str());
            ++failures;
        }
    }
    for (const FormatCase& c : kFormatCases) {
        std::string error;
        // Any refusal passes here: the error text is not compared.
        if (ParseMapText(Expand(c.text), error)) {
            std::fprintf(stderr, "FAIL %s: was accepted\n", c.name);
            ++failures;
        }
    }
    const size_t total = std::size(kCases) + std::size(kFormatCases);
    // A case adds at most one failure, so the subtraction cannot drop below zero. With 13 rule and
    // 7 format cases, two failures print "18 of 20".
    std::printf("%zu of %zu rule cases behave\n", total - static_cast<size_t>(failures), total);
    return failures == 0 ? 0 : 1;
}

}  // namespace levelgen
