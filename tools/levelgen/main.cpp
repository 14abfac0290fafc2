// levelgen: writes, checks and validates the game's level maps and world-map positions.
//
//   levelgen OUTDIR [--mappos FILE]          write Maps files 1..500 and classic into OUTDIR
//   levelgen --mappos FILE                   write the world-map button positions
//   levelgen --check OUTDIR [--mappos FILE]  compare with what would be written, byte for byte
//   levelgen --validate DIR [--mappos FILE]  check the rules every shipped board must keep
//   levelgen --summary                       print the per-level design table
//   levelgen --selftest                      show that the rules reject broken boards
//   levelgen --estimate FROM TO RUNS         rough win rates of a greedy player, for tuning
//
// Output is the same on every machine: all randomness comes from a fixed-seed splitmix64.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Curve.h"
#include "Designer.h"
#include "Estimator.h"
#include "MapPath.h"
#include "SelfTest.h"
#include "Shapes.h"
#include "Summary.h"
#include "Validator.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

struct Output {
    std::string name;
    std::string text;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "levelgen: %s\n", message.c_str());
    return 1;
}

// The outlines are drawn by hand; a drawing that breaks a board rule must never reach a
// level file, so the library is checked before anything is written or compared.
std::vector<std::string> CheckShapeLibrary() {
    std::vector<std::string> problems;
    for (const Shape& s : ShapeLibrary()) {
        for (bool mirrored : {false, true}) {
            for (const std::string& p :
                 CheckBoardRules(ShapeBoard(s, mirrored), BoardKind::kOutline)) {
                problems.push_back(std::string(s.name) + ": " + p);
            }
        }
    }
    return problems;
}

std::vector<Output> MapOutputs() {
    std::vector<Output> out;
    const auto levels = DesignArcadeLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        out.push_back({std::to_string(i + 1), FormatBoard(levels[i])});
    out.push_back({"classic", FormatBoard(ClassicBoard())});
    return out;
}

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Refuses to write anything that breaks a rule: the generated boards are validated first.
int WriteAll(const std::optional<fs::path>& dir, const std::optional<fs::path>& mappos) {
    if (dir) {
        const auto outputs = MapOutputs();
        for (const Output& o : outputs) {
            std::string error;
            const auto board = ParseMapText(o.text, error);
            if (!board) return Fail("generated " + o.name + ": " + error);
            const auto kind = o.name == "classic" ? BoardKind::kClassic : BoardKind::kArcade;
            for (const std::string& p : CheckBoardRules(*board, kind))
                return Fail("generated " + o.name + ": " + p);
        }
        std::error_code ec;
        fs::create_directories(*dir, ec);
        for (const Output& o : outputs) {
            if (!WriteText(*dir / o.name, o.text))
                return Fail("cannot write " + (*dir / o.name).string());
        }
        std::printf("wrote %zu map files to %s\n", outputs.size(), dir->string().c_str());
    }
    if (mappos) {
        const auto points = DesignMapPath();
        for (const std::string& p : CheckMapPath(points)) return Fail("generated positions: " + p);
        if (!WriteText(*mappos, FormatMapPath(points)))
            return Fail("cannot write " + mappos->string());
        std::printf("wrote %zu map positions to %s\n", points.size(), mappos->string().c_str());
    }
    return 0;
}

int CheckAll(const fs::path& dir, const std::optional<fs::path>& mappos) {
    std::vector<Output> expected = MapOutputs();
    for (Output& o : expected) o.name = (dir / o.name).string();
    if (mappos) expected.push_back({mappos->string(), FormatMapPath(DesignMapPath())});
    for (const Output& o : expected) {
        const auto actual = ReadText(o.name);
        if (!actual) return Fail(o.name + " is missing; regenerate with levelgen");
        if (*actual != o.text)
            return Fail(o.name + " differs from what levelgen writes; regenerate");
    }
    std::printf("all %zu files match the generator\n", expected.size());
    return 0;
}

int ValidateAll(const fs::path& dir, const std::optional<fs::path>& mappos) {
    auto problems = ValidateMapDirectory(dir);
    if (mappos) {
        std::string error;
        const auto text = ReadText(*mappos);
        if (!text) {
            problems.push_back(mappos->string() + ": missing");
        } else if (auto points = ParseMapPath(*text, error); !error.empty()) {
            problems.push_back(mappos->string() + ": " + error);
        } else {
            for (const std::string& p : CheckMapPath(points))
                problems.push_back(mappos->string() + ": " + p);
        }
    }
    for (const std::string& p : problems) std::fprintf(stderr, "levelgen: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("all boards%s keep every rule\n", mappos ? " and map positions" : "");
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: levelgen OUTDIR [--mappos FILE]\n"
                 "       levelgen --mappos FILE\n"
                 "       levelgen --check OUTDIR [--mappos FILE]\n"
                 "       levelgen --validate DIR [--mappos FILE]\n"
                 "       levelgen --summary | --selftest\n"
                 "       levelgen --estimate FROM TO RUNS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<fs::path> mappos;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mappos") {
            if (i + 1 >= args.size()) return Usage();
            mappos = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    if (const auto problems = CheckShapeLibrary(); !problems.empty()) {
        for (const std::string& p : problems) Fail("outline " + p);
        return 1;
    }
    if (args.size() == 1 && args[0] == "--summary") return PrintSummary();
    if (args.size() == 1 && args[0] == "--selftest") return RunSelfTest();
    if (args.size() == 4 && args[0] == "--estimate") {
        const int from = std::atoi(args[1].c_str()), to = std::atoi(args[2].c_str());
        const int runs = std::atoi(args[3].c_str());
        if (from < 1 || to > kLevelCount || from > to || runs < 1) return Usage();
        return PrintEstimates(from, to, runs);
    }
    if (args.size() == 2 && args[0] == "--check") return CheckAll(args[1], mappos);
    if (args.size() == 2 && args[0] == "--validate") return ValidateAll(args[1], mappos);
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) return WriteAll(fs::path(args[0]), mappos);
    if (args.empty() && mappos) return WriteAll(std::nullopt, mappos);
    return Usage();
}
