#pragma once
#include <array>
#include <string_view>

#include "art/ArtNames.h"

// What the help pages and the tip card say, and the pictures that go with each. Kept apart
// from the panel layout so the words can be read (and proof-read) in one place.
namespace velmora::level_texts {

namespace n = art::names;

struct HelpPage {
    std::string_view title;
    std::string_view text;                     // lines separated by '\n'
    std::array<std::string_view, 3> pictures;  // shown in a row; empty entries are skipped
};

inline constexpr std::array<HelpPage, 4> kHelpPages{{
    {"Swap jewels",
     "Drag a jewel onto a neighbour beside,\nabove or below it to swap them.\n"
     "Three or more of one colour in a line\nvanish, and the jewels above fall down.",
     {n::kJewel[0], n::kHintArrow, n::kJewel[2]}},
    {"Special jewels",
     "Four in a line leave a lightning that\nclears its whole row or column.\n"
     "An L or T of five leaves a bomb.\nFive in a row leave the magic jewel:\n"
     "swap it to clear one colour.",
     {n::kJewelRow[1], n::kJewelBomb[3], n::kJewelMagic}},
    {"Missions",
     "Marked cells lose one layer for each\njewel cleared on them.\n"
     "The counters at the bottom show how\nmany cells of each depth are left.",
     {n::kCellLayer[0], n::kCellLayer[1], n::kCellLayer[2]}},
    {"The star",
     "When every mark is gone, a star drops\nonto the board. Bring it down to the\n"
     "bottom of its column before the clock\nruns out. 60000 points earn two stars,\n"
     "80000 earn three.",
     {n::kJewelStar, n::kHintArrow, n::kStarBigOn}},
}};

struct Tip {
    std::string_view picture;
    std::string_view text;  // at most three short lines: the card is small
    bool arcadeOnly;        // speaks of the clock, the star or the energy bar
};

inline constexpr std::array<Tip, 9> kTips{{
    {n::kClockMark, "A jewel with a clock adds\nseconds to the clock when\nit is cleared.", true},
    {n::kJewelMagic, "Swap two special jewels\ninto each other for a\ncombined blast.", false},
    {n::kButtonHint, "Stuck? The hint button\nshows a move. A short video\nbuys 10 more hints.",
     false},
    {n::kEnergyBarFill,
     "Every cleared jewel charges\nthe energy bar. When it is\nfull, lightning strikes.", true},
    {n::kCellLock, "A locked jewel cannot move.\nClear a jewel next to it\nto break the lock.",
     false},
    {n::kCellIce, "Ice cracks when a jewel\nnext to it is cleared.", false},
    {n::kJewelStar, "Clear the marks in the\nstar's column early: its way\ndown is then short.",
     true},
    {n::kStarBigOn, "Time left at the win\nbecomes points: 500 for\nevery second.", true},
    {n::kJewelBomb[4], "Moves low on the board\nshake more jewels loose\nfor longer cascades.",
     false},
}};

}  // namespace velmora::level_texts
