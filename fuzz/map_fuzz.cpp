// The level map reader: any text, as a map file that was damaged or written by hand.
#include <string>

#include "FuzzSupport.h"
#include "board/GribManager.h"
#include "platform/core/Log.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string text = fuzz::Text(data, size);
    auto grid = GribManager::ParseMap(text, "Maps/fuzz");
    if (!grid) {
        // A refused map always says why, once.
        FUZZ_CHECK(Log::Lines().size() == 1);
        FUZZ_CHECK(Log::Lines()[0].rfind("Map Maps/fuzz: ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(Log::Lines().empty());

    // Every code decodes to a cell at its own place, whatever the number.
    using G = BoardGrid<int>;
    for (int x = 0; x < G::W; ++x)
        for (int y = 0; y < G::H; ++y) {
            Cell c = GribManager::SetCell((*grid)(x, y), x, y);
            FUZZ_CHECK(c.CellPosition.x == float(x) && c.CellPosition.y == float(y));
        }

    // The codes written back in file order (top row first) read as the same board.
    std::string back;
    for (int r = 0; r < G::H; ++r)
        for (int x = 0; x < G::W; ++x) {
            back += std::to_string((*grid)(x, G::H - 1 - r));
            back += x + 1 < G::W ? '\t' : '\n';
        }
    auto again = GribManager::ParseMap(back, "Maps/fuzz");
    FUZZ_CHECK(again.has_value());
    for (int x = 0; x < G::W; ++x)
        for (int y = 0; y < G::H; ++y) FUZZ_CHECK((*again)(x, y) == (*grid)(x, y));
    return 0;
}
