#include "platform/web/StbPictureCodec.h"

#include <climits>
#include <cstring>

// Only the two formats the decoder admits; no file access, the bytes are in memory. The
// failure text is per thread (stb_image keeps it in a thread_local under C++11), so workers
// decoding at once do not see each other's reasons.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

namespace velmora::web {
namespace {

class StbImage final : public PictureCodec {
  public:
    bool Decode(std::string_view bytes, PictureDecoder::Format, Picture& out,
                std::string& error) const override {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            error = "picture bytes too large";
            return false;
        }
        int w = 0, h = 0, channels = 0;
        stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        if (!px) {
            const char* why = stbi_failure_reason();
            error = std::string("picture does not decode: ") + (why ? why : "unknown");
            return false;
        }
        out.w = w;
        out.h = h;
        out.px.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        // Bytes R, G, B, A in memory: the bank's own order.
        std::memcpy(out.px.data(), px, out.px.size() * 4);
        stbi_image_free(px);
        return true;
    }
};

}  // namespace

const PictureCodec& StbImageCodec() {
    static const StbImage codec;
    return codec;
}

}  // namespace velmora::web
