/*
 * Turns a fixed table of games into the same kind of JSON list that the server sends, so one
 * reader can handle both. Text walks the table in order, writes one entry per row and joins the
 * picture paths to a server address. The promoted mark of a row decides three members at once: the
 * banner address and the two promotion flags.
 */
#include "promo/BuiltInAppList.h"

#include <nlohmann/json.hpp>

#include "platform/services/PlatformSettings.h"

namespace velmora {

namespace {

// One row of the table below. The table is sized by kEntries, so a new game needs that number
// raised too; a row too few would leave null texts at the end, which Text cannot turn into
// strings.
struct StudioApp {
    const char* key;  // picture file names on the server: icon_<key>.png, ss_<key>.png
    const char* package;
    const char* name;
    const char* description;
    // A promoted row needs an ss_ picture on the server besides its icon.
    bool promoted;  // in both promotion panels, with a banner picture
};

// The studio's games, this one first. The newest four are the promoted ones.
constexpr StudioApp kApps[BuiltInAppList::kEntries] = {
    {"jewels", "com.velmora.jewels", "Velmora Jewels",
     "Swap, match and bring the falling star home.", false},
    {"tidepool", "com.velmora.tidepool", "Tide Pool Tiles",
     "Slide shells into rows before the tide turns.", false},
    {"lanternfall", "com.velmora.lanternfall", "Lantern Fall",
     "Guide paper lanterns through a windy night.", false},
    {"orchard", "com.velmora.orchard", "Orchard Rush",
     "Pick fruit in long chains across the orchard.", false},
    {"mosaic", "com.velmora.mosaic", "Mosaic Garden", "Mend broken mosaics one tile at a time.",
     false},
    {"bubblecove", "com.velmora.bubblecove", "Bubble Cove",
     "Pop bubbles of one colour in a quiet bay.", false},
    {"starforge", "com.velmora.starforge", "Star Forge",
     "Merge sparks into stars and stars into suns.", false},
    {"hedgemaze", "com.velmora.hedgemaze", "Hedge Maze",
     "Find the way out before the garden bell rings.", false},
    {"candlewick", "com.velmora.candlewick", "Candlewick Words",
     "Light every candle by spelling its word.", false},
    {"frostline", "com.velmora.frostline", "Frostline", "Skate the frozen lines without a slip.",
     false},
    {"pebblepath", "com.velmora.pebblepath", "Pebble Path", "Lay stepping stones across the river.",
     false},
    {"skyferry", "com.velmora.skyferry", "Sky Ferry", "Carry travellers between floating islands.",
     false},
    {"honeycomb", "com.velmora.honeycomb", "Honeycomb Hex", "Fill the hive with matching hexagons.",
     false},
    {"runestones", "com.velmora.runestones", "Rune Stones",
     "Match old runes to wake the sleeping gate.", true},
    {"coralreef", "com.velmora.coralreef", "Coral Reef Match",
     "Clear the reef and free the sea turtles.", true},
    {"gemsaga", "com.velmora.gemsaga", "Velmora Gem Saga", "A new jewel journey over 800 boards.",
     true},
    {"cloudkitchen", "com.velmora.cloudkitchen", "Cloud Kitchen",
     "Cook in the clouds for hungry birds.", true},
};

}  // namespace

std::string BuiltInAppList::Text(const std::string& serverBase) {
    nlohmann::json data = nlohmann::json::array();
    // Numbering starts at 1, so the first row is "1" and the seventeenth "17".
    int index = 1;
    for (const StudioApp& app : kApps) {
        // Both flags share this value. ControllerServer counts a game as promoted when the number
        // is above 0, so "1" puts it in both panels and "0" in neither; such a row also gets "no"
        // as its banner address.
        const char* flag = app.promoted ? "1" : "0";
        // Every member is text, as the server writes its own list.
        data.push_back({
            {"index", std::to_string(index++)},
            {"icon_url", JoinUrl(serverBase, std::string("pictures/icon_") + app.key + ".png")},
            {"name", app.name},
            {"description", app.description},
            {"package", app.package},
            {"ss_url", app.promoted
                           ? JoinUrl(serverBase, std::string("pictures/ss_") + app.key + ".png")
                           : std::string("no")},
            {"ads_power", flag},
            {"ads_native", flag},
        });
    }
    // The inner pair has a text first, so the braces make an object with one member, "data", and
    // not an array. dump() without arguments writes it on one line.
    return nlohmann::json{{"data", data}}.dump();
}

std::string BuiltInAppList::Text() {
    return Text(PlatformSettings::Current().serverUrl);
}

}  // namespace velmora
