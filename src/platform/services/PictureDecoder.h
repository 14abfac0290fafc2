#pragma once
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace velmora {

class PictureCodec;

// Turns downloaded bytes into a Picture. Only PNG and JPEG are accepted, and the size in
// the file's header is checked before anything is decoded, so a small file that claims
// to be huge never gets to allocate. The pixels themselves come from the codec that the
// backend installed (SDL_image on the desktop, stb_image in the browser): the services
// stay free of any one backend's libraries.
class PictureDecoder {
  public:
    enum class Format { Unknown, Png, Jpeg };
    struct Header {
        Format format = Format::Unknown;
        long long width = 0;
        long long height = 0;
    };

    // Reads the format and size from the header; format Unknown when it cannot.
    static Header Sniff(std::string_view bytes);
    // Decodes into `out` (RGBA, row 0 at the top). On failure returns false and says why.
    // Safe to call from any thread once a codec is installed.
    static bool Decode(std::string_view bytes, int maxSide, Picture& out, std::string& error);

    // The backend installs its codec before any request starts and keeps it alive for
    // the rest of the process; nullptr removes it (Decode then refuses every picture).
    static void InstallCodec(const PictureCodec* codec);
    static const PictureCodec* InstalledCodec();
    // A thread that called Decode calls this just before it ends; see PictureCodec.
    static void ThreadEnds();
};

// The pixel decoding of one backend. Decode only ever sees bytes whose header Sniff read
// as `format` with both sides within the caller's limit.
class PictureCodec {
  public:
    virtual ~PictureCodec() = default;
    virtual bool Decode(std::string_view bytes, PictureDecoder::Format format, Picture& out,
                        std::string& error) const = 0;
    // Some codecs keep state per thread (SDL_image reports errors through SDL's per-thread
    // error text, which SDL frees only for threads it started itself). Worker threads of
    // our own call this before they end so such a codec can let go of it.
    virtual void ThreadEnds() const {}
};

}  // namespace velmora
