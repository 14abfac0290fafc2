/*
 * Asks fontconfig for the regular and then the bold file of one family and returns their paths.
 * FindFonts loads a configuration of its own, runs Match once per weight and releases it before
 * returning. A missing regular face is a failure, while a missing bold one just leaves that path
 * empty.
 */
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>

namespace velmora::sdl {

namespace {
constexpr const char* kFamily = "DejaVu Sans";

// The file of the best match for `family` at `weight`, when that match is the family itself.
std::string Match(FcConfig* config, int weight, int* gotWeight) {
    std::string file;
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(want, FC_WEIGHT, weight);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern that has been through both substitutions, so they have to come
    // before it.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = FcFontMatch(config, want, &result);
    if (got && result == FcResultMatch) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        int w = 0;
        // Both strings belong to the pattern, so the path is copied into file before the pattern
        // is destroyed.
        if (FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0) {
            std::error_code ec;
            // The error_code form reports a failed lookup as false instead of throwing past the
            // cleanup below.
            if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(path), ec))
                file = reinterpret_cast<const char*>(path);
        }
        if (FcPatternGetInteger(got, FC_WEIGHT, 0, &w) == FcResultMatch && gotWeight)
            *gotWeight = w;
    }
    if (got) FcPatternDestroy(got);
    FcPatternDestroy(want);
    return file;
}
}  // namespace

std::optional<FontFiles> FindFonts(std::string* error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        if (error)
            *error = std::string(
                         "fontconfig could not be set up, so the font DejaVu Sans cannot be found "
                         "(install the package ") +
                     kFontPackage + ")";
        return std::nullopt;
    }
    FontFiles files;
    int weight = 0;
    files.regular = Match(config, FC_WEIGHT_REGULAR, &weight);
    if (!files.regular.empty()) {
        int boldWeight = 0;
        std::string bold = Match(config, FC_WEIGHT_BOLD, &boldWeight);
        // With no bold face installed, fontconfig can answer the bold request with the regular
        // one. Its weight is then below FC_WEIGHT_BOLD, or its path is the same, and bold stays
        // empty.
        if (boldWeight >= FC_WEIGHT_BOLD && bold != files.regular) files.bold = bold;
    }
    FcConfigDestroy(config);
    if (files.regular.empty()) {
        if (error)
            *error =
                std::string("the font DejaVu Sans is not installed; install the Debian package ") +
                kFontPackage + " (apt-get install " + kFontPackage + ")";
        return std::nullopt;
    }
    return files;
}

}  // namespace velmora::sdl
