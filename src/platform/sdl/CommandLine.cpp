#include "platform/sdl/CommandLine.h"

#include <charconv>

#include "velmora/BuildSettings.h"

namespace velmora::sdl {

namespace {
constexpr int kMaxFrames = 1000000;

CommandLine Fail(std::string why) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(why);
    return c;
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    bool help = false, version = false, screenshot = false, framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--fullscreen") {
            c.fullscreen = true;
        } else if (arg == "--screenshot") {
            if (!takeValue() || value.empty())
                return Fail("--screenshot needs the path of the PNG file to write");
            c.screenshotPath = value;
            screenshot = true;
        } else if (arg == "--frames") {
            if (!takeValue()) return Fail("--frames needs a number of frames");
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMaxFrames)
                return Fail("--frames takes a whole number from 1 to " +
                            std::to_string(kMaxFrames) + ", not '" + value + "'");
            c.frames = n;
            framesGiven = true;
        } else {
            return Fail("unknown argument '" + args[i] + "'");
        }
        if (inlineValue && arg != "--screenshot" && arg != "--frames")
            return Fail(arg + " takes no value");
    }
    if (help) {
        c.action = CommandLine::Action::Help;
    } else if (version) {
        c.action = CommandLine::Action::Version;
    } else if (screenshot) {
        if (c.fullscreen)
            return Fail(
                "--fullscreen and --screenshot do not go together (a screenshot has no window)");
        c.action = CommandLine::Action::Screenshot;
    } else if (framesGiven) {
        return Fail("--frames only goes with --screenshot");
    }
    return c;
}

std::string HelpText() {
    return "Usage: velmora [--fullscreen]\n"
           "       velmora --screenshot PATH [--frames N]\n"
           "\n"
           "Velmora, a match-3 puzzle game.\n"
           "\n"
           "  --fullscreen       start in full screen (F11 switches while playing)\n"
           "  --screenshot PATH  run without a window for N frames of 1/60 s, save the\n"
           "                     last frame as a PNG picture at PATH and exit\n"
           "  --frames N         how many frames the screenshot run lasts (default 1)\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "In the window: Escape goes back, F11 switches full screen, closing the window quits.\n";
}

std::string VersionText() {
    return std::string("velmora ") + build::kVersionText + "\n";
}

}  // namespace velmora::sdl
