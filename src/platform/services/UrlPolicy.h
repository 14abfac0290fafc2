#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Which addresses the game may hand to the browser or the store: https addresses
// (without user names or passwords in them) and the store's app-details page,
// "market://details?id=<package>". Everything else, including every address with
// spaces or control characters, is refused.
class UrlPolicy {
  public:
    static constexpr std::size_t kMaxLength = 2048;
    static constexpr const char* kStorePrefix = "market://details?id=";
    static constexpr const char* kStoreWebPrefix = "https://play.google.com/store/apps/details?id=";

    // The address in its normal form when it may be opened, else nullopt.
    static std::optional<std::string> Check(std::string_view url);
    // Letters, digits, '_' and '.', 2 to 255 of them.
    static bool IsPackageId(std::string_view id);
    // On a desktop the store page opens as the store's web page.
    static std::string DesktopAddress(const std::string& checked);
};

}  // namespace velmora
