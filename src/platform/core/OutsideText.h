#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Texts that come from outside the game (the server's app list and version, remote
// configuration, planned notifications read back from the records) are cut to these lengths
// where they are received and again when a stored copy is read, so nothing downstream (the
// painter, the settings store, the log) ever meets a text of any length. Each bound is far
// above what the text is for: a store listing's name is at most 50 characters, a one-line
// description about 80, a notification a short sentence or two.
namespace OutsideText {

inline constexpr std::size_t kName = 100;         // app names, notification titles, tickers
inline constexpr std::size_t kLine = 300;         // one-line descriptions
inline constexpr std::size_t kMessage = 500;      // notification messages
inline constexpr std::size_t kVersion = 32;       // version texts ("1.1.01")
inline constexpr std::size_t kAddress = 2048;     // picture addresses
inline constexpr std::size_t kPackage = 255;      // store package identifiers
inline constexpr std::size_t kConfigValue = 256;  // one remote-configuration value
inline constexpr std::size_t kConfigKey = 128;    // one remote-configuration key

// `text` cut to at most `maxBytes` bytes, never inside a UTF-8 sequence.
std::string Cut(std::string_view text, std::size_t maxBytes);
// Cuts `text` in place; true when it was longer.
bool CutInPlace(std::string& text, std::size_t maxBytes);

}  // namespace OutsideText
}  // namespace velmora
