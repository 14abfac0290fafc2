// The simulator's command reader: any text as a script or a recorded replay handed to
// velmora-sim on its command line.
#include <string>

#include "FuzzSupport.h"
#include "velmora-sim/SimScript.h"

using namespace velmora::sim;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = velmora::fuzz::Text(data, size);
    SimParseResult r = ParseSimScript(text);
    FUZZ_CHECK(r.ok() != r.error.has_value());
    if (!r.ok()) {
        FUZZ_CHECK(r.error->line >= 1);
        FUZZ_CHECK(!r.error->message.empty());
        return 0;
    }
    // Every command written back reads as itself: a replay says what was played.
    std::string written;
    for (const SimCommand& c : r.script->commands) {
        FUZZ_CHECK(c.line >= 1);
        written += FormatSimCommand(c);
    }
    SimParseResult again = ParseSimScript(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.script->commands.size() == r.script->commands.size());
    std::string rewritten;
    for (const SimCommand& c : again.script->commands) rewritten += FormatSimCommand(c);
    FUZZ_CHECK(rewritten == written);
    return 0;
}
