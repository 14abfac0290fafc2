#include "platform/services/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace velmora {
namespace {

unsigned Byte(std::string_view b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

unsigned long Be32(std::string_view b, std::size_t i) {
    return (static_cast<unsigned long>(Byte(b, i)) << 24) | (Byte(b, i + 1) << 16) |
           (Byte(b, i + 2) << 8) | Byte(b, i + 3);
}

unsigned Be16(std::string_view b, std::size_t i) {
    return (Byte(b, i) << 8) | Byte(b, i + 1);
}

PictureDecoder::Header SniffPng(std::string_view b) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return {};
    if (b.substr(12, 4) != "IHDR") return {};
    return {PictureDecoder::Format::Png, static_cast<long long>(Be32(b, 16)),
            static_cast<long long>(Be32(b, 20))};
}

PictureDecoder::Header SniffJpeg(std::string_view b) {
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return {};
    std::size_t i = 2;
    // Walk the segments up to the first frame header, which holds the size.
    while (i + 4 <= b.size()) {
        if (Byte(b, i) != 0xFF) return {};
        unsigned marker = Byte(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {};  // image data before any frame header
        unsigned length = Be16(b, i + 2);
        if (length < 2) return {};
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > b.size()) return {};
            return {PictureDecoder::Format::Jpeg, static_cast<long long>(Be16(b, i + 7)),
                    static_cast<long long>(Be16(b, i + 5))};
        }
        i += 2 + length;
    }
    return {};
}

void InitCodecsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

PictureDecoder::Header PictureDecoder::Sniff(std::string_view bytes) {
    Header h = SniffPng(bytes);
    return h.format != Format::Unknown ? h : SniffJpeg(bytes);
}

bool PictureDecoder::Decode(std::string_view bytes, int maxSide, Picture& out, std::string& error) {
    Header h = Sniff(bytes);
    if (h.format == Format::Unknown) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    if (h.width <= 0 || h.height <= 0 || h.width > maxSide || h.height > maxSide) {
        error = "picture of " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                " is over the limit of " + std::to_string(maxSide);
        return false;
    }
    InitCodecsOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = "cannot read the picture bytes";
        return false;
    }
    // The format's own loader: IMG_LoadTyped_RW would still try every format whose
    // detector matches, so a broken JPEG holding "<svg" went to the SVG rasteriser.
    SDL_Surface* loaded = h.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        error = std::string("picture does not decode: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("picture does not convert: ") + SDL_GetError();
        return false;
    }
    bool fits = rgba->w > 0 && rgba->h > 0 && rgba->w <= maxSide && rgba->h <= maxSide;
    if (fits) {
        out.w = rgba->w;
        out.h = rgba->h;
        out.px.assign(static_cast<std::size_t>(out.w) * out.h, 0);
        SDL_LockSurface(rgba);
        for (int y = 0; y < out.h; ++y) {
            const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
            std::memcpy(&out.px[static_cast<std::size_t>(y) * out.w], row,
                        static_cast<std::size_t>(out.w) * 4);
        }
        SDL_UnlockSurface(rgba);
    } else {
        error = "decoded picture is over the limit";
    }
    SDL_FreeSurface(rgba);
    return fits;
}

}  // namespace velmora
