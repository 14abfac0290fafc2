// The record of the window's frame times that the whole-process benchmark reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/FrameTimes.h"

namespace velmora::sdl {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FrameTimes, EachFrameIsOneLineOnDiskAtOnce) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("velmora-frame-times-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    {
        FrameTimes times;
        ASSERT_TRUE(times.Open(path.string(), 10.0));
        times.Note(10.5, 10.5125, true, "HomeScene");
        times.Note(10.75, 11.09, false, "");
        // Read while the record is still open: a killed game leaves what it wrote.
        std::vector<std::string> lines = Lines(path);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0][0], '#');
        std::istringstream first(lines[1]), second(lines[2]);
        double begin = 0, work = 0;
        int presented = -1;
        std::string scene;
        first >> begin >> work >> presented >> scene;
        EXPECT_NEAR(begin, 500.0, 1e-6);
        EXPECT_NEAR(work, 12.5, 1e-6);
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(scene, "HomeScene");
        second >> begin >> work >> presented >> scene;
        EXPECT_NEAR(begin, 750.0, 1e-6);
        EXPECT_NEAR(work, 340.0, 1e-6);
        EXPECT_EQ(presented, 0);
        EXPECT_EQ(scene, "-");  // a scene name is never an empty field
    }
    // Opened again, a record starts afresh.
    {
        FrameTimes times;
        ASSERT_TRUE(times.Open(path.string(), 0.0));
        EXPECT_EQ(Lines(path).size(), 1u);
    }
    std::filesystem::remove(path);
}

TEST(FrameTimes, AnUnwritablePathIsRefused) {
    FrameTimes times;
    EXPECT_FALSE(times.Open("/nonexistent-folder/frame-times.txt", 0.0));
    EXPECT_FALSE(times.IsOpen());
    times.Note(0, 1, true, "HomeScene");  // nothing to write to: no crash
}

}  // namespace
}  // namespace velmora::sdl
