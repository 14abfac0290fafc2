#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "progress/Player.h"
#include "progress/StoreKeys.h"

namespace velmora {

// Writes and reads the progress string kept under "DATA": one group
// "Locked,Stars,HightScore,Background," per level, levels 1-500 in order, nothing else.
class PlayerUtils {
  public:
    static constexpr std::string_view KEY_DATA = store_keys::DATA;
    static constexpr int LEVELS = 500;

    std::string data;                    // the text being built
    std::vector<std::string> dataSplit;  // the fields of the stored text
    PlayerRef p;                         // the record being built

    // Builds the progress string from `Maps` in list order, stores it and flushes the store,
    // so a win survives the process being killed right after. The string in the store is read
    // in the same write transaction and merged in first (per level the higher stars and best
    // score, open if either is open; the records of `Maps` take the merged values), so another
    // copy of the game that saved meanwhile never loses a level to this one. Returns whether
    // the progress is on disk; when not, the records still hold it for this run.
    bool Save(const PlayerList& Maps);
    // Always 500 fresh records, whatever the stored text holds.
    PlayerList Load();

    // The reading rules on a given text (Load reads "DATA" and calls this).
    PlayerList Parse(std::string_view text);
};

}  // namespace velmora
