#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceTestSupport.h"
#include "platform/services/Spawn.h"

namespace velmora {
namespace {

TEST(SpawnTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    svctest::TempFolder folder;
    // Were a shell involved, this name would run a command and split into several files.
    const std::string name = folder.File("a;b $(echo owned) `id` | c");
    ASSERT_TRUE(Spawn::Detached({"touch", "--", name}));
    EXPECT_TRUE(svctest::PumpUntil([&] { return std::filesystem::exists(name); }));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SpawnTest, MissingProgramIsAFailureWithALogLine) {
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_FALSE(Spawn::Detached({"velmora-no-such-program"}));
    EXPECT_TRUE(
        Log::Contains("Spawn: cannot start velmora-no-such-program: No such file or directory"));
    EXPECT_FALSE(Spawn::Detached({}));
}

TEST(SpawnTest, OnPathFindsOnlyPlainProgramNames) {
    EXPECT_TRUE(Spawn::OnPath("touch"));
    EXPECT_FALSE(Spawn::OnPath("velmora-no-such-program"));
    EXPECT_FALSE(Spawn::OnPath("/usr/bin/touch"));
    EXPECT_FALSE(Spawn::OnPath("../touch"));
    EXPECT_FALSE(Spawn::OnPath(""));
}

}  // namespace
}  // namespace velmora
