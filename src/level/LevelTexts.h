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
    std::string_view text;
};

inline constexpr std::array<Tip, 9> kTips{{
    {n::kClockMark, "A jewel with a clock adds seconds\nto the clock when it is cleared."},
    {n::kJewelMagic, "Swap two special jewels into each\nother for a combined blast."},
    {n::kButtonHint, "Stuck? The hint button shows a move.\nA short video buys 10 more hints."},
    {n::kEnergyBarFill,
     "Every cleared jewel charges the energy\nbar. When it is full, lightning strikes."},
    {n::kCellLock, "A locked jewel cannot move. Clear a\njewel next to it to break the lock."},
    {n::kCellIce, "Ice cracks when a jewel next\nto it is cleared."},
    {n::kJewelStar, "Clear the marks in the star's column\nearly: its way down is then short."},
    {n::kStarBigOn, "Time left at the win becomes points:\n500 for every second."},
    {n::kJewelBomb[4], "Moves low on the board shake more\njewels loose for longer cascades."},
}};

}  // namespace velmora::level_texts
