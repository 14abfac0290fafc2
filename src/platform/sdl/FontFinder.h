#pragma once
#include <optional>
#include <string>

namespace velmora::sdl {

// The game writes every text in DejaVu Sans. Debian ships it in this package.
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

struct FontFiles {
    std::string regular;
    std::string bold;  // empty when only the regular face exists (bold is then synthesised)
};

// Asks fontconfig for DejaVu Sans. fontconfig always answers with *some* font, so the answer
// only counts when its family really is DejaVu Sans; otherwise `error` gets a line that
// names the package to install.
std::optional<FontFiles> FindFonts(std::string* error);

}  // namespace velmora::sdl
