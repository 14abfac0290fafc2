/*
 * Checks that PictureDecoder recognises formats, decodes pixels, enforces the size limit and
 * refuses to work without a codec. The inputs are real PNG and JPEG bytes made in memory by
 * EncodePicture, then cut short or altered where a test needs a bad one. Sniff needs only the
 * bytes, while Decode also takes a limit and fills a picture and an error text. The installed
 * codec is shared state, so the test that removes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "PictureFixtures.h"
#include "platform/services/PictureDecoder.h"

namespace velmora {
namespace {

std::vector<Rgba> Flat(int w, int h, Rgba c) {
    return std::vector<Rgba>(size_t(w) * h, c);
}

TEST(PictureDecoderTest, SniffsPngAndJpegSizesFromTheirHeaders) {
    std::string png = svctest::EncodePicture(7, 3, Flat(7, 3, MakeRgba(1, 2, 3)));
    std::string jpg = svctest::EncodePicture(9, 5, Flat(9, 5, MakeRgba(1, 2, 3)), true);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    auto p = PictureDecoder::Sniff(png);
    EXPECT_EQ(p.format, PictureDecoder::Format::Png);
    EXPECT_EQ(p.width, 7);
    EXPECT_EQ(p.height, 3);
    auto j = PictureDecoder::Sniff(jpg);
    EXPECT_EQ(j.format, PictureDecoder::Format::Jpeg);
    EXPECT_EQ(j.width, 9);
    EXPECT_EQ(j.height, 5);
    // Cut at 20 bytes, the PNG still has its width (bytes 16 to 19) but has lost its height (20 to
    // 23). The last input is a JPEG start marker followed directly by the end marker, so it never
    // states a size.
    for (const std::string& bad : {std::string(), std::string("GIF89a"), png.substr(0, 20),
                                   jpg.substr(0, 3), std::string("\xff\xd8\xff\xd9", 4)}) {
        EXPECT_EQ(PictureDecoder::Sniff(bad).format, PictureDecoder::Format::Unknown);
    }
}

TEST(PictureDecoderTest, JpegDecodesCloseToItsColours) {
    const Rgba orange = MakeRgba(240, 130, 20);
    std::string jpg = svctest::EncodePicture(16, 8, Flat(16, 8, orange), true);
    Picture out;
    std::string error;
    ASSERT_TRUE(PictureDecoder::Decode(jpg, 4096, out, error)) << error;
    ASSERT_EQ(out.w, 16);
    ASSERT_EQ(out.h, 8);
    for (Rgba px : out.px) {
        // Lossy: each channel within a few steps, always opaque.
        EXPECT_LE(std::abs(int(px & 0xff) - 240), 6);
        // Red is in the lowest byte, then green, blue and alpha, hence the shifts of 8, 16 and 24.
        EXPECT_LE(std::abs(int((px >> 8) & 0xff) - 130), 6);
        EXPECT_LE(std::abs(int((px >> 16) & 0xff) - 20), 6);
        EXPECT_EQ(px >> 24, 255u);
    }
}

TEST(PictureDecoderTest, SizeLimitAppliesToEachSide) {
    std::string png = svctest::EncodePicture(4, 4, Flat(4, 4, MakeRgba(9, 9, 9)));
    struct Case {
        unsigned w, h;
        bool ok;
    };
    // A zero side is refused although it is below the limit of 4.
    const Case cases[] = {{4, 4, true}, {5, 4, false}, {4, 5, false}, {0, 4, false}};
    for (const auto& c : cases) {
        Picture out;
        std::string error;
        // The real pixels are 4 x 4; only the limit passed decides.
        bool ok = PictureDecoder::Decode(svctest::WithPngSize(png, c.w, c.h), 4, out, error);
        EXPECT_EQ(ok, c.ok) << c.w << "x" << c.h << " " << error;
        EXPECT_EQ(out.px.size(), c.ok ? 16u : 0u);
    }
    Picture out;
    std::string error;
    // The limit is inclusive: a side of 4 passed with limit 4 above and fails with 3.
    EXPECT_FALSE(PictureDecoder::Decode(png, 3, out, error));
    EXPECT_EQ(error, "picture of 4x4 is over the limit of 3");
}

TEST(PictureDecoderTest, WithoutAnInstalledCodecEveryPictureIsRefused) {
    std::string png = svctest::EncodePicture(2, 2, Flat(2, 2, MakeRgba(9, 9, 9)));
    const PictureCodec* installed = PictureDecoder::InstalledCodec();
    ASSERT_NE(installed, nullptr);
    PictureDecoder::InstallCodec(nullptr);
    Picture out;
    std::string error;
    bool ok = PictureDecoder::Decode(png, 64, out, error);
    // Restored straight after the call, because the last check here and later tests in the same
    // process need a codec.
    PictureDecoder::InstallCodec(installed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "no picture decoder in this build");
    EXPECT_TRUE(PictureDecoder::Decode(png, 64, out, error)) << error;
}

}  // namespace
}  // namespace velmora
