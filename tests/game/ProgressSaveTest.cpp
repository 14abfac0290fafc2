/*
 * Checks how the progress of 500 levels travels between Player records, one text of comma-closed
 * fields and the settings store. Parse turns such a text into records, Save writes records under
 * the key DATA, and Load reads them back, so most checks save or parse and then compare. Two
 * reading rules override what is stored: level 1 is open, and so is a level that follows one with
 * stars. Each test builds its TestWorld first, before it touches the store, which is reached
 * through a global just as DataLoader::MyData is.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// Closes each field with a comma, the last one included, as ToSaveString does: {"True", "2"} gives
// "True,2,". Whole groups can therefore be joined without a separator, and four empty fields give
// ",,,,".
std::string Groups(std::initializer_list<const char*> fields) {
    std::string s;
    for (const char* f : fields) s += std::string(f) + ",";
    return s;
}

TEST(ProgressSave, DefaultStringOpensOnlyLevelOneWithTheBackgroundTable) {
    test::TestWorld w;
    PlayerList list = PlayerUtils().Parse(DataLoader::datadefaut());
    ASSERT_EQ(list.size(), 500u);
    EXPECT_FALSE(list[0]->Locked);
    for (int i = 1; i < 500; ++i) EXPECT_TRUE(list[i]->Locked) << "level " << i + 1;
    for (auto& p : list) {
        EXPECT_EQ(p->Stars, 0);
        EXPECT_EQ(p->HightScore, 0);
        EXPECT_EQ(p->Name, std::to_string(p->Level));
    }
    // The first and last level of every range of the background table.
    const std::pair<int, int> table[] = {
        {1, 0},   {24, 0},  {25, 3},  {46, 3},  {47, 1},  {48, 1},  {49, 2},  {85, 2},
        {86, 0},  {101, 0}, {102, 1}, {121, 1}, {122, 2}, {140, 2}, {141, 3}, {181, 3},
        {182, 2}, {223, 2}, {224, 1}, {241, 1}, {242, 0}, {279, 0}, {280, 2}, {500, 2}};
    // The table holds level numbers while the list counts from 0, so level 25 is list[24].
    // Checking both ends of a range catches a boundary that has moved by one.
    for (auto [level, bg] : table) EXPECT_EQ(list[level - 1]->Background, bg) << "level " << level;
    // Four fields for each of 500 levels, each closed by a comma, make 2000. The two iterators
    // come from separate calls, so the count needs datadefaut to return a reference to one lasting
    // string, not a fresh copy.
    EXPECT_EQ(std::count(DataLoader::datadefaut().begin(), DataLoader::datadefaut().end(), ','),
              2000);
}

TEST(ProgressSave, WinningLevelOneOpensLevelTwoOnly) {
    test::TestWorld w;
    PlayerUtils io;
    PlayerList list = io.Parse(DataLoader::datadefaut());
    list[0]->Stars = 3;
    list[0]->HightScore = 80000;
    list[1]->Locked = false;  // what the win panel does
    list[1]->Background = 0;
    io.Save(list);
    // Pins the stored field order: Locked, Stars, HightScore, Background. The first group takes 16
    // characters and the second 12, so a cut at 31 keeps three letters of level 3's "True".
    EXPECT_EQ(SettingsStore::Get().GetString("DATA").substr(0, 31),
              "False,3,80000,0,False,0,0,0,Tru");

    // Also without the stored unlock: the star rule alone opens the next level.
    for (bool storedUnlock : {true, false}) {
        // Level 1 keeps its 3 stars in both passes. In the second pass level 2 is saved as locked
        // and must still come back open.
        SCOPED_TRACE(storedUnlock);
        list[1]->Locked = !storedUnlock;
        io.Save(list);
        PlayerList back = PlayerUtils().Load();
        EXPECT_FALSE(back[0]->Locked);
        EXPECT_FALSE(back[1]->Locked);
        EXPECT_EQ(back[0]->Stars, 3);
        EXPECT_EQ(back[0]->HightScore, 80000);
        // Level 2 has no stars, so the rule stops there: an unlock reaches one level ahead and
        // does not run on down the list.
        for (int i = 2; i < 500; ++i) ASSERT_TRUE(back[i]->Locked) << "level " << i + 1;
    }
}

TEST(ProgressSave, StarsDoNotOpenALevelWhoseLevelBeforeHasNone) {
    test::TestWorld w;
    PlayerList list = PlayerUtils().Parse(DataLoader::datadefaut());
    std::string text;
    for (int i = 0; i < 500; ++i) {
        // Index 9 is level 10. Level 9 has no stars, so nothing overrides the stored "True", while
        // level 10's own 2 stars still open level 11.
        if (i == 9)
            text += Groups({"True", "2", "65000", "1"});
        else
            text += list[i]->ToSaveString();
    }
    PlayerList back = PlayerUtils().Parse(text);
    EXPECT_TRUE(back[9]->Locked);
    EXPECT_EQ(back[9]->Stars, 2);
    EXPECT_EQ(back[9]->HightScore, 65000);
    EXPECT_EQ(back[9]->Background, 1);
    EXPECT_FALSE(back[10]->Locked) << "the level after a level with stars is open";
}

TEST(ProgressSave, ShortTextsTakeTheLoadDefaults) {
    test::TestWorld w;
    struct Case {
        const char* name;
        std::string text;
        int level;
        bool locked;
        int stars, score, background;
    };
    // A group that breaks off keeps at most its Locked field: "True,2,9" gives 0 stars and score 0
    // although the 2 is complete. Background falls back to 2 and Locked to true, unless an
    // open-level rule applies, so 1 star on level 1 opens a level 2 that has no text at all.
    const Case cases[] = {
        {"full group", Groups({"False", "0", "0", "3"}), 1, false, 0, 0, 3},
        {"ends inside the group, Locked still read", Groups({"False", "0", "0", "1"}) + "False,2",
         2, false, 0, 0, 2},
        {"ends inside the group, locked", Groups({"False", "0", "0", "1"}) + "True,2,9", 2, true, 0,
         0, 2},
        {"missing after a level with stars", Groups({"False", "1", "500", "1"}), 2, false, 0, 0, 2},
        {"missing after a level without", Groups({"False", "0", "500", "1"}), 2, true, 0, 0, 2},
        {"empty text: level 1 is open all the same", "", 1, false, 0, 0, 2},
        {"empty fields: level 1 is open all the same", Groups({"", "", "", ""}), 1, false, 0, 0, 2},
        {"empty fields of level 2", Groups({"False", "0", "0", "0", "", "", "", ""}), 2, true, 0, 0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerList back = PlayerUtils().Parse(c.text);
        // Even an empty text must give the full list. Stopping here keeps the indexing below from
        // reading past a shorter one.
        ASSERT_EQ(back.size(), 500u);
        const Player& p = *back[c.level - 1];
        EXPECT_EQ(p.Locked, c.locked);
        EXPECT_EQ(p.Stars, c.stars);
        EXPECT_EQ(p.HightScore, c.score);
        EXPECT_EQ(p.Background, c.background);
        EXPECT_TRUE(back[499]->Locked);
    }
}

TEST(ProgressSave, TextTheGameNeverWritesReadsAsDefaultsWithOneLine) {
    test::TestWorld w;
    struct Case {
        const char* name;
        std::string text;
        bool locked;
        int stars, score, background;
        bool logged;
    };
    // Each field is judged by itself: a bad one takes its default (locked, 0 stars, score 0,
    // background 2) and its neighbours keep their values. A score of 99999999999 does not fit an
    // int and reads as 0, while 2147483647 still fits. Four bad fields in one group log a single
    // line, not four.
    const Case cases[] = {
        {"letter case ignored", Groups({"fALSE", "1", "2", "3"}), false, 1, 2, 3, false},
        {"spaces around numbers", Groups({" False ", " 1", "2 ", "3"}), false, 1, 2, 3, false},
        {"Locked neither True nor False", Groups({"maybe", "1", "2", "3"}), true, 1, 2, 3, true},
        {"stars not a number", Groups({"False", "x", "2", "3"}), false, 0, 2, 3, true},
        {"score too big for an int", Groups({"False", "1", "99999999999", "3"}), false, 1, 0, 3,
         true},
        {"background with a fraction", Groups({"False", "1", "2", "3.5"}), false, 1, 2, 2, true},
        {"everything broken", Groups({"?", "?", "?", "?"}), true, 0, 0, 2, true},
        // Numbers out of their field's range, as a hand edit leaves them.
        {"negative stars", Groups({"False", "-1", "2", "3"}), false, 0, 2, 3, true},
        {"four stars", Groups({"False", "4", "2", "3"}), false, 0, 2, 3, true},
        {"negative best score", Groups({"False", "1", "-2147483648", "3"}), false, 1, 0, 3, true},
        {"the largest score", Groups({"False", "1", "2147483647", "3"}), false, 1, 2147483647, 3,
         false},
        {"background beyond the four", Groups({"False", "1", "2", "7"}), false, 1, 2, 2, true},
        {"negative background", Groups({"False", "1", "2", "-1"}), false, 1, 2, 2, true},
    };
    // Read at level 2, after a plain level 1: level 1 itself is open whatever it says.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared, so a line left by an earlier case would be counted in this one.
        Log::Clear();
        PlayerList back;
        // Level 1 gets 0 stars here, since any star would open level 2 and hide how its Locked
        // field was read.
        ASSERT_NO_THROW(back = PlayerUtils().Parse(Groups({"False", "0", "0", "0"}) + c.text));
        EXPECT_EQ(back[1]->Locked, c.locked);
        EXPECT_EQ(back[1]->Stars, c.stars);
        EXPECT_EQ(back[1]->HightScore, c.score);
        EXPECT_EQ(back[1]->Background, c.background);
        EXPECT_EQ(Log::Lines().size(), c.logged ? 1u : 0u);
    }
}

TEST(ProgressSave, AnyRecordsRoundTripExceptTheOpenLevelRules) {
    test::TestWorld w(77);
    for (int round = 0; round < 20; ++round) {
        PlayerList list;
        for (int i = 0; i < 500; ++i) {
            auto p = std::make_shared<Player>();
            p->Level = i + 1;
            p->Name = std::to_string(i + 1);
            p->Locked = Random::Range(0, 2) == 1;
            // The upper bound has to be exclusive: 4 stars would be out of range and read back as
            // 0, which would break the round trip.
            p->Stars = Random::Range(0, 4);
            p->HightScore = Random::Range(0, 200000);
            p->Background = Random::Range(0, 4);
            list.push_back(p);
        }
        PlayerUtils().Save(list);
        PlayerList back = PlayerUtils().Load();
        ASSERT_EQ(back.size(), 500u);
        for (int i = 0; i < 500; ++i) {
            bool open = i == 0 || list[i - 1]->Stars > 0;  // level 1 is always open
            // The expected lock follows from the saved stars of the level before. With 2 stars on
            // level 7, level 8 must be open even if saved as locked; with none, its saved flag
            // must return unchanged.
            ASSERT_EQ(back[i]->Locked, open ? false : list[i]->Locked) << "level " << i + 1;
            ASSERT_EQ(back[i]->Stars, list[i]->Stars);
            ASSERT_EQ(back[i]->HightScore, list[i]->HightScore);
            ASSERT_EQ(back[i]->Background, list[i]->Background);
        }
    }
}

TEST(ProgressSave, FirstRunDefaultsAreWrittenOnce) {
    test::TestWorld w;
    auto& store = SettingsStore::Get();
    EXPECT_FALSE(store.HasKey("DATA"));
    DataLoader::WriteFirstRunDefaults();
    EXPECT_EQ(store.GetString("DATA"), DataLoader::datadefaut());
    EXPECT_EQ(store.GetInt("one"), 1);
    // Played progress replaces the defaults, so a second write of them would show as the loss of
    // these 3 stars.
    store.SetString("DATA", Groups({"False", "3", "90000", "0"}));
    DataLoader::WriteFirstRunDefaults();
    EXPECT_EQ(store.GetString("DATA"), Groups({"False", "3", "90000", "0"}));
    // A reset of every setting brings the defaults back at the next map start.
    store.DeleteAll();
    DataLoader::WriteFirstRunDefaults();
    EXPECT_EQ(store.GetString("DATA"), DataLoader::datadefaut());
}

TEST(ProgressSave, UnlockToGetScreenshotOpensEveryLevelWithAtLeastTwoStars) {
    test::TestWorld w;
    DataLoader::WriteFirstRunDefaults();
    PlayerList earned = PlayerUtils().Load();
    earned[0]->Stars = 3;  // earned stars are the player's: the reward never takes them
    earned[1]->Stars = 1;
    earned[2]->Stars = 2;
    PlayerUtils().Save(earned);
    // With MyData empty the reward has to take the records from the store, so the earned stars
    // must be saved before this point.
    DataLoader::MyData.clear();  // no map visit in this run yet
    DataLoader::UnlockToGetScreenshot();
    PlayerList back = PlayerUtils().Load();
    for (auto& p : back) {
        ASSERT_FALSE(p->Locked);
        // Two stars is a floor: level 1 keeps its 3, level 2 rises from 1 to 2 and the untouched
        // levels from 0 to 2.
        ASSERT_EQ(p->Stars, p->Level == 1 ? 3 : 2) << p->Level;
    }
    // Level 31 lies in the range 25 to 46, whose default background is 3; a record rebuilt from
    // the load defaults would show 2.
    EXPECT_EQ(back[30]->Background, 3) << "the backgrounds are kept";
    // MyData is static and outlives this test, so the unlocked levels must not stay in it for the
    // next one.
    DataLoader::MyData.clear();
}

// A save is on disk the moment Save returns: a process killed right after keeps it, and the
// next run of the program reads it back.
TEST(ProgressSave, SavedProgressSurvivesKillNine) {
    test::TestWorld w;
    auto file = w.DataDir() / "kill.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the file itself and the parent opens it only after the child is dead, so
        // the parent's records can have come only through the file.
        SettingsStore::Install(SettingsStore::Open(file));
        DataLoader::WriteFirstRunDefaults();
        PlayerUtils io;
        PlayerList list = io.Load();
        list[0]->Stars = 3;
        list[0]->HightScore = 81234;
        list[1]->Locked = false;
        io.Save(list);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything after
        // Save.
        raise(SIGKILL);
        // Reached only if the signal did not end the process. It is then a normal exit, which the
        // WIFSIGNALED check in the parent rejects, and _exit skips the exit handlers inherited
        // from the test program.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    SettingsStore::Install(SettingsStore::Open(file));
    PlayerList back = PlayerUtils().Load();
    EXPECT_EQ(back[0]->Stars, 3);
    EXPECT_EQ(back[0]->HightScore, 81234);
    EXPECT_FALSE(back[1]->Locked);
    EXPECT_TRUE(back[2]->Locked);
}

}  // namespace
}  // namespace velmora
