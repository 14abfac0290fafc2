// The progress string under "DATA": any text, as a store that something outside the game
// changed or that a crash left half written.
#include <string>

#include "FuzzSupport.h"
#include "progress/PlayerUtils.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    PlayerUtils utils;
    PlayerList list = utils.Parse(fuzz::Text(data, size));

    FUZZ_CHECK(list.size() == std::size_t(PlayerUtils::LEVELS));
    for (int i = 0; i < PlayerUtils::LEVELS; ++i) {
        const PlayerRef& p = list[i];
        FUZZ_CHECK(p != nullptr);
        FUZZ_CHECK(p->Level == i + 1);
        FUZZ_CHECK(p->Name == std::to_string(i + 1));
        // A won level always opens the next one.
        if (i > 0 && list[i - 1]->Stars > 0) FUZZ_CHECK(!p->Locked);
    }

    // What the game would save from these records reads back as the same records.
    std::string saved;
    for (const auto& p : list) saved += p->ToSaveString();
    PlayerUtils again;
    PlayerList back = again.Parse(saved);
    FUZZ_CHECK(back.size() == list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(back[i]->Locked == list[i]->Locked);
        FUZZ_CHECK(back[i]->Stars == list[i]->Stars);
        FUZZ_CHECK(back[i]->HightScore == list[i]->HightScore);
        FUZZ_CHECK(back[i]->Background == list[i]->Background);
    }
    return 0;
}
