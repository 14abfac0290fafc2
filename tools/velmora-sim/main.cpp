// velmora-sim: the play scene headless, driven by a script or a replay file, or by the bot.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "velmora-sim/Bot.h"
#include "velmora-sim/Manual.h"
#include "velmora-sim/ReplayRecorder.h"
#include "velmora-sim/SimScript.h"
#include "velmora-sim/Simulator.h"

using namespace velmora::sim;

namespace {

// Filled by ParseArgs and only read afterwards. The defaults double as marks for "not given":
// arcade 0 and an empty bot cannot be typed, so the cross-checks that end ParseArgs can tell
// whether the option was there.
struct Options {
    bool help = false;
    std::string script;  // empty or "-": standard input
    std::optional<BotOptions::Kind> bot;
    int arcade = 0;
    int games = 1;
    std::uint64_t seed = 1;
    double pause = BotOptions{}.pause;
    std::string record;  // a replay file to write
};

int Usage(const std::string& message) {
    std::fprintf(stderr, "velmora-sim: %s (see velmora-sim --help)\n", message.c_str());
    return kExitBadScript;
}

template <class T>
bool Number(const std::string& text, T& out) {
    std::istringstream in(text);
    in >> out;
    return in && in.peek() == EOF && (text.empty() || text[0] != '-');
}

std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then passes over it. At the end of the
        // arguments it returns nothing, which each option turns into its own message.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--bot") {
            auto v = value();
            if (v == "greedy")
                o.bot = BotOptions::Kind::Greedy;
            else if (v == "random")
                o.bot = BotOptions::Kind::Random;
            else
                return "--bot takes greedy or random";
        } else if (a == "--arcade") {
            auto v = value();
            if (!v || !Number(*v, o.arcade) || o.arcade < 1 || o.arcade > 500)
                return "--arcade takes a level 1 to 500";
        } else if (a == "--games") {
            auto v = value();
            if (!v || !Number(*v, o.games) || o.games < 1 || o.games > 1000000)
                return "--games takes a count from 1";
        } else if (a == "--seed") {
            auto v = value();
            if (!v || !Number(*v, o.seed)) return "--seed takes a whole number";
        } else if (a == "--pause") {
            auto v = value();
            if (!v || !Number(*v, o.pause) || o.pause < 0 || o.pause > 60)
                return "--pause takes 0 to 60 seconds";
        } else if (a == "--record") {
            auto v = value();
            if (!v || v->empty()) return "--record takes a file name";
            o.record = *v;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return "unknown option " + a;
        } else if (o.script.empty()) {
            o.script = a;
        } else {
            return "one script at a time";
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (o.bot && o.arcade == 0) return "--bot needs --arcade N";
    if (o.bot && !o.script.empty()) return "--bot plays by itself; give no script";
    if (!o.bot && o.arcade != 0) return "--arcade goes with --bot (in a script, write: arcade N)";
    return std::nullopt;
}

// Finishes the recording before saving it, so it is called after play has ended. When it returns
// false, both callers give up with kExitFailed.
bool Record(Simulator& sim, ReplayRecorder& rec, const std::string& path) {
    sim.FinishRecording();
    std::string error;
    if (!rec.Save(path, &error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Plays each game on a fresh Simulator. Needs o.bot to be set, which main checks. A lost game
// still gives kExitOk; only a failed save changes the status.
int RunBot(const Options& o) {
    BotOptions b;
    b.kind = *o.bot;
    b.pause = o.pause;
    int wins = 0;
    for (int g = 0; g < o.games; ++g) {
        // Simulator and bot share this seed: --seed 5 --games 3 plays with 5, 6 and 7, so --seed 7
        // alone starts from the third game's seed.
        const std::uint64_t seed = o.seed + std::uint64_t(g);
        Simulator sim(std::cout, seed);
        std::optional<ReplayRecorder> rec;
        // Only the first game is recorded: one replay per file.
        if (!o.record.empty() && g == 0) {
            rec.emplace(seed,
                        "bot " +
                            std::string(b.kind == BotOptions::Kind::Greedy ? "greedy" : "random") +
                            ", arcade " + std::to_string(o.arcade));
            sim.SetRecorder(&*rec);
        }
        sim.StartArcade(o.arcade);
        b.seed = seed;
        GameResult r = PlayArcade(sim, o.arcade, b);
        wins += r.won;
        std::printf("%s\n", FormatResult(r, g + 1).c_str());
        // Sends each result out as its game ends, also when stdout is a pipe and would hold it
        // back.
        std::fflush(stdout);
        if (rec && !Record(sim, *rec, o.record)) return kExitFailed;
    }
    if (o.games > 1) std::printf("level %d won %d of %d\n", o.arcade, wins, o.games);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto bad = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), o))
        return Usage(*bad);
    // Comes after ParseArgs, so help is shown only when the rest of the line is valid: --help
    // --bot greedy is refused for want of --arcade.
    if (o.help) {
        std::fputs(kManual, stdout);
        return kExitOk;
    }
    if (o.bot) return RunBot(o);

    std::ostringstream text;
    if (o.script.empty() || o.script == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) return Usage("cannot read " + o.script);
        text << in.rdbuf();
    }
    // The whole script is parsed before the Simulator is made, so a mistake on the last line stops
    // the run before any of it is played.
    SimParseResult parsed = ParseSimScript(text.str());
    if (!parsed.ok()) {
        std::fprintf(stderr, "velmora-sim: %s\n", parsed.error->Text().c_str());
        return kExitBadScript;
    }
    Simulator sim(std::cout);
    std::optional<ReplayRecorder> rec;
    if (!o.record.empty()) {
        rec.emplace(1, o.script.empty() ? "standard input" : o.script);
        sim.SetRecorder(&*rec);
    }
    const int status = sim.Run(*parsed.script);
    if (status != kExitOk) std::fprintf(stderr, "velmora-sim: %s\n", sim.Error().c_str());
    // A script that failed still gets its replay saved. A failed save replaces the script's own
    // status.
    if (rec && !Record(sim, *rec, o.record)) return kExitFailed;
    return status;
}
