#pragma once
#include <string>
#include <vector>

namespace velmora::sdl {

// What the game binary was asked to do. It takes only these options; everything else the
// game needs is in its settings store and its build.
struct CommandLine {
    enum class Action { Run, Help, Version, Screenshot, Error };
    Action action = Action::Run;
    bool fullscreen = false;
    bool verbose = false;  // the log's lines on the terminal too, not only in the log file
    std::string screenshotPath;
    int frames = 1;              // frames of 1/60 s before the screenshot is taken
    std::string frameTimesPath;  // where the window's frame times go; empty: nowhere
    std::string error;           // for Action::Error: what was wrong, in one line
};

// `args` are the arguments after the program name. "--opt VALUE" and "--opt=VALUE" both work.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The one description of how to run the game: `--help` prints it as text, and the build
// writes the manual page velmora(6) from it, so the two can never disagree.
struct HelpItem {
    std::string term;  // "--frames N", "F11", "XDG_DATA_HOME"
    std::string text;  // one sentence or a few, without line breaks
};
struct HelpSection {
    std::string title;  // "Options", "Keys", ...
    std::vector<HelpItem> items;
    std::string note;  // a paragraph after the items; may be empty
};
struct HelpDocument {
    std::string usage;    // one line per way to run it, without the leading program name
    std::string summary;  // one line
    std::string description;
    std::vector<HelpSection> sections;
};
HelpDocument Help();

std::string HelpText();  // for the terminal, wrapped at 80 columns
std::string ManPage();   // the same in roff, section 6
std::string VersionText();

}  // namespace velmora::sdl
