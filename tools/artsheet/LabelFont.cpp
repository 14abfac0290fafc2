/*
 * Stamps captions into an RGBA image from glyphs written as strings of '#' and '.'. Drawing looks
 * up one glyph for each byte of the text, walks its 35 characters as seven rows of five and sets
 * the pixels marked '#', leaving the others as they were. Pixels that fall outside the image are
 * dropped, so a caption may run over an edge.
 */
#include "LabelFont.h"

#include <cctype>

namespace {

// Seven rows per glyph, five columns, '#' set.
const char* Glyph(char c) {
    // Lower case letters share the capitals' pictures. The cast matters because toupper is
    // undefined for negative values other than EOF, which a plain char can hold. A character
    // without a picture, a space included, gets the blank glyph, so the result is never null.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        // clang-format off
        case '0': return ".###.#...##..###.#.###..##...#.###.";
        case '1': return "..#...##....#....#....#....#...###.";
        case '2': return ".###.#...#....#...#...#...#...#####";
        case '3': return "####.....#...#...##.....##...#.###.";
        case '4': return "...#...##..#.#.#..#.#####...#....#.";
        case '5': return "######....####.....#....##...#.###.";
        case '6': return "..##..#...#....####.#...##...#.###.";
        case '7': return "#####....#...#...#...#....#....#...";
        case '8': return ".###.#...##...#.###.#...##...#.###.";
        case '9': return ".###.#...##...#.####....#...#..##..";
        case 'A': return ".###.#...##...#######...##...##...#";
        case 'B': return "####.#...##...#####.#...##...#####.";
        case 'C': return ".###.#...##....#....#....#...#.###.";
        case 'D': return "###..#..#.#...##...##...##..#.###..";
        case 'E': return "######....#....####.#....#....#####";
        case 'F': return "######....#....####.#....#....#....";
        case 'G': return ".###.#...##....#.####...##...#.####";
        case 'H': return "#...##...##...#######...##...##...#";
        case 'I': return ".###...#....#....#....#....#...###.";
        case 'J': return "..###...#....#....#....##..#..##...";
        case 'K': return "#...##..#.#.#..##...#.#..#..#.#...#";
        case 'L': return "#....#....#....#....#....#....#####";
        case 'M': return "#...###.###.#.##.#.##...##...##...#";
        case 'N': return "#...##...###..##.#.##..###...##...#";
        case 'O': return ".###.#...##...##...##...##...#.###.";
        case 'P': return "####.#...##...#####.#....#....#....";
        case 'Q': return ".###.#...##...##...##.#.##..#..##.#";
        case 'R': return "####.#...##...#####.#.#..#..#.#...#";
        case 'S': return ".####.....#.....###......#....####.";
        case 'T': return "#####..#....#....#....#....#....#..";
        case 'U': return "#...##...##...##...##...##...#.###.";
        case 'V': return "#...##...##...##...##...#.#.#...#..";
        case 'W': return "#...##...##...##.#.##.#.##.#.#.#.#.";
        case 'X': return "#...##...#.#.#...#...#.#.#...##...#";
        case 'Y': return "#...##...#.#.#...#....#....#....#..";
        case 'Z': return "#####....#...#...#...#...#....#####";
        case '_': return "..............................#####";
        case '-': return "...............###.................";
        case '.': return "..............................##...";
        default: return "...................................";
            // clang-format on
    }
}

}  // namespace

// The buffer must hold at least w * h * 4 bytes, as pixels are checked only against w and h. The
// colour is 0xRRGGBB, and the pixels set become fully opaque.
int DrawLabel(std::vector<std::uint8_t>& rgba, int w, int h, int x, int y, std::string_view text,
              std::uint32_t rgb) {
    int cx = x;
    for (char ch : text) {
        const char* g = Glyph(ch);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                // Glyphs are stored row by row: row 3, column 2 is character 3 * 5 + 2 = 17.
                if (g[r * 5 + c] != '#') continue;
                int px = cx + c, py = y + r;
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                std::uint8_t* p = &rgba[(size_t(py) * w + px) * 4];
                p[0] = (rgb >> 16) & 0xFF;
                p[1] = (rgb >> 8) & 0xFF;
                p[2] = rgb & 0xFF;
                p[3] = 255;
            }
        // Five columns and a blank one. The last character adds its gap too, so three characters
        // return 18.
        cx += 6;
    }
    return cx - x;
}
