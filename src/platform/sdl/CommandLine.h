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
    std::string screenshotPath;
    int frames = 1;     // frames of 1/60 s before the screenshot is taken
    std::string error;  // for Action::Error: what was wrong, in one line
};

// `args` are the arguments after the program name. "--opt VALUE" and "--opt=VALUE" both work.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();

}  // namespace velmora::sdl
