#pragma once
#include <string_view>

// Every key the game keeps in the settings store, in one place. A key is part of the saved
// data: renaming one loses what players have stored under it. The classes that own a value
// name it after these (PlayerUtils::KEY_DATA, DataManager::KEY_VERSION, ...).
namespace velmora::store_keys {

// --- progress ---
inline constexpr std::string_view DATA = "DATA";      // the 500 levels' records (PlayerUtils)
inline constexpr std::string_view FRISTTIME = "one";  // 1 once the first-run records are written
inline constexpr std::string_view CLASSIC_HISCORE = "classichightscore";

// --- the world map: where its camera and marker come back to ---
inline constexpr std::string_view LASTPOS = "LASTPOS";    // y of the last level button pressed
inline constexpr std::string_view LASTPOSX = "LASTPOSX";  // its x
inline constexpr std::string_view LASTPOSY = "LASTPOSY";  // never written; the map logs it

// --- settings ---
inline constexpr std::string_view MUSIC = "MUSIC";  // 1 music off
inline constexpr std::string_view SOUND = "SOUND";  // 1 sound effects off
inline constexpr std::string_view USE_HINT = "UseHint";

// --- services ---
inline constexpr std::string_view RATE_COUNT = "RATE_COUNT";
inline constexpr std::string_view OPEN_GAME_COUNT = "OPEN_GAME_COUNT";
inline constexpr std::string_view FIRST_TIME_OPEN_APP = "FirstTimeOpenApp";
inline constexpr std::string_view NOTIF = "NOTIF";

// --- promotion ---
inline constexpr std::string_view PROMO_VERSION = "Version";   // float: the list's version
inline constexpr std::string_view PROMO_DATA = "DataListApp";  // text: the list as received
inline constexpr std::string_view PROMO_FIRST_TIME = "OpenApp_FirstTime";  // "Yes" until stored

}  // namespace velmora::store_keys
