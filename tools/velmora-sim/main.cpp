// velmora-sim: the play scene headless, driven by a script or a replay file, or by the bot.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "velmora-sim/Manual.h"
#include "velmora-sim/SimScript.h"
#include "velmora-sim/Simulator.h"

using namespace velmora::sim;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string text;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kManual, stdout);
        return kExitOk;
    }
    if (args.empty() || args[0] == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(args[0], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "velmora-sim: cannot read %s\n", args[0].c_str());
            return kExitBadScript;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    SimParseResult parsed = ParseSimScript(text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "velmora-sim: %s\n", parsed.error->Text().c_str());
        return kExitBadScript;
    }
    Simulator sim(std::cout);
    int status = sim.Run(*parsed.script);
    if (status != kExitOk) std::fprintf(stderr, "velmora-sim: %s\n", sim.Error().c_str());
    return status;
}
