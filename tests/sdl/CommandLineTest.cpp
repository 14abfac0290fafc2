// The game binary's few options.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "platform/sdl/CommandLine.h"

namespace velmora::sdl {
namespace {

using A = CommandLine::Action;

// One command line and the fields it must parse to. The last two have defaults so that rows which
// don't use them can stop at frames, where 1 is the value expected when no count is given.
struct Case {
    std::vector<std::string> args;
    A action;
    bool fullscreen;
    std::string path;
    int frames;
    bool verbose = false;
    std::string frameTimes = "";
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
        {{"--verbose"}, A::Run, false, "", 1, true},
        {{"-v", "--screenshot", "y.png"}, A::Screenshot, false, "y.png", 1, true},
        {{"--frame-times", "t.txt"}, A::Run, false, "", 1, false, "t.txt"},
        {{"--frame-times=a b.txt", "--fullscreen"}, A::Run, true, "", 1, false, "a b.txt"},
    };
    for (const Case& c : cases) {
        // Every field is compared on every row, so an option that disturbs another one's field
        // shows up too.
        CommandLine cl = ParseCommandLine(c.args);
        // The first row has no arguments, so args[0] can't be read there.
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cl.action, c.action) << what << " " << cl.error;
        EXPECT_EQ(cl.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(cl.screenshotPath, c.path) << what;
        EXPECT_EQ(cl.frames, c.frames) << what;
        EXPECT_EQ(cl.verbose, c.verbose) << what;
        EXPECT_EQ(cl.frameTimesPath, c.frameTimes) << what;
    }
}

// Only the action and the presence of a message are checked, so the wording of errors is free to
// change. The failure text reads args[0], so a row here must have at least one argument.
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
        {"--verbose=1"},
        {"--frame-times"},  // no path
        {"--frame-times="},
        {"--screenshot", "x.png", "--frame-times", "t.txt"},  // a screenshot has no window
    };
    for (const auto& args : bad) {
        CommandLine cl = ParseCommandLine(args);
        EXPECT_EQ(cl.action, A::Error) << args[0];
        EXPECT_FALSE(cl.error.empty()) << args[0];
    }
}

TEST(CommandLine, HelpNamesEveryOptionKeyFolderAndVariable) {
    std::string help = HelpText();
    // The single-letter keys carry a trailing space to keep the search strict: a bare "H" would
    // already be found in XDG_DATA_HOME.
    for (const char* word :
         {"--fullscreen", "--screenshot", "--frames", "--verbose", "--frame-times", "--help",
          "--version", "arrows", "Enter", "Tab", "P ", "H ", "Escape", "F11", "XDG_DATA_HOME",
          ".local/share/velmora", "velmora.log", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;  // a terminal's width
    // rfind with position 0 can only match at the very start, which makes it a prefix test; the
    // same form is used on the manual page below.
    EXPECT_EQ(VersionText().rfind("velmora ", 0), 0u);
}

// The manual page is made from the same items as --help: every one of them is in it, in
// roff's own form (a hyphen is "\-"), under a section of the same name.
TEST(CommandLine, ManualPageSaysWhatHelpSays) {
    std::string page = ManPage();
    EXPECT_EQ(page.rfind(".TH VELMORA 6 ", 0), 0u);
    // Puts a backslash before each hyphen and leaves the rest alone, so "--help" becomes
    // "\-\-help".
    auto roff = [](std::string s) {
        std::string out;
        for (char ch : s) out += ch == '-' ? std::string("\\-") : std::string(1, ch);
        return out;
    };
    for (const HelpSection& section : Help().sections) {
        std::string title = section.title;
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        for (char& ch : title) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        // The newline in the search makes the title match to the end of its line, so a longer
        // heading that merely begins with it does not count.
        EXPECT_NE(page.find(".SH " + title + "\n"), std::string::npos) << title;
        for (const HelpItem& item : section.items) {
            // Term and text must stand on two neighbouring lines, each complete to its newline. A
            // page that wrapped the text or put anything between the two would fail.
            EXPECT_NE(page.find(".B " + roff(item.term) + "\n" + roff(item.text) + "\n"),
                      std::string::npos)
                << item.term;
            // The help text is searched for the term as it is, without the roff escapes.
            EXPECT_NE(HelpText().find(item.term), std::string::npos) << item.term;
        }
    }
    // No line of the page may start with a quote or a dot that is not a request.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // Only lines that begin with a dot are held against the list of requests below.
        if (line.empty() || line[0] != '.') continue;
        // ".B " is matched with its space, so a request such as .BR does not pass as .B. A new
        // request used by the page has to be added here.
        EXPECT_TRUE(line.rfind(".TH", 0) == 0 || line.rfind(".SH", 0) == 0 ||
                    line.rfind(".TP", 0) == 0 || line.rfind(".B ", 0) == 0 ||
                    line.rfind(".PP", 0) == 0 || line.rfind(".br", 0) == 0)
            << line;
    }
}

}  // namespace
}  // namespace velmora::sdl
