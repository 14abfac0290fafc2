// The progress through the real map and win panel on stores that cannot save, and two copies
// of the game saving into one store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "MapTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "progress/SaveNotice.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& line) {
    return Log::Count(line);
}

TEST(ProgressStore, AReadOnlyStoreKeepsThePlayersLevelsAndSaysOnceThatNothingIsSaved) {
    test::TestWorld w;
    const fs::path file = SettingsStore::Get().Path();
    test::StoreProgress(40, {{40, 3}});  // 41 open by the star rule
    SettingsStore::Get().Flush();
    // Opened for reading only, as on a read-only folder or mount.
    SettingsStore::Install(SettingsStore::OpenReadOnly(file));
    ASSERT_EQ(SettingsStore::Get().standing(), SettingsStore::Standing::ReadOnly);

    test::OpenMap(w);
    ASSERT_EQ(DataLoader::MyData.size(), 500u);
    for (int level = 1; level <= 41; ++level)
        EXPECT_FALSE(DataLoader::MyData[level - 1]->Locked) << level;
    EXPECT_TRUE(DataLoader::MyData[41]->Locked);
    EXPECT_EQ(Count(std::string("SaveNotice: ") + SaveNotice::strCannotSave), 1);
    ASSERT_TRUE(SaveNotice::Instance);
    EXPECT_TRUE(SaveNotice::Instance->Showing());
    EXPECT_EQ(SaveNotice::Instance->txNotice->text, SaveNotice::strCannotSave);
    w.Advance(SaveNotice::SHOW_SECONDS + 0.5f);
    EXPECT_FALSE(SaveNotice::Instance->Showing());

    // Won in memory: the map keeps it for the run, the player is not told again.
    DataLoader::MyData[41]->Stars = 2;
    EXPECT_FALSE(PlayerUtils().Save(DataLoader::MyData));
    SaveNotice::ProgressNotSaved();
    EXPECT_FALSE(SaveNotice::Instance->Showing());
    EXPECT_EQ(PlayerUtils().Load()[41]->Stars, 2) << "played on from memory";
    EXPECT_EQ(Count(std::string("SaveNotice: ") + SaveNotice::strCannotSave), 1);

    SettingsStore::Install(nullptr);
    auto onDisk = SettingsStore::Open(file);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(PlayerUtils().Parse(onDisk->GetString("DATA"))[41]->Stars, 0);
}

TEST(ProgressStore, ASaveThatFailsShowsTheNoticeEachTime) {
    test::TestWorld w;
    test::StoreProgress(3);
    test::OpenMap(w);
    auto& store = SettingsStore::Get();
    ASSERT_TRUE(store.Flush());
    store.LimitFileSize(std::int64_t(fs::file_size(store.Path())));
    for (auto& p : DataLoader::MyData) p->HightScore = 1234567;  // a longer progress string
    EXPECT_FALSE(PlayerUtils().Save(DataLoader::MyData));
    SaveNotice::ProgressNotSaved();
    ASSERT_TRUE(SaveNotice::Instance);
    EXPECT_TRUE(SaveNotice::Instance->Showing());
    EXPECT_EQ(SaveNotice::Instance->txNotice->text, SaveNotice::strNotSaved);
    EXPECT_EQ(Count(std::string("SaveNotice: ") + SaveNotice::strNotSaved), 1);
    store.LimitFileSize(std::int64_t(1) << 30);
    EXPECT_TRUE(PlayerUtils().Save(DataLoader::MyData));
}

// A first start's levels are written as the map opens; a game killed right after (no quit,
// no sync) leaves them in the file, and the next start reads them.
TEST(ProgressStore, AFirstStartsLevelsOutliveAGameKilledAsTheMapOpens) {
    test::TestWorld w;
    const fs::path file = SettingsStore::Get().Path();
    SettingsStore::Get().DeleteAll();
    pid_t game = fork();
    if (game == 0) {
        SettingsStore::Install(SettingsStore::Open(file));
        DataLoader::WriteFirstRunDefaults();
        _exit(SettingsStore::Get().GetInt(DataLoader::KEY_FRISTTIME) == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SettingsStore::Install(SettingsStore::Open(file));
    EXPECT_EQ(SettingsStore::Get().GetInt(DataLoader::KEY_FRISTTIME), 1);
    EXPECT_EQ(SettingsStore::Get().GetString(DataLoader::KEY_DATA), DataLoader::datadefaut());
}

TEST(ProgressStore, TwoCopiesOfTheGameNeverOverwriteEachOthersLevels) {
    // Copy B reads the progress; copy A, another process on the same store, then wins levels
    // 11 to 13, each confirmed in the file; B wins level 5 from its older copy.
    test::TestWorld w;
    test::StoreProgress(10);
    const fs::path file = SettingsStore::Get().Path();
    PlayerList b = PlayerUtils().Load();

    pid_t a = fork();
    if (a == 0) {
        SettingsStore::Install(SettingsStore::Open(file));
        PlayerList list = PlayerUtils().Load();
        bool saved = true;
        for (int level = 11; level <= 13; ++level) {
            list[level - 1]->Locked = false;
            list[level - 1]->Stars = 3;
            list[level - 1]->HightScore = 90000 + level;
            list[level]->Locked = false;
            saved = PlayerUtils().Save(list) && saved;
        }
        SettingsStore::Install(nullptr);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(a, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    b[4]->Stars = 1;
    b[4]->HightScore = 50000;
    b[5]->Locked = false;
    ASSERT_TRUE(PlayerUtils().Save(b));

    SettingsStore::Install(SettingsStore::Open(file));
    const PlayerList stored = PlayerUtils().Load();
    EXPECT_EQ(stored[4]->Stars, 1);
    EXPECT_EQ(stored[4]->HightScore, 50000);
    for (int level = 11; level <= 13; ++level) {
        EXPECT_EQ(stored[level - 1]->Stars, 3) << level;
        EXPECT_EQ(stored[level - 1]->HightScore, 90000 + level) << level;
    }
    EXPECT_FALSE(stored[13]->Locked) << "level 14, opened by A's win of 13";
    EXPECT_EQ(b[12]->Stars, 3) << "B's own records now show A's levels too";
}

}  // namespace
}  // namespace velmora
