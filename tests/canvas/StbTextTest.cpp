// The browser's text against SDL_ttf's on the same faces: the same line height, about the
// same line width, the same lines when wrapped; and strings from outside of any length or
// encoding make a bounded picture or none.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sdl/FontFinder.h"
#include "platform/soft/TextFit.h"
#include "platform/web/StbText.h"

namespace velmora {
namespace {

struct StbTextTest : ::testing::Test {
    std::optional<sdl::FontFiles> files;
    std::unique_ptr<web::StbText> text;
    void SetUp() override {
        std::string why;
        files = sdl::FindFonts(&why);
        if (!files || TTF_Init() != 0) GTEST_SKIP() << why;
        text = std::make_unique<web::StbText>(files->regular, files->bold);
        ASSERT_TRUE(text->HasFonts());
    }
    void TearDown() override {
        if (TTF_WasInit()) TTF_Quit();
    }
    TTF_Font* Open(int px, bool bold) {
        TTF_Font* f = TTF_OpenFont((bold ? files->bold : files->regular).c_str(), px);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        return f;
    }
};

TEST_F(StbTextTest, LinesAndWrappingAgreeWithSdlTtf) {
    struct Case {
        const char* text;
        int px;
        bool bold;
        int wrap;  // 0: one line
    };
    const Case cases[] = {
        {"Level 12", 26, true, 0},
        {"Best score", 18, false, 0},
        {"Swap jewels", 33, true, 0},
        {"Drag a jewel onto a neighbour beside, above or below it to swap them.", 18, false, 384},
        {"Match three jewels in a row to clear them", 15, false, 90},
        {"and get 30 extra seconds to finish the level", 18, false, 360},
        {"Supercalifragilisticexpialidocious words break", 20, false, 120},
        {"Two lines\nof text", 24, true, 300},
        {"Short", 12, false, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTF_Font* f = Open(c.px, c.bold);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(text->LineSkip(c.px, c.bold), TTF_FontLineSkip(f));
        SDL_Surface* s = c.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(
                                          f, c.text, {255, 255, 255, 255}, Uint32(c.wrap))
                                    : TTF_RenderUTF8_Blended(f, c.text, {255, 255, 255, 255});
        ASSERT_NE(s, nullptr);
        const web::TextPicture* t =
            text->Get(c.text, c.px, c.bold, 0, c.wrap, TextAlign::Center, 1);
        ASSERT_NE(t, nullptr);
        const int skip = TTF_FontLineSkip(f);
        EXPECT_EQ((t->h + skip / 2) / skip, (s->h + skip / 2) / skip) << "lines";
        EXPECT_LE(std::abs(t->h - s->h), 2);
        EXPECT_LE(std::abs(t->w - s->w), std::max(3, s->w / 25)) << t->w << " vs " << s->w;
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
    }
}

TEST_F(StbTextTest, OutsideStringsMakeABoundedPictureOrNone) {
    const std::string cases[] = {
        std::string(1 << 20, 'W'),           // a megabyte on one line
        std::string("\xff\xfe\xc3"),         // bytes that are no UTF-8, a sequence cut short
        std::string("\xe2\x82"),             // cut short at the end
        std::string("\xf7\xbf\xbf\xbf ok"),  // beyond the last code point
        std::string(5000, '\n'),             // only line breaks
        std::string("a\0b", 3),              // a zero byte inside
    };
    for (const std::string& s : cases) {
        for (int wrap : {0, 1, 200}) {
            for (int px : {4, 48, 400}) {
                SCOPED_TRACE(std::to_string(s.size()) + " bytes, wrap " + std::to_string(wrap) +
                             ", " + std::to_string(px) + " px");
                const web::TextPicture* t = text->Get(s, px, false, 3, wrap, TextAlign::Left, 1);
                if (!t) continue;
                EXPECT_GT(t->w, 0);
                EXPECT_LE(t->w, soft::kMaxTextSide);
                EXPECT_LE(t->h, soft::kMaxTextSide);
                EXPECT_EQ(t->fillPx.size(), size_t(t->w) * size_t(t->h));
                EXPECT_EQ(t->outlinePixels.size(), size_t(t->ow) * size_t(t->oh));
            }
        }
    }
    text->Trim(1200);  // (a trim runs every 60 frames) nothing of them is kept past its time
    EXPECT_EQ(text->Count(), 0);
}

}  // namespace
}  // namespace velmora
