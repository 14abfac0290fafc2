#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    EXPECT_TRUE(Log::Contains("Spawn: cannot start velmora-no-such-program: not found on PATH"));
    EXPECT_FALSE(Spawn::Detached({}));
}

TEST(SpawnTest, AProgramPlantedInTheCurrentFolderNeverRuns) {
    // An empty or relative entry of PATH means the current folder to posix_spawnp; a
    // planted "./xdg-open" used to run with the store address.
    svctest::TempFolder folder;
    const std::string planted = folder.File("velmora-planted-opener");
    const std::string marker = folder.File("ran");
    {
        std::ofstream script(planted);
        script << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    for (const char* path : {":/usr/bin:/bin", "/usr/bin:.:/bin", "/usr/bin::/bin"}) {
        SCOPED_TRACE(path);
        setenv("PATH", path, 1);
        EXPECT_FALSE(Spawn::OnPath("velmora-planted-opener"));
        EXPECT_FALSE(Spawn::Detached({"velmora-planted-opener"}));
        EXPECT_EQ(Spawn::Find("touch").front(), '/');
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::current_path(oldDir);
    svctest::PumpUntil([] { return false; }, 0.2);  // time for a wrongly started one to run
    EXPECT_FALSE(std::filesystem::exists(marker));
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
