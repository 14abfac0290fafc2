// The game binary's few options.
#include <gtest/gtest.h>

#include "platform/sdl/CommandLine.h"

namespace velmora::sdl {
namespace {

using A = CommandLine::Action;

struct Case {
    std::vector<std::string> args;
    A action;
    bool fullscreen;
    std::string path;
    int frames;
};

TEST(CommandLine, AcceptsItsOptions) {
    const Case cases[] = {
        {{}, A::Run, false, "", 1},
        {{"--fullscreen"}, A::Run, true, "", 1},
        {{"--help"}, A::Help, false, "", 1},
        {{"-h"}, A::Help, false, "", 1},
        {{"--version"}, A::Version, false, "", 1},
        {{"--screenshot", "out.png"}, A::Screenshot, false, "out.png", 1},
        {{"--screenshot", "a b.png", "--frames", "120"}, A::Screenshot, false, "a b.png", 120},
        {{"--frames=30", "--screenshot=x.png"}, A::Screenshot, false, "x.png", 30},
        {{"--screenshot", "x.png", "--help"}, A::Help, false, "x.png", 1},  // help wins
    };
    for (const Case& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cl.action, c.action) << what << " " << cl.error;
        EXPECT_EQ(cl.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(cl.screenshotPath, c.path) << what;
        EXPECT_EQ(cl.frames, c.frames) << what;
    }
}

TEST(CommandLine, RejectsAnythingElseWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--level", "3"},  // the game reads nothing else
        {"play"},
        {"--screenshot"},  // no path
        {"--screenshot="},
        {"--frames", "10"},  // frames without a screenshot
        {"--screenshot", "x.png", "--frames", "0"},
        {"--screenshot", "x.png", "--frames", "-3"},
        {"--screenshot", "x.png", "--frames", "12abc"},
        {"--screenshot", "x.png", "--frames", "99999999999"},
        {"--screenshot", "x.png", "--fullscreen"},
        {"--fullscreen=yes"},
    };
    for (const auto& args : bad) {
        CommandLine cl = ParseCommandLine(args);
        EXPECT_EQ(cl.action, A::Error) << args[0];
        EXPECT_FALSE(cl.error.empty()) << args[0];
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    std::string help = HelpText();
    for (const char* opt : {"--fullscreen", "--screenshot", "--frames", "--help", "--version"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
    EXPECT_EQ(VersionText().rfind("velmora ", 0), 0u);
}

}  // namespace
}  // namespace velmora::sdl
