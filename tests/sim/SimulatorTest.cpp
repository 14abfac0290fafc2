// The simulator on the real play scene: scripted touches, buttons, the stand-in video, map
// codes, run-time errors, and recordings that replay to the same state.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/TextResources.h"
#include "velmora-sim/ReplayRecorder.h"
#include "velmora-sim/Simulator.h"

namespace velmora::sim {
namespace {

// (3, 4) is a 1; dragged right onto (4, 4) it makes 1 1 1 down column 4. Nothing else on
// the board lines up or can line up.
const char* kOneMove =
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 1 4 3\n"
    "0 2 0 1 0 2 0\n"
    "3 4 3 4 1 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n";

// Right after the swap: the 0 from (4, 4) stands in (3, 4); the line has left the grid.
const char* kAfterSwap =
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 . 4 3\n"
    "0 2 0 0 . 2 0\n"
    "3 4 3 4 . 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n";

// A map of 63 plain cells. It has to come before the arcade command, because map codes apply to
// the next level started.
std::string PlainMap() {
    std::string s = "mapcodes";
    for (int i = 0; i < 63; ++i) s += " 1";
    return s + "\n";
}

// A bad script is reported with EXPECT, since a fatal assertion cannot be used in a function that
// returns a value. The caller then goes on with an empty script.
SimScript Parse(const std::string& text) {
    SimParseResult r = ParseSimScript(text);
    EXPECT_TRUE(r.ok()) << (r.error ? r.error->Text() : "");
    return r.ok() ? *r.script : SimScript{};
}

// A snapshot of the moment: call it again after each Run to see the new state.
nlohmann::json State(const Simulator& sim) {
    return nlohmann::json::parse(sim.StateJson());
}

// Each test gets a fresh stream, so out holds only what that test printed. As a fixture member it
// also outlives the simulators built in the test body.
struct SimulatorTest : testing::Test {
    std::ostringstream out;
};

TEST_F(SimulatorTest, DragSwapsThroughTheInputPath) {
    Simulator sim(out, 5);
    ASSERT_EQ(
        sim.Run(Parse(PlainMap() + "arcade 7\nboard\n" + kOneMove + "drag 3 4 4 4\nprint board\n")),
        kExitOk)
        << sim.Error();
    // The board is printed before anything settles, so the three cleared cells of column 4 still
    // show as gaps with the jewels above them not yet fallen.
    EXPECT_EQ(out.str(), kAfterSwap);
    ASSERT_EQ(sim.Run(Parse("settle\n")), kExitOk);
    EXPECT_EQ(State(sim)["Score"], 30);  // three jewels of 10 points
    // Only column 4 lost jewels, so nothing falls in column 3 and the swapped 0 stays where it
    // landed.
    EXPECT_EQ(sim.Board().at(3, 4).colour, 0);
}

TEST_F(SimulatorTest, TapThenTapOnANeighbourSwapsToo) {
    Simulator sim(out, 5);
    ASSERT_EQ(sim.Run(Parse(PlainMap() + "arcade 7\nboard\n" + kOneMove + "tap 3 4\ntap 4 4\n")),
              kExitOk);
    // The same grid as after the drag: the first tap picks the jewel and the second, on its
    // neighbour, swaps them.
    EXPECT_EQ(sim.BoardText(), kAfterSwap);
}

// Swapping the 1 at (3, 4) with the 4 above it gives only 1 1 in row 5 and 4 4 in column 3, one
// short of a line each. Settling first leaves no movement under way when the board is compared.
TEST_F(SimulatorTest, RefusedDragLeavesTheBoard) {
    Simulator sim(out, 5);
    ASSERT_EQ(
        sim.Run(Parse(PlainMap() + "arcade 7\nboard\n" + kOneMove + "drag 3 4 3 5\nsettle\n")),
        kExitOk);
    EXPECT_EQ(sim.BoardText(), kOneMove);
    EXPECT_EQ(State(sim)["Score"], 0);
}

TEST_F(SimulatorTest, MapCodesReplaceTheNextLevelsMap) {
    Simulator sim(out, 5);
    std::string codes = "mapcodes";
    // The codes run from the top row down, so r == 8 is the bottom row, with a hole in each
    // corner.
    for (int r = 0; r < 9; ++r)
        codes += r == 8 ? " 0 1 1 45 1 1 0" : r == 0 ? " 1 1 1 3 1 1 1" : " 1 1 1 1 1 1 1";
    ASSERT_EQ(sim.Run(Parse(codes + "\narcade 12\nprint cells\n")), kExitOk) << sim.Error();
    const std::string cells = out.str();
    // Seven two-digit codes, six blanks and a line end make 21 characters. In the bottom row both
    // holes print as a single 0, which leaves 19. A map code of 1 reads back as 10 and 3 as 30,
    // while 45 stays 45.
    EXPECT_EQ(cells.substr(0, 21), "10 10 10 30 10 10 10\n");            // the top row first
    EXPECT_EQ(cells.substr(cells.size() - 19), "0 10 10 45 10 10 0\n");  // holes print 0
    EXPECT_EQ(State(sim)["CellNotEmpty"], 2);
    EXPECT_EQ(State(sim)["Level"], 12);
}

TEST_F(SimulatorTest, StateNamesEveryField) {
    Simulator sim(out, 5);
    ASSERT_EQ(sim.Run(Parse("classic 2\nprint state\n")), kExitOk);
    const auto j = nlohmann::json::parse(out.str());
    for (const char* key :
         {"GameState", "GameTime", "Score", "CellNotEmpty", "m_iCellCount_Type1",
          "m_iCellCount_Type2", "m_iCellCount_Type3", "m_iCellCountCur_Type1",
          "m_iCellCountCur_Type2", "m_iCellCountCur_Type3", "isShowStar", "isStar", "ComboCount",
          "ThunderCount", "m_iHintTime", "bIsRevived", "Level", "MODE"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["MODE"], 0);
    EXPECT_EQ(j["Level"], 2);
    EXPECT_EQ(j["GameState"], 0);
}

TEST_F(SimulatorTest, PauseAndResumeButtonsAndTheBackKey) {
    Simulator sim(out, 5);
    ASSERT_EQ(sim.Run(Parse("arcade 7\npress pause\n")), kExitOk) << sim.Error();
    EXPECT_EQ(State(sim)["GameState"], 1);
    EXPECT_TRUE(Simulator::ButtonShown("resume"));
    ASSERT_EQ(sim.Run(Parse("press resume\n")), kExitOk) << sim.Error();
    EXPECT_EQ(State(sim)["GameState"], 0);
    // The back key works both ways: it pauses a running game (state 1) and resumes a paused one
    // (state 0).
    ASSERT_EQ(sim.Run(Parse("back\n")), kExitOk);
    EXPECT_EQ(State(sim)["GameState"], 1);
    ASSERT_EQ(sim.Run(Parse("back\n")), kExitOk);
    EXPECT_EQ(State(sim)["GameState"], 0);
}

TEST_F(SimulatorTest, RunTimeFailuresNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c :
         {Case{"arcade 7\n\npress resume\n", "line 3: the button 'resume' is not shown now"},
          Case{"seed 2\ndrag 1 1 1 2\n", "line 2: drag needs a level in play"},
          Case{"expect state {\"Score\": 5}\n", "line 1: the state differs at \"Score\""}}) {
        // Each case has its own stream and simulator, so one failure cannot carry over into the
        // next.
        std::ostringstream o;
        Simulator sim(o, 5);
        EXPECT_EQ(sim.Run(Parse(c.script)), kExitFailed) << c.script;
        // Only the start of the error is compared; the message may go on with details.
        EXPECT_EQ(sim.Error().rfind(c.error, 0), 0u) << sim.Error();
    }
}

// The clock runs out, the revive panel offers a video: what the stand-in does decides.
TEST_F(SimulatorTest, VideoDecidesTheRevive) {
    struct Case {
        const char* video;
        bool revived;
    };
    for (const Case& c : {Case{"watch", true}, Case{"skip", false}, Case{"none", false}}) {
        std::ostringstream o;
        Simulator sim(o, 5);
        // The wait outlasts the level's clock, and the video's answer is set before the button
        // that asks for it is pressed.
        ASSERT_EQ(sim.Run(Parse(std::string("arcade 7\nwait 271\nvideo ") + c.video + "\n")),
                  kExitOk);
        ASSERT_TRUE(Simulator::ButtonShown("revive")) << c.video;
        // The flag is already true while the panel is only being offered, so it says nothing about
        // the outcome. The checks below go by the panel and the clock instead.
        EXPECT_EQ(State(sim)["bIsRevived"], true);
        ASSERT_EQ(sim.Run(Parse("press revive\nwait 5\n")), kExitOk) << sim.Error();
        EXPECT_EQ(Simulator::ButtonShown("revive"), !c.revived) << c.video;
        // GameTime is the time left: after a watched video it is still above 100 once five seconds
        // have passed, otherwise it stays near zero.
        const double time = State(sim)["GameTime"];
        if (c.revived)
            EXPECT_GT(time, 100.0) << c.video;
        else
            EXPECT_LT(time, 1.0) << c.video;
    }
}

TEST_F(SimulatorTest, ARecordedSessionReplaysToTheSameState) {
    const std::string script =
        "seed 11\narcade 2\nwait 2.5\npress help_close\nsettle\npress hint\nwait 0.3\n"
        "drag 2 2 3 2\ndrag 3 3 3 4\nsettle\npress pause\nwait 1\nback\nsettle\n";
    std::string recording;
    SimParseResult first = ParseSimScript(script);
    ASSERT_TRUE(first.ok());
    {
        Simulator sim(out, 3);
        ReplayRecorder rec(3, "test");
        // Attached before the script runs, so the recording has the session from its first
        // command.
        sim.SetRecorder(&rec);
        ASSERT_EQ(sim.Run(*first.script), kExitOk) << sim.Error();
        // Called directly and not through a script, so the recorder must notice these frames by
        // itself for the replay to end at the same moment.
        sim.Frames(200);  // a tail of time that passes after the last input
        sim.FinishRecording();
        recording = rec.Text();
    }
    // The tail must be the last thing written before the closing state.
    EXPECT_NE(recording.find("frames 200\n# the state"), std::string::npos) << recording;
    // Buttons are recorded by name.
    EXPECT_NE(recording.find("press pause\n"), std::string::npos) << recording;
    // Gets no seed of its own: the recording has to supply it.
    Simulator again(out);
    // The recording carries the state it expects, so a run that ends with kExitOk has reached the
    // same one.
    EXPECT_EQ(again.Run(Parse(recording)), kExitOk) << again.Error() << "\n" << recording;
}

// Read in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, which the tests check for.
std::string CommittedReplay() {
    std::ifstream in(TextResources::Root() / "replays" / "arcade137-greedy.txt", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A bot game on level 137 recorded with:
//   velmora-sim --bot greedy --arcade 137 --seed 1 --record assets/replays/arcade137-greedy.txt
// When the rules change on purpose, record it again with the same command.
TEST_F(SimulatorTest, CommittedReplayReproducesItsFinalState) {
    const std::string text = CommittedReplay();
    ASSERT_FALSE(text.empty());
    Simulator sim(out);
    ASSERT_EQ(sim.Run(Parse(text)), kExitOk) << sim.Error();
    const auto state = State(sim);
    // The replay already checks itself; these lines make sure that a newly recorded file still
    // holds a won game on this level with a high score.
    EXPECT_EQ(state["GameState"], 2);  // won
    EXPECT_EQ(state["Level"], 137);
    EXPECT_GT(state["Score"].get<int>(), 80000);
}

TEST_F(SimulatorTest, ReplayWithOneMoveChangedMissesItsState) {
    std::string text = CommittedReplay();
    // The leading line end ties the match to the start of a line, so the word inside a comment
    // does not count.
    const size_t at = text.find("\ndrag ");
    ASSERT_NE(at, std::string::npos);
    // Drop the first move: the rest of the game no longer lands where it did.
    const size_t end = text.find('\n', at + 1);
    // Removes the line end before the drag but keeps the one after it, so the neighbours stay
    // separate: "frames 7\ndrag 1 2 1 3\ntap 6 0" becomes "frames 7\ntap 6 0".
    text.erase(at, end - at);
    Simulator sim(out);
    EXPECT_EQ(sim.Run(Parse(text)), kExitFailed);
    // Tells a state that does not match apart from other failures, such as a button that is not
    // shown.
    EXPECT_NE(sim.Error().find("differ"), std::string::npos) << sim.Error();
}

}  // namespace
}  // namespace velmora::sim
