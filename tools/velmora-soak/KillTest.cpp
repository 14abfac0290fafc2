/*
 * Kills a playing child process again and again and checks that its saved progress survives. The
 * parent forks one child per round; the child plays from the store in the folder, looks up each
 * won level in that store, writes it to the journal and then sends a byte through a pipe. The
 * parent times SIGKILL by those bytes, reaps the child, opens the same store and checks that the
 * progress text is whole and holds every journaled level. Store and journal carry over from round
 * to round.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayInvariants.h"
#include "Soak.h"
#include "SplitMix.h"
#include "board/GameState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "velmora-sim/Bot.h"
#include "velmora-sim/Simulator.h"

namespace fs = std::filesystem;

namespace velmora::soak {

namespace {

constexpr const char* kJournal = "journal";  // "won <level>" per confirmed save

// The progress text must be exactly what the game writes: 500 groups of
// "True|False,<int>,<int>,<int>,". Anything else means a save was torn or mixed.
std::optional<std::string> CheckProgressText(const std::string& data) {
    std::vector<std::string_view> fields;
    std::string_view rest(data);
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    // Each field ends with a comma, so a whole text leaves nothing over. A cut one such as
    // "True,3,12" yields True and 3, then stops here with 12 left.
    if (!rest.empty()) return "text after the last comma";
    if (fields.size() != 4 * std::size_t(PlayerUtils::LEVELS))
        return std::to_string(fields.size()) + " fields, not 2000";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view f = fields[i];
        if (i % 4 == 0) {
            if (f != "True" && f != "False")
                return "field " + std::to_string(i) + " is not True or False";
            continue;
        }
        int v = 0;
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
        // from_chars stops at the first character that does not fit, so 12x ends short of the
        // field's end; a number too big for int sets ec.
        if (f.empty() || ec != std::errc() || end != f.data() + f.size())
            return "field " + std::to_string(i) + " is not a number";
    }
    return std::nullopt;
}

// RunKillTest compares this count before and after opening the store and takes a change as damage,
// so files left from earlier do not matter.
int CountCorrupt(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

std::set<int> JournalLevels(const fs::path& folder) {
    std::set<int> won;
    std::ifstream in(folder / kJournal);
    std::string word;
    int level = 0;
    while (in >> word >> level)
        if (word == "won") won.insert(level);
    return won;
}

// Uses write directly because text in a stream buffer would die with the process; once write
// returns, the kernel has the line and SIGKILL cannot take it back. If the open fails, the level
// is just not claimed.
void AppendJournal(const fs::path& folder, int level) {
    const std::string line = "won " + std::to_string(level) + "\n";
    int fd = ::open((folder / kJournal).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
}

void Signal(int fd, char c) {
    if (fd >= 0) [[maybe_unused]]
        ssize_t n = ::write(fd, &c, 1);
}

}  // namespace

int RunKillChild(const fs::path& folder, std::uint64_t seed, int signalFd) {
    std::ostringstream quiet;
    sim::Simulator sim(quiet, seed);
    auto store = SettingsStore::Open(folder / "settings.db");
    // A child that returns before it is killed fails the round in the parent; 3 and 4 tell the
    // causes apart.
    if (!store) return 3;
    SettingsStore::Install(std::move(store));
    // The win panel saves into the list the map would have loaded: this player's progress.
    DataLoader::MyData = PlayerUtils().Load();

    // GameState can stay WIN for several frames; this lets out one 'E' per level and is reset
    // before the next one starts.
    bool endSignalled = false;
    std::string broken;
    PlayWatch watch;
    Engine::Get().AddLateFrameHook([&] {
        const GameController* gc = GameController::action;
        if (gc && gc->GameState == WIN && !endSignalled) {
            endSignalled = true;
            Signal(signalFd, 'E');
        }
        if (broken.empty())
            if (auto bad = watch.Check()) broken = *bad;
    });

    SplitMix rng(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (std::chrono::steady_clock::now() < until) {
        // The first level not yet won, as the map would offer it.
        PlayerList list = PlayerUtils().Load();
        // With stars 3, 1, 0 the loop stops at level 3. When all are won it stays at the last
        // level and plays that again.
        int level = 1;
        while (level < PlayerUtils::LEVELS && list[level - 1]->Stars > 0) ++level;
        endSignalled = false;
        sim.StartArcade(level);
        sim::BotOptions options;
        options.seed = rng.Next();
        options.pause = 0.05;
        const sim::GameResult r = sim::PlayArcade(sim, level, options);
        if (!broken.empty()) {
            std::fprintf(stderr, "kill child: invariant broken: %s\n", broken.c_str());
            return 4;
        }
        if (!r.won) continue;
        // Confirmed from the store itself before it is claimed.
        PlayerList saved =
            PlayerUtils().Parse(SettingsStore::Get().GetString(PlayerUtils::KEY_DATA));
        if (saved[level - 1]->Stars > 0) {
            // The order is save, journal, byte. A kill in between leaves at worst a saved level
            // that nobody claimed, which the check allows; journaling first could claim a level
            // that was never saved.
            AppendJournal(folder, level);
            Signal(signalFd, 'W');
        }
    }
    return 0;
}

int RunKillTest(int kills, const fs::path& folder, std::uint64_t seed, std::ostream& out) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        out << "kill test: cannot use the folder " << folder << "\n";
        return 1;
    }
    Log::SetEcho(false);
    SplitMix rng(seed);
    int atEnd = 0, afterSave = 0, midPlay = 0;
    std::size_t mostWon = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return 1;
        const std::uint64_t childSeed = rng.Next();
        // Text still buffered here would be copied into the child by fork.
        out.flush();
        const pid_t pid = ::fork();
        if (pid < 0) return 1;
        // The child leaves by _exit, so exit handlers and static destructors inherited from the
        // parent do not run. The parent closes its own copy of the write end, as otherwise read
        // would never report the child's death.
        if (pid == 0) {
            ::close(fds[0]);
            ::_exit(RunKillChild(folder, childSeed, fds[1]));
        }
        ::close(fds[1]);

        // When to kill: a third at a random moment of play, a third during a level's end
        // (between its win and the panel's save), a third just after a confirmed save.
        const int kind = rng.Below(3);
        // Gives 30 to 2529 ms. Both delays are drawn in every round, even when unused, so the
        // draws depend on the seed alone and not on timing.
        const int randomMs = 30 + rng.Below(2500);
        // A level's end takes a few milliseconds of real time headless: the kill lands
        // inside it, somewhere between the win and the next level's start.
        const int endDelayUs = rng.Below(4000);
        // Waits for one given byte up to a fixed deadline. Other bytes are read and dropped
        // without extending it: a wait for 'W' passes over the 'E' of the same level.
        auto waitFor = [&](char want, int timeoutMs) {
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            while (true) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                end - std::chrono::steady_clock::now())
                                .count();
                if (left <= 0) return false;
                pollfd p{fds[0], POLLIN, 0};
                if (::poll(&p, 1, int(left)) <= 0) return false;
                char c = 0;
                if (::read(fds[0], &c, 1) != 1) return false;  // the child ended
                if (c == want) return true;
            }
        };
        bool hit = false;
        if (kind == 0) {
            waitFor('\0', randomMs);  // nothing is ever sent as 0: just the wait
            ++midPlay;
        } else {
            // A round that gets no such byte within a minute is still killed, and is counted as
            // during play.
            hit = waitFor(kind == 1 ? 'E' : 'W', 60000);
            if (hit) {
                ::usleep(useconds_t(kind == 1 ? endDelayUs : endDelayUs / 2));
                ++(kind == 1 ? atEnd : afterSave);
            } else {
                ++midPlay;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        // Only death by SIGKILL is a good end. The status printed is the raw one: on Linux exit
        // code 4 shows as 1024, since the code sits in the second byte.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            out << "kill test: round " << k + 1 << ": the player ended by itself (status " << status
                << ")\n";
            return 1;
        }

        // The restart: what the next launch would find.
        const int corruptBefore = CountCorrupt(folder);
        Log::Clear();
        auto store = SettingsStore::Open(folder / "settings.db");
        if (!store) {
            out << "kill test: round " << k + 1 << ": the store does not open\n";
            return 1;
        }
        if (CountCorrupt(folder) != corruptBefore) {
            out << "kill test: round " << k + 1 << ": the store was found damaged\n";
            return 1;
        }
        const std::string data = store->GetString(PlayerUtils::KEY_DATA);
        std::set<int> won = JournalLevels(folder);
        // Both are empty when the kill came before the first save. A journaled level with empty
        // data does go in, and fails as 0 fields.
        if (!data.empty() || !won.empty()) {
            if (auto bad = CheckProgressText(data)) {
                out << "kill test: round " << k + 1 << ": \"DATA\" is not 500 records: " << *bad
                    << "\n";
                return 1;
            }
            PlayerList list = PlayerUtils().Parse(data);
            // Runs from the journal to the store only: a level won in the store but missing from
            // the journal is no fault.
            for (int level : won)
                if (list[level - 1]->Stars <= 0) {
                    out << "kill test: round " << k + 1 << ": level " << level
                        << " was saved as won and is lost\n";
                    return 1;
                }
        }
        mostWon = std::max(mostWon, won.size());
        // Closed before the next fork, so the next child opens the file alone and inherits no open
        // store.
        store.reset();
        // With 60 kills this reports after 25, 50 and 60.
        if ((k + 1) % 25 == 0 || k + 1 == kills)
            out << "kill test: " << k + 1 << " kills survived (" << midPlay << " during play, "
                << atEnd << " during a level's end, " << afterSave << " right after a save), "
                << won.size() << " levels won and kept\n";
    }
    out << "kill test: " << kills << " kills, store opened and \"DATA\" held 500 records after "
        << "each; " << mostWon << " levels confirmed won, none lost\n";
    return 0;
}

}  // namespace velmora::soak
