/*
 * Checks that text resources are found by relative name under a root folder, that names leading
 * out of it give nothing, and that the default root is not the working directory's assets folder;
 * the root and the working directory belong to the whole process, so each test puts back the one
 * it changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/TextResources.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

TEST(TextResources, LoadsByNameReportsMissingAndRefusesEscapes) {
    test::TestWorld w;
    auto old = TextResources::Root();
    std::filesystem::create_directories(w.DataDir() / "Maps");
    std::ofstream(w.DataDir() / "Maps" / "7") << "1,1,1";
    // This file lies inside the root, so "Maps/../secret" would resolve to something that exists:
    // the refusal below is about the name.
    std::ofstream(w.DataDir() / "secret") << "no";
    TextResources::SetRoot(w.DataDir());
    EXPECT_EQ(TextResources::Load("Maps/7").value_or(""), "1,1,1");
    EXPECT_FALSE(TextResources::Load("Maps/8").has_value());
    EXPECT_FALSE(TextResources::Load("Maps/../secret").has_value());
    EXPECT_FALSE(TextResources::Load("/etc/passwd").has_value());
    // Gives text to the very name that had no file above.
    TextResources::Override("Maps/8", "2");
    EXPECT_EQ(TextResources::Load("Maps/8").value_or(""), "2");
    TextResources::SetRoot(old);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(TextResources, ABareProgramNameNeverFindsAssetsInTheCurrentFolder) {
    // Started through PATH, argv[0] is "velmora": the current folder's ./assets is anyone's.
    test::TestWorld w;
    std::filesystem::create_directories(w.DataDir() / "assets" / "Maps");
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(w.DataDir());
    const auto root = TextResources::FindDefaultRoot("velmora");
    std::filesystem::current_path(oldDir);
    EXPECT_NE(std::filesystem::weakly_canonical(root),
              std::filesystem::weakly_canonical(w.DataDir() / "assets"));
}

}  // namespace
}  // namespace velmora
