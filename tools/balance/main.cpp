// velmora-balance: the two player models over every level, in parallel worker processes,
// into one CSV and one PNG chart, with the levels outside their designed bands named.
//
// The engine is one per process, so the workers are processes: each is forked before any
// game runs and plays its share of the levels, writing one line per game to a pipe.
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "balance/Report.h"
#include "platform/core/TextResources.h"
#include "velmora-sim/Bot.h"
#include "velmora-sim/Simulator.h"

using namespace velmora;

namespace {

struct Options {
    int first = 1, last = 500;
    int games = 20;
    int jobs = 0;  // 0: one per core
    std::uint64_t seed = 1;
    bool model[balance::kModelCount] = {true, true};
    std::filesystem::path out = "balance-report";
};

// Plain text with no tie to the code: the defaults, bands, think times and seed formula repeat
// Options, WinBand, ModelBot and Work, and must be changed along with them.
const char* kHelp =
    "velmora-balance: plays every level with two player models and reports how it went.\n"
    "\n"
    "  velmora-balance [--levels A-B] [--games K] [--jobs N] [--seed S]\n"
    "                  [--model casual|skilled|both] [--out DIR]\n"
    "\n"
    "The models: casual, the random bot thinking 2.0 s a move (any swap the game accepts);\n"
    "skilled, the greedy bot thinking 1.0 s a move.\n"
    "Defaults: levels 1-500, 20 games a level per model, one worker process per core, seed 1,\n"
    "both models, DIR = balance-report. Game g (from 0) of level L uses seed S + 1000 L + g for\n"
    "the game and the bot, so one game is repeated with\n"
    "  velmora-sim --bot random --pause 2.0 --arcade L --seed <S + 1000 L + g>   (casual)\n"
    "  velmora-sim --bot greedy --pause 1.0 --arcade L --seed <S + 1000 L + g>   (skilled)\n"
    "Writes DIR/balance.csv (one row per level, both models), DIR/balance.png (both win rates\n"
    "against their bands) and DIR/summary.txt (per range and model, then the targets missed\n"
    "and the digest of the maps played). The bands, casual / skilled wins:\n"
    "  levels 1-10 >= 95 % / >= 98 %;  11-30 75-95 % / >= 95 % (breathers 20, 30: 80-95 %);\n"
    "  31-500: ordinary 25-85 % / >= 85 %, every tenth level >= 80 % / >= 95 %,\n"
    "  hard levels (47, 72, ... every 25th) 10-30 % / >= 75 %.\n"
    "Over the ordinary levels of each hundred the skilled mean stars lie in 1.6-2.6; over\n"
    "101-500 the casual mean win rate lies in 40-60 % and a skilled win leaves at most 55 % of\n"
    "the clock; the casual win rate falls through each block of ten from 31.\n"
    "Exit status: 0 every level and range in band, 1 something out of band, 2 a bad command\n"
    "line, 3 a worker failed.\n";

// Returns what is wrong with the command line, or nothing when it is good. Options are applied as
// they are read, so a later one replaces an earlier one of the same name, and o may be half
// changed on failure. --help ends the process here.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i onto the value. A missing one comes back empty, which every option that takes a
        // value refuses, so no separate check is needed.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        auto number = [](const std::string& s, long long lo, long long hi, long long& v) {
            char* end = nullptr;
            errno = 0;
            v = std::strtoll(s.c_str(), &end, 10);
            // The whole text has to be a number: "12x" stops early at the x, and errno catches
            // what does not fit in a long long.
            return !s.empty() && errno == 0 && *end == 0 && v >= lo && v <= hi;
        };
        long long v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (a == "--levels") {
            const std::string s = next();
            const size_t dash = s.find('-');
            long long f = 0, l = 0;
            // Without a dash only f is read and serves as both ends, so "7" means 7-7. "5-" and
            // "-5" leave one half empty and are refused.
            if (dash == std::string::npos ? !number(s, 1, 500, f)
                                          : !number(s.substr(0, dash), 1, 500, f) ||
                                                !number(s.substr(dash + 1), 1, 500, l))
                return "--levels takes A-B within 1-500";
            o.first = int(f);
            o.last = dash == std::string::npos ? int(f) : int(l);
            if (o.last < o.first) return "--levels takes A-B with A <= B";
        } else if (a == "--games") {
            if (!number(next(), 1, 10000, v)) return "--games takes 1 to 10000";
            o.games = int(v);
        } else if (a == "--jobs") {
            if (!number(next(), 1, 1024, v)) return "--jobs takes 1 to 1024";
            o.jobs = int(v);
        } else if (a == "--seed") {
            if (!number(next(), 0, 1'000'000'000'000LL, v)) return "--seed takes a whole number";
            o.seed = std::uint64_t(v);
        } else if (a == "--model") {
            const std::string m = next();
            if (m != "casual" && m != "skilled" && m != "both")
                return "--model takes casual, skilled or both";
            o.model[balance::kCasual] = m != "skilled";
            o.model[balance::kSkilled] = m != "casual";
        } else if (a == "--out") {
            o.out = next();
            if (o.out.empty()) return "--out takes a folder";
        } else {
            return "unknown argument " + a;
        }
    }
    return std::nullopt;
}

// How each model plays: the bot and its mean think time.
sim::BotOptions ModelBot(int model) {
    sim::BotOptions b;
    b.kind =
        model == balance::kCasual ? sim::BotOptions::Kind::Random : sim::BotOptions::Kind::Greedy;
    b.pause = model == balance::kCasual ? 2.0 : 1.0;
    return b;
}

// The (level, model) pairs to play, in level order, both models of a level side by side.
std::vector<std::pair<int, int>> Tasks(const Options& o) {
    std::vector<std::pair<int, int>> tasks;
    for (int level = o.first; level <= o.last; ++level)
        for (int m = 0; m < balance::kModelCount; ++m)
            if (o.model[m]) tasks.emplace_back(level, m);
    return tasks;
}

// The workers share one counter of the tasks handed out, in memory mapped before the fork.
// Each takes the next task when it is done with one: a casual game runs about twice as long
// as a skilled one, so a fixed split left the skilled workers idle for the last third of a
// run. A game's result depends only on its level, model and seed, not on who plays it.
static_assert(std::atomic<int>::is_always_lock_free);

// A worker: the next task not yet taken, until none is left; one line per game on `fd`.
[[noreturn]] void Work(const Options& o, std::atomic<int>& next, int fd) {
    std::ostream quiet(nullptr);
    FILE* out = fdopen(fd, "w");
    if (!out) _exit(3);
    const auto tasks = Tasks(o);
    // fetch_add returns the old value, so no two workers get the same index. The counter runs past
    // the end by one for each worker that finds nothing left.
    for (size_t k; (k = size_t(next.fetch_add(1))) < tasks.size();) {
        const auto [level, model] = tasks[k];
        for (int g = 0; g < o.games; ++g) {
            // Depends only on S, the level and the game, so both models face the same seeds: with
            // S = 1, game 2 of level 3 uses 3003.
            const std::uint64_t seed = o.seed + 1000ull * std::uint64_t(level) + std::uint64_t(g);
            sim::Simulator s(quiet, seed);
            s.StartArcade(level);
            sim::BotOptions b = ModelBot(model);
            b.seed = seed;
            const sim::GameResult r = sim::PlayArcade(s, level, b);
            balance::GameLine line;
            line.model = model;
            line.level = level;
            line.game = g;
            line.won = r.won;
            line.stars = r.stars;
            line.score = r.score;
            line.time = r.timeUsed;
            line.clockLeft = r.clockLeft;
            line.moves = r.moves;
            line.reshuffles = r.reshuffles;
            line.unplayable = r.unplayable;
            std::fprintf(out, "%s\n", balance::FormatGameLine(line).c_str());
            std::fflush(out);
        }
    }
    // _exit does not flush stdio, so the file has to be closed first; this also ends the pipe that
    // the parent is reading.
    std::fclose(out);
    _exit(0);
}

}  // namespace

// Settles the command line, the maps and the output folder first, then forks the workers, gathers
// their lines until each pipe closes, collects their exit status and only then writes the report.
int main(int argc, char** argv) {
    Options o;
    if (auto bad = Parse(argc, argv, o)) {
        std::fprintf(stderr, "velmora-balance: %s (see --help)\n", bad->c_str());
        return 2;
    }
    const int tasks = int(Tasks(o).size());
    int jobs = o.jobs ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    // More workers than tasks would have nothing to do. There is at least one task, as Parse
    // accepts no empty range and leaves a model switched on.
    jobs = std::min(jobs, tasks);
    // The digest of the maps about to be played goes into the report, so that a report
    // can be matched to the maps it measured.
    const auto digest = balance::MapsDigest(TextResources::Root() / "Maps", o.first, o.last);
    if (!digest) {
        std::fprintf(stderr, "velmora-balance: cannot read the maps in %s\n",
                     (TextResources::Root() / "Maps").c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "velmora-balance: cannot make %s: %s\n", o.out.c_str(),
                     ec.message().c_str());
        return 2;
    }

    // The counter has to be in shared memory: with a private mapping each child would count in its
    // own copy, and every worker would play all the tasks.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("velmora-balance: mmap");
        return 3;
    }
    auto* next = new (shared) std::atomic<int>(0);

    // Text still in the buffers would be copied into each child, so they are emptied before the
    // fork.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> pids;
    std::vector<pollfd> fds;
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (pipe(p) != 0) {
            std::perror("velmora-balance: pipe");
            return 3;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("velmora-balance: fork");
            return 3;
        }
        if (pid == 0) {
            close(p[0]);
            // The child also inherits the read ends of earlier workers' pipes. Left open here,
            // they would keep those pipes from breaking if the parent went away.
            for (auto& f : fds) close(f.fd);
            Work(o, *next, p[1]);
        }
        // Closing the parent's copy is what lets the read below see the end of the pipe; otherwise
        // the loop would wait for ever. Doing it before the next fork also keeps later workers
        // from inheriting it.
        close(p[1]);
        pids.push_back(pid);
        fds.push_back({p[0], POLLIN, 0});
    }

    std::vector<balance::GameLine> games;
    std::vector<std::string> partial(fds.size());
    const int total = tasks * o.games;
    int open = int(fds.size()), reported = 0;
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("velmora-balance: poll");
            return 3;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // poll skips negative descriptors, so closed pipes can stay in the vector and the
            // indexes of fds and partial keep matching.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            // An error is treated like the end of the pipe; games lost that way show up in the
            // count below.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            partial[i].append(buf, size_t(n));
            for (size_t nl; (nl = partial[i].find('\n')) != std::string::npos;) {
                balance::GameLine g;
                // A line that does not parse is dropped without a word, but then the total falls
                // short and the run fails.
                if (balance::ParseGameLine(partial[i].substr(0, nl), g)) games.push_back(g);
                partial[i].erase(0, nl + 1);
            }
        }
        // Prints when the count has crossed a multiple of 500 since the last print, and once at
        // the end: after 510 the next is at 1000 or just past it.
        if (int(games.size()) != reported &&
            (int(games.size()) / 500 != reported / 500 || int(games.size()) == total)) {
            reported = int(games.size());
            std::fprintf(stderr, "\r%d of %d games", reported, total);
        }
    }
    std::fprintf(stderr, "\n");
    bool workersOk = true;
    for (pid_t pid : pids) {
        int status = 0;
        // All pipes have been read to their end by now, so no worker is stuck on a full one. The
        // wait comes before the check, so each child is collected even after one has failed.
        waitpid(pid, &status, 0);
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!workersOk || int(games.size()) != total) {
        std::fprintf(stderr, "velmora-balance: a worker failed (%zu of %d games reported)\n",
                     games.size(), total);
        return 3;
    }

    const auto stats = balance::Summarise(games, o.first, o.last);
    const std::string summary =
        balance::SummaryText(stats, balance::DigestLine(o.first, o.last, *digest));
    bool written = balance::WriteCsv(o.out / "balance.csv", stats) &&
                   balance::WriteChart(o.out / "balance.png", stats);
    if (FILE* f = std::fopen((o.out / "summary.txt").c_str(), "w")) {
        std::fputs(summary.c_str(), f);
        // fclose stands first so that it runs whatever happened before, and its result covers text
        // still in the buffer.
        written = std::fclose(f) == 0 && written;
    } else {
        written = false;
    }
    std::fputs(summary.c_str(), stdout);
    if (!written) {
        std::fprintf(stderr, "velmora-balance: cannot write the report in %s\n", o.out.c_str());
        return 3;
    }
    // The status follows the same tests as the "every level" line in SummaryText, so the two
    // agree.
    if (!balance::RangeProblems(stats).empty()) return 1;
    for (const auto& s : stats)
        if (!s.InBand()) return 1;
    return 0;
}
