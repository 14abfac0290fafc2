// Scripts the script-reader fuzzer found reading back as something else once written.
#include <gtest/gtest.h>

#include <string>

#include "velmora-sim/SimScript.h"

namespace velmora::sim {
namespace {

TEST(SimScriptFuzzRegression, ExpectStateRefusesTextThatAReplayWouldNotReadBack) {
    using namespace std::string_literals;
    const std::string refused[] = {
        // the fuzzer's line: the JSON reader stopped at the NUL and kept the rest
        "expect state {}\0\0\0\0\0\x95\r\t\t# pa\n"s, "expect state {\"Score\": 1}\0 trailing\n"s,
        "expect state {}\r\t\n",  // a carriage return inside the line
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        SimParseResult r = ParseSimScript(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->line, 1);
    }
}

TEST(SimScriptFuzzRegression, ExpectStateWithBlanksAndALineEndStillReadsBackTheSame) {
    for (const char* text :
         {"expect state {\"Score\": 120}\t \r\n", "expect state {}   # note\n"}) {
        SCOPED_TRACE(text);
        SimParseResult r = ParseSimScript(text);
        ASSERT_TRUE(r.ok()) << r.error->Text();
        const std::string written = FormatSimCommand(r.script->commands.at(0));
        SimParseResult again = ParseSimScript(written);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(FormatSimCommand(again.script->commands.at(0)), written);
    }
}

}  // namespace
}  // namespace velmora::sim
