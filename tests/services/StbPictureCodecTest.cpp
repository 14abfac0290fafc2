// The browser build's picture codec (stb_image) against the desktop's (SDL_image) on the
// same pictures: both must read what a web server sends alike, and refuse the same damage.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PictureFixtures.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/web/StbPictureCodec.h"

namespace velmora {
namespace {

std::vector<Rgba> Gradient(int w, int h, bool alpha) {
    std::vector<Rgba> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(MakeRgba(std::uint8_t(x * 255 / w), std::uint8_t(y * 255 / h),
                                  std::uint8_t((x + y) * 7), alpha ? std::uint8_t(x * 20) : 255));
    return px;
}

TEST(StbPictureCodec, DecodesAsSdlImageDoes) {
    struct Case {
        const char* what;
        int w, h;
        bool alpha, jpeg;
        int tolerance;  // JPEG decoders round their transforms differently
    };
    const Case cases[] = {{"opaque png", 13, 7, false, false, 0},
                          {"see-through png", 8, 9, true, false, 0},
                          {"jpeg", 32, 16, false, true, 3}};
    const PictureCodec& stb = web::StbImageCodec();
    const PictureCodec& sdl = sdl::SdlImageCodec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            svctest::EncodePicture(c.w, c.h, Gradient(c.w, c.h, c.alpha), c.jpeg);
        ASSERT_FALSE(bytes.empty());
        const auto format = PictureDecoder::Sniff(bytes).format;
        Picture a, b;
        std::string ea, eb;
        ASSERT_TRUE(stb.Decode(bytes, format, a, ea)) << ea;
        ASSERT_TRUE(sdl.Decode(bytes, format, b, eb)) << eb;
        ASSERT_EQ(a.w, c.w);
        ASSERT_EQ(a.h, c.h);
        ASSERT_EQ(a.px.size(), b.px.size());
        int most = 0;
        for (std::size_t i = 0; i < a.px.size(); ++i)
            for (int k = 0; k < 32; k += 8)
                most =
                    std::max(most, std::abs(int((a.px[i] >> k) & 255) - int((b.px[i] >> k) & 255)));
        EXPECT_LE(most, c.tolerance);
    }
}

TEST(StbPictureCodec, DamagedPicturesAreRefusedWithAReason) {
    const std::string png = svctest::EncodePicture(6, 6, Gradient(6, 6, false));
    const std::string jpg = svctest::EncodePicture(16, 16, Gradient(16, 16, false), true);
    const std::string cases[] = {png.substr(0, 40), jpg.substr(0, 30),
                                 std::string(png.size(), 'x')};
    for (const std::string& bytes : cases) {
        Picture out;
        std::string error;
        EXPECT_FALSE(web::StbImageCodec().Decode(bytes, PictureDecoder::Format::Png, out, error));
        EXPECT_NE(error.find("picture does not decode"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora
