/*
 * Draws simple pictures in memory and saves them as PNG files. All drawing ends in Set, the one
 * place that writes pixels, and it drops whatever falls outside the picture, so Rect, Line and
 * Text may run over the edges. WritePng then turns the finished pixels into a zlib stream and
 * wraps it in chunks, each with its length and checksum. Colours are 0xRRGGBB throughout.
 */
#include "balance/Png.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace velmora::balance {

namespace {

// Works a byte at a time through a table built on the first call. The result is the bare register:
// the caller still has to flip all its bits, as Chunk does, to get the CRC that PNG stores.
std::uint32_t Crc(const std::uint8_t* p, size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    static std::uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Be32(out, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so the two are joined before
    // Crc sees them.
    std::string body = std::string(type, 4) + data;
    out += body;
    Be32(out, Crc(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

// Glyphs of 3 x 5 pixels, one row of three bits per 3-bit group, top row in the high bits.
struct GlyphBits {
    char c;
    std::uint16_t bits;
};
constexpr GlyphBits kGlyphs[] = {
    {'0', 0b111'101'101'101'111}, {'1', 0b010'110'010'010'111}, {'2', 0b111'001'111'100'111},
    {'3', 0b111'001'111'001'111}, {'4', 0b101'101'111'001'001}, {'5', 0b111'100'111'001'111},
    {'6', 0b111'100'111'101'111}, {'7', 0b111'001'010'010'010}, {'8', 0b111'101'111'101'111},
    {'9', 0b111'101'111'001'111}, {'A', 0b010'101'111'101'101}, {'B', 0b110'101'110'101'110},
    {'C', 0b011'100'100'100'011}, {'D', 0b110'101'101'101'110}, {'E', 0b111'100'110'100'111},
    {'F', 0b111'100'110'100'100}, {'G', 0b011'100'101'101'011}, {'H', 0b101'101'111'101'101},
    {'I', 0b111'010'010'010'111}, {'J', 0b001'001'001'101'010}, {'K', 0b101'101'110'101'101},
    {'L', 0b100'100'100'100'111}, {'M', 0b101'111'111'101'101}, {'N', 0b110'101'101'101'101},
    {'O', 0b010'101'101'101'010}, {'P', 0b110'101'110'100'100}, {'Q', 0b010'101'101'110'011},
    {'R', 0b110'101'110'101'101}, {'S', 0b011'100'010'001'110}, {'T', 0b111'010'010'010'010},
    {'U', 0b101'101'101'101'111}, {'V', 0b101'101'101'101'010}, {'W', 0b101'101'111'111'101},
    {'X', 0b101'101'010'101'101}, {'Y', 0b101'101'010'010'010}, {'Z', 0b111'001'010'100'111},
    {'%', 0b101'001'010'100'101}, {'.', 0b000'000'000'000'010}, {'-', 0b000'000'111'000'000},
    {'/', 0b001'001'010'100'100}, {':', 0b000'010'000'010'000},
};

std::uint16_t Glyph(char c) {
    for (const GlyphBits& g : kGlyphs)
        if (g.c == c) return g.bits;
    // A character without a glyph gives no pixels, yet Text still moves on by a cell; that is how
    // a space is drawn.
    return 0;
}

}  // namespace

Image::Image(int width, int height, std::uint32_t fill)
    : w(width), h(height), rgb(size_t(width) * size_t(height) * 3) {
    Rect(0, 0, w - 1, h - 1, fill);
}

void Image::Set(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    p[0] = std::uint8_t(c >> 16);
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
}

void Image::Rect(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = std::max(0, std::min(y0, y1)); y <= std::min(h - 1, std::max(y0, y1)); ++y)
        for (int x = std::max(0, std::min(x0, x1)); x <= std::min(w - 1, std::max(x0, x1)); ++x)
            Set(x, y, c);
}

void Image::Line(int x0, int y0, int x1, int y1, std::uint32_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err tracks how far the pixels have strayed from the true line; dy is negative so that both
    // tests below can share it. From (0,0) to (3,1) it starts at 2 and the pixels are (0,0),
    // (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

int Image::Text(int x, int y, const char* text, std::uint32_t c, int scale) {
    int cx = x;
    for (const char* p = text; *p; ++p) {
        const std::uint16_t g = Glyph(*p);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g >> (14 - (row * 3 + col)) & 1)
                    Rect(cx + col * scale, y + row * scale, cx + col * scale + scale - 1,
                         y + row * scale + scale - 1, c);
        // Three columns and an empty one. The returned width includes that last gap, so at scale 2
        // each character takes 8 pixels.
        cx += 4 * scale;
    }
    return cx - x;
}

bool WritePng(const std::filesystem::path& path, const Image& img) {
    // Filter byte 0 before every row, then the rows in stored deflate blocks of at most 65535.
    std::string raw;
    raw.reserve(size_t(img.h) * (size_t(img.w) * 3 + 1));
    for (int y = 0; y < img.h; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&img.rgb[size_t(y) * size_t(img.w) * 3]),
                   size_t(img.w) * 3);
    }
    std::string z = "\x78\x01";
    // Testing pos == 0 as well gives even empty data one final block; 100000 bytes make blocks of
    // 65535 and 34465.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        // Bit 0 marks the final block and the type bits stay 0 for stored. The length and its
        // complement follow low byte first, unlike the numbers that Be32 writes.
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    // Adler-32 runs over the unpacked bytes, filter bytes included. They are read as unsigned
    // because a negative char would spoil the sums.
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, std::uint32_t(img.w));
    Be32(ihdr, std::uint32_t(img.h));
    ihdr += std::string("\x08\x02\x00\x00\x00",
                        5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}

}  // namespace velmora::balance
