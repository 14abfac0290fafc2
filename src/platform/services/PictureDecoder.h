#pragma once
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace velmora {

// Turns downloaded bytes into a Picture. Only PNG and JPEG are accepted, and the size in
// the file's header is checked before anything is decoded, so a small file that claims
// to be huge never gets to allocate.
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
    static bool Decode(std::string_view bytes, int maxSide, Picture& out, std::string& error);
};

}  // namespace velmora
