// velmora-soak: long play under the invariant checks, and the kill test of saved progress.
//
//   velmora-soak --levels N [--seed S] [--pause SECONDS]
//       the bot plays until N levels are played (arcade and classic, greedy and random),
//       checking the play invariants after every frame
//   velmora-soak --kills N [--folder DIR] [--seed S]
//       N rounds of: a player plays with its progress in DIR (a new temporary folder when
//       not given), is killed with SIGKILL, and the progress is checked as a restart finds it
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Soak.h"

namespace {

template <class T>
bool Number(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "velmora-soak: %s\n"
                 "usage: velmora-soak --levels N [--seed S] [--pause SECONDS]\n"
                 "       velmora-soak --kills N [--folder DIR] [--seed S]\n",
                 why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 0, kills = 0;
    std::uint64_t seed = 1;
    double pause = 0.1;
    std::string folder;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); i += 2) {  // every option takes a value
        const std::string& a = args[i];
        const std::optional<std::string> v =
            i + 1 < args.size() ? std::optional<std::string>(args[i + 1]) : std::nullopt;
        if (a == "--levels") {
            if (!v || !Number(*v, levels) || levels < 1 || levels > 10000000)
                return Usage("--levels takes a count from 1");
        } else if (a == "--kills") {
            if (!v || !Number(*v, kills) || kills < 1 || kills > 100000)
                return Usage("--kills takes a count from 1");
        } else if (a == "--seed") {
            if (!v || !Number(*v, seed)) return Usage("--seed takes a whole number");
        } else if (a == "--pause") {
            if (!v) return Usage("--pause takes seconds");
            char* end = nullptr;
            pause = std::strtod(v->c_str(), &end);
            if (end != v->c_str() + v->size() || !(pause >= 0 && pause <= 10))
                return Usage("--pause takes 0 to 10 seconds");
        } else if (a == "--folder") {
            // Only ever a folder of our own: created if missing, never emptied.
            if (!v || v->empty() || v->find('\0') != std::string::npos)
                return Usage("--folder takes a folder");
            folder = *v;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    if ((levels > 0) == (kills > 0)) return Usage("give --levels or --kills");
    if (levels > 0) return velmora::soak::RunSoak(levels, seed, pause, std::cout);

    std::filesystem::path dir = folder;
    if (dir.empty()) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "velmora-kill-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return Usage("cannot make a temporary folder");
        dir = tmpl;
    }
    std::cout << "kill test: progress in " << dir.string() << "\n";
    const int status = velmora::soak::RunKillTest(kills, dir, seed, std::cout);
    if (folder.empty() && status == 0) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);  // ours, made above
    }
    return status;
}
