#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Text assets by name ("Maps/12"), read from the game's assets folder. A missing resource is
// reported to the caller as an empty optional; the caller decides what to log.
class TextResources {
  public:
    static std::optional<std::string> Load(std::string_view name);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Finds the assets folder: beside the program, in ../share/velmora/assets, else the source
    // tree.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& programPath);
    // Overrides one resource in memory (tests and the simulator's map replacement).
    static void Override(std::string_view name, std::string text);
    static void ClearOverrides();
};

}  // namespace velmora
