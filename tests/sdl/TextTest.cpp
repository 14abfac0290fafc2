// Texts are drawn in DejaVu Sans, found through fontconfig.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Ui.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SdlInit.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

TEST(Fonts, FontconfigFindsDejaVuSans) {
    std::string why;
    auto files = sdl::FindFonts(&why);
    ASSERT_TRUE(files.has_value()) << why;
    EXPECT_TRUE(std::filesystem::is_regular_file(files->regular));
    EXPECT_NE(files->regular.find("DejaVuSans"), std::string::npos) << files->regular;
    if (!files->bold.empty()) {
        EXPECT_NE(files->bold.find("Bold"), std::string::npos) << files->bold;
    }
}

TEST(Fonts, WithoutDejaVuSansTheErrorNamesThePackage) {
    // A fontconfig set-up with an empty font folder: it still offers *some* answer, which
    // must not be taken for DejaVu Sans.
    auto dir = std::filesystem::temp_directory_path() / "velmora-nofonts";
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::create_directories(dir / "cache");
    auto conf = dir / "fonts.conf";
    {
        std::FILE* f = std::fopen(conf.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(
            f,
            "<?xml "
            "version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n",
            (dir / "fonts").c_str(), (dir / "cache").c_str());
        std::fclose(f);
    }
    const char* before = std::getenv("FONTCONFIG_FILE");
    std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    std::string why;
    auto files = sdl::FindFonts(&why);
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(files.has_value());
    EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos) << why;
}

// The pixels and size of a string rendered white, and the face's line skip.
struct Rendered {
    int w = 0, h = 0, lineSkip = 0, measured = 0;
    std::vector<std::uint8_t> px;
    bool operator==(const Rendered& o) const {
        return w == o.w && h == o.h && lineSkip == o.lineSkip && measured == o.measured &&
               px == o.px;
    }
};

Rendered Render(TTF_Font* f, const char* text) {
    Rendered r;
    if (!f) return r;
    r.lineSkip = TTF_FontLineSkip(f);
    TTF_SizeUTF8(f, text, &r.measured, nullptr);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    if (!s) return r;
    r.w = s->w;
    r.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        r.px.insert(r.px.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return r;
}

// A screen asks for many sizes: one face per weight and kind is set to each in turn, and
// every string comes out as from a face opened at its size, whatever came before it.
TEST(Fonts, SharedFacesRenderEverySizeAsAFaceOfItsOwn) {
    std::string why;
    ASSERT_TRUE(sdl::InitTtf(&why)) << why;
    auto files = sdl::FindFonts(&why);
    ASSERT_TRUE(files.has_value()) << why;
    struct Case {
        int px;
        bool bold;
        int outline;
        const char* text;
    };
    const Case cases[] = {
        {24, false, 0, "Level 12"},     {40, true, 0, "Play"},      {24, false, 0, "Level 12"},
        {13, false, 0, "Score 98 765"}, {40, true, 3, "Play"},      {57, true, 5, "Wow!"},
        {40, true, 0, "Play"},          {13, true, 1, "AVA fifl"},  {57, true, 5, "Wow!"},
        {200, false, 0, "Ég"},          {24, false, 2, "Level 12"}, {4, false, 0, "tiny"},
    };
    sdl::FontCache shared(*files);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + (c.bold ? " bold " : " ") + std::to_string(c.outline));
        const std::string& file = c.bold && !files->bold.empty() ? files->bold : files->regular;
        TTF_Font* own = TTF_OpenFont(file.c_str(), c.px);
        ASSERT_NE(own, nullptr);
        if (c.outline > 0) TTF_SetFontOutline(own, c.outline);
        TTF_SetFontHinting(own, TTF_HINTING_LIGHT);
        const Rendered expected = Render(own, c.text);
        TTF_CloseFont(own);
        if (c.outline == 0) {
            EXPECT_EQ(shared.LineSkip(c.px, c.bold), expected.lineSkip);
        }
        const Rendered got = Render(shared.Get(c.px, c.bold, c.outline), c.text);
        EXPECT_GT(got.w, 0);
        EXPECT_TRUE(got == expected);
    }
    EXPECT_EQ(shared.OpenFaces(), 4);  // plain and outlined, regular and bold
}

// Lit columns of a text drawn in a 400 x 60 box at the canvas centre.
struct Ink {
    int left = 10000, right = -1, top = 10000, bottom = -1, count = 0;
};

Ink DrawText(TextAlign align, const std::string& text, Color outline = {0, 0, 0, 0},
             Vec2 size = {400, 60}) {
    test::TestWorld w;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Text", canvas);
    auto& t = o->AddComponent<UiText>();
    t.text = text;
    t.size = size;
    t.fontSize = 30;
    t.align = align;
    t.outline = outline;
    sdl::Offscreen off(480, 800);
    EXPECT_TRUE(off.LoadFonts()) << off.error();
    off.Render();
    Ink ink;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x) {
            if ((off.Pixel(x, y) & 0xFFFFFF) == 0) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

TEST(Text, IsDrawnInsideItsBoxAndAlignedAsAsked) {
    Ink left = DrawText(TextAlign::Left, "Velmora");
    Ink centre = DrawText(TextAlign::Center, "Velmora");
    Ink right = DrawText(TextAlign::Right, "Velmora");
    ASSERT_GT(left.count, 100);
    // The box spans x 40..440 and y 370..430.
    for (const Ink& i : {left, centre, right}) {
        EXPECT_GE(i.left, 40);
        EXPECT_LE(i.right, 440);
        EXPECT_GE(i.top, 370);
        EXPECT_LE(i.bottom, 430);
    }
    EXPECT_LT(left.left, 50);
    EXPECT_GT(right.right, 430);
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 240.0, 3.0);
    EXPECT_EQ(left.count, centre.count);  // the same glyphs, only moved
}

TEST(Text, OutlineAddsInkAroundTheGlyphs) {
    Ink plain = DrawText(TextAlign::Center, "Score");
    Ink outlined = DrawText(TextAlign::Center, "Score", {0.2f, 0.2f, 0.8f, 1});
    EXPECT_GT(outlined.count, plain.count + 100);
    EXPECT_LT(outlined.left, plain.left);
}

TEST(Text, ATextOfAnyLengthStaysInsideItsBox) {
    // What a list from outside can hold: one unbroken word far wider than any screen, and a
    // description of many lines. They used to make pictures 200 013 px tall (a freeze of a
    // minute, then a crash in the blitter) or stripes across the whole screen.
    std::string words;
    while (words.size() < 15'000) words += "word ";
    struct Case {
        const char* name;
        std::string text;
        Vec2 size;
    };
    const Case cases[] = {
        {"200 000 wide letters on one line", std::string(200'000, 'W'), {400, 60}},
        {"200 000 wide letters in a tall box", std::string(200'000, 'W'), {400, 200}},
        {"15 000 characters of words", words, {400, 200}},
        {"1 000 000 digits", std::string(1'000'000, '9'), {400, 60}},
        {"a thousand short lines",
         [] {
             std::string lines;
             for (int i = 0; i < 1000; ++i) lines += "line\n";
             return lines;
         }(),
         {400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ink ink = DrawText(TextAlign::Center, c.text, {0, 0, 0, 0}, c.size);
        ASSERT_GT(ink.count, 100) << "something of it is drawn";
        // The box is centred on (240, 400); one em of slack on each side, a quarter above
        // and below.
        EXPECT_GE(ink.left, int(240 - c.size.x / 2 - 30));
        EXPECT_LE(ink.right, int(240 + c.size.x / 2 + 30));
        EXPECT_GE(ink.top, int(400 - c.size.y / 2 - 8));
        EXPECT_LE(ink.bottom, int(400 + c.size.y / 2 + 8));
    }
}

TEST(Text, WithoutFontsNothingIsDrawnAndNothingBreaks) {
    test::TestWorld w;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto& t = GameObject::Create("Text", canvas)->AddComponent<UiText>();
    t.text = "hidden";
    sdl::Offscreen off(480, 800);  // LoadFonts never called
    off.Render();
    for (int x = 0; x < 480; x += 3) EXPECT_EQ(off.Pixel(x, 400) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace velmora
