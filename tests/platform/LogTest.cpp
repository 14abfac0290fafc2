#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(Log, ALineIsCappedAndTheFileRotatesInsteadOfGrowing) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-log-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "velmora.log";
    Log::SetEcho(false);
    Log::SetFile(file.string());
    Log::Clear();

    // A stored value of 10 MB copied into one line used to write all of it, twice.
    Log::Line("DATA: " + std::string(10 * 1024 * 1024, 'x'));
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines()[0];
    EXPECT_LE(line.size(), Log::kMaxLineBytes + 40);
    EXPECT_EQ(line.substr(0, 6), "DATA: ");
    EXPECT_NE(line.find("(10485766 bytes)"), std::string::npos) << "says how long it was";
    EXPECT_LT(fs::file_size(file), 4096u);

    // Enough lines for two files' worth: never more than the file and one older one.
    const std::string filler(1000, 'f');
    for (int i = 0; i < 3000; ++i) Log::Line(filler);
    EXPECT_LE(long(fs::file_size(file)), Log::kMaxFileBytes + 2048);
    ASSERT_TRUE(fs::exists(dir / "velmora.log.1"));
    EXPECT_LE(long(fs::file_size(dir / "velmora.log.1")), Log::kMaxFileBytes + 2048);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);

    // A multibyte letter at the cut is never split.
    Log::Clear();
    Log::Line(std::string(Log::kMaxLineBytes - 1, 'a') + "\xc3\xa9" + std::string(10, 'b'));
    EXPECT_EQ(Log::Lines()[0].substr(0, Log::kMaxLineBytes - 1 + 1).back(), '.');

    Log::SetFile("");
    Log::Clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
