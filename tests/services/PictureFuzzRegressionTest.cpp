// Downloads the picture-decoding fuzzer found reaching a decoder we never meant to run.
#include <gtest/gtest.h>

#include <string>

#include "PictureFixtures.h"
#include "platform/services/PictureDecoder.h"

namespace velmora {
namespace {

// The fuzzer's input: JPEG markers too broken for the JPEG detector, then "<svg". The
// format-guessing loader skipped JPEG and handed it to the SVG rasteriser, which leaked.
std::string FuzzerBytes() {
    const unsigned char b[] = {0xff, 0xd8, 0xff, 0x01, 0xff, 0x01, 0xff, 0x01, 0xff, 0x01, 0xff,
                               0xd8, 0xff, 0xc0, 0xdd, 0xff, 0xff, 0x01, 0xff, 0x01, 0xff, 0x01,
                               0xff, 0x01, 0xff, 0x01, 0x3c, 0x73, 0x76, 0x67, 0xff, 0x01, 0xff,
                               0x01, 0xff, 0x01, 0xff, 0x01, 0xff, 0x01, 0xfc, 0x10};
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

TEST(PictureFuzzRegression, AJpegThatIsReallyAnSvgIsNeverRasterised) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                            R"(<rect width="16" height="16" fill="red"/></svg>)";
    const Case cases[] = {
        {"the fuzzer's bytes", FuzzerBytes()},
        {"the same head with a whole drawing", FuzzerBytes().substr(0, 26) + svg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PictureDecoder::Sniff(c.bytes).format, PictureDecoder::Format::Jpeg);
        Picture out;
        std::string error;
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes, 512, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.w, 0);
    }
}

TEST(PictureFuzzRegression, RealPicturesStillDecodeThroughTheirOwnLoader) {
    const std::vector<Rgba> px(6 * 4, MakeRgba(200, 10, 10));
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
        std::string bytes = svctest::EncodePicture(6, 4, px, jpeg);
        ASSERT_FALSE(bytes.empty());
        Picture out;
        std::string error;
        ASSERT_TRUE(PictureDecoder::Decode(bytes, 512, out, error)) << error;
        EXPECT_EQ(out.w, 6);
        EXPECT_EQ(out.h, 4);
    }
}

}  // namespace
}  // namespace velmora
