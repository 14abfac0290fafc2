// makeman: writes the manual page of the game.
//
//   makeman OUT_FILE      writes velmora(6) in roff to OUT_FILE
//
// The build runs it, so the manual page says what `velmora --help` says.
#include <cstdio>
#include <fstream>

#include "platform/sdl/CommandLine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeman OUT_FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << velmora::sdl::ManPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "makeman: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
