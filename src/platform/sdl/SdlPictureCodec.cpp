#include "platform/sdl/SdlPictureCodec.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/ImageLibrary.h"

namespace velmora::sdl {
namespace {

class SdlImage final : public PictureCodec {
  public:
    bool Decode(std::string_view bytes, PictureDecoder::Format format, Picture& out,
                std::string& error) const override {
        const ImageLibrary* img = ImageLibrary::Get();
        if (!img) {
            error = std::string("pictures cannot be decoded: ") + SDL_GetError();
            return false;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
            error = "cannot read the picture bytes";
            return false;
        }
        // The format's own loader: IMG_LoadTyped_RW would still try every format whose
        // detector matches, so a broken JPEG holding "<svg" went to the SVG rasteriser.
        SDL_Surface* loaded =
            format == PictureDecoder::Format::Png ? img->loadPng(rw) : img->loadJpg(rw);
        SDL_RWclose(rw);
        if (!loaded) {
            error = std::string("picture does not decode: ") + SDL_GetError();
            return false;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) {
            error = std::string("picture does not convert: ") + SDL_GetError();
            return false;
        }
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
        SDL_FreeSurface(rgba);
        return true;
    }

    // SDL_image reports a failed decode through SDL's per-thread error text. SDL frees
    // that text when one of its own threads ends, but the web client's workers are plain
    // std::threads, so each frees its copy here before it ends (else every worker that
    // ever saw a bad picture leaks it).
    void ThreadEnds() const override { SDL_TLSCleanup(); }
};

}  // namespace

const PictureCodec& SdlImageCodec() {
    static const SdlImage codec;
    return codec;
}

}  // namespace velmora::sdl
