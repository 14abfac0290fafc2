// Picture decoding of downloaded bytes: any body, as a promotion picture the server (or
// something between it and us) sent.
#include <string>

#include "FuzzSupport.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/services/PictureDecoder.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    PictureDecoder::InstallCodec(&sdl::SdlImageCodec());  // as the desktop program does
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string bytes = fuzz::Text(data, size);
    constexpr int kMaxSide = 512;  // small, so a file that claims more is refused early

    PictureDecoder::Header h = PictureDecoder::Sniff(bytes);
    Picture picture;
    std::string error;
    const bool ok = PictureDecoder::Decode(bytes, kMaxSide, picture, error);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // A decoded picture is one the header admitted, within the limit, every pixel there.
    FUZZ_CHECK(h.format != PictureDecoder::Format::Unknown);
    FUZZ_CHECK(h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide);
    FUZZ_CHECK(picture.w > 0 && picture.h > 0 && picture.w <= kMaxSide && picture.h <= kMaxSide);
    FUZZ_CHECK(picture.px.size() == std::size_t(picture.w) * std::size_t(picture.h));
    return 0;
}
