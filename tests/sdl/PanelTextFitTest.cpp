// Every line of the tip card, drawn in the game's font at its size, fits its box, and every
// box lies inside the card. The save notice's texts, wrapped as the painter wraps them, fit
// their box, on a back that is drawn.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "art/Art.h"
#include "level/TipsManager.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/Ui.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlInit.h"
#include "play/PLayerInfo.h"
#include "progress/SaveNotice.h"
#include "scenes/PlayLevelUi.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

constexpr float kBorder = 14;  // the card picture's rim: text inside it reads as on the card

TEST(PanelTextFit, EveryTipFitsItsCard) {
    std::string why;
    ASSERT_TRUE(sdl::InitTtf(&why)) << why;
    auto files = sdl::FindFonts(&why);
    ASSERT_TRUE(files.has_value()) << why;
    sdl::FontCache fonts(*files);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode ? "arcade" : "classic");
        test::TestWorld w;
        PLayerInfo::MODE = std::uint8_t(mode);
        PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(5);
        BuildPlayLevelUi(nullptr);
        GameObject* card = Engine::Get().Find("LevelCanvas")->Find("Tips");
        ASSERT_NE(card, nullptr);
        UiRect* back = card->Find("Back")->Get<UiRect>();
        const Vec2 bc = back->CanvasCenter(), bs = back->CanvasSize();
        TipsManager& tips = *card->Get<TipsManager>();
        ASSERT_FALSE(tips.arrTextTips.empty());
        for (GameObject* tip : tips.arrTextTips) {
            std::vector<UiText*> lines;
            tip->GetAllInChildren(lines);
            ASSERT_FALSE(lines.empty());
            for (UiText* t : lines) {
                SCOPED_TRACE(t->text);
                TTF_Font* f = fonts.Get(int(t->fontSize + 0.5f), t->bold, 0);
                ASSERT_NE(f, nullptr);
                int width = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(f, t->text.c_str(), &width, &height), 0);
                const Vec2 c = t->CanvasCenter(), s = t->CanvasSize();
                EXPECT_LE(float(width), s.x);
                EXPECT_GE(c.x - s.x / 2, bc.x - bs.x / 2 + kBorder);
                EXPECT_LE(c.x + s.x / 2, bc.x + bs.x / 2 - kBorder);
                EXPECT_GE(c.y - float(height) / 2, bc.y - bs.y / 2 + kBorder);
                EXPECT_LE(c.y + float(height) / 2, bc.y + bs.y / 2 - kBorder);
            }
        }
        PLayerInfo::MapPlayer.reset();
        PLayerInfo::MODE = 1;
    }
}

// The notice comes up over whatever screen is showing, mostly the bright home and loading
// screens: it needs its own dark back, and every line of what it says must show.
TEST(PanelTextFit, EverySaveNoticeShowsWholeOnItsBack) {
    std::string why;
    ASSERT_TRUE(sdl::InitTtf(&why)) << why;
    auto files = sdl::FindFonts(&why);
    ASSERT_TRUE(files.has_value()) << why;
    sdl::FontCache fonts(*files);
    test::TestWorld w;
    PictureBank::Get().SetSource(
        [](PictureBank& bank, std::string_view name) { art::PaintPicture(bank, name); });
    SaveNotice::Create();
    w.Step();
    ASSERT_NE(SaveNotice::Instance, nullptr);
    SaveNotice& notice = *SaveNotice::Instance;
    for (const char* said :
         {SaveNotice::strNotSaved, SaveNotice::strCannotSave, SaveNotice::strRecovered}) {
        SCOPED_TRACE(said);
        notice.Show(said);
        w.Step();
        DrawList list;
        BuildDrawList(list);
        const DrawItem* text = nullptr;
        const DrawItem* back = nullptr;
        for (const DrawItem& d : list.items) {
            if (d.kind == DrawItem::Kind::Text && d.text == said) {
                text = &d;
                break;
            }
            if (d.kind != DrawItem::Kind::Text && d.color.a >= 0.8f) back = &d;
        }
        ASSERT_NE(text, nullptr) << "the notice is not drawn";
        ASSERT_NE(back, nullptr) << "nothing solid is drawn under the notice";
        EXPECT_LE(back->cx - back->w / 2, text->cx - text->w / 2);
        EXPECT_GE(back->cx + back->w / 2, text->cx + text->w / 2);
        EXPECT_LE(back->cy - back->h / 2, text->cy - text->h / 2);
        EXPECT_GE(back->cy + back->h / 2, text->cy + text->h / 2);
        // A box with room for several lines wraps at its width: so many lines, no taller.
        TTF_Font* f = fonts.Get(int(text->fontPx + 0.5f), text->bold, 0);
        ASSERT_NE(f, nullptr);
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, said, SDL_Color{255, 255, 255, 255}, Uint32(text->w));
        ASSERT_NE(s, nullptr) << TTF_GetError();
        EXPECT_LE(float(s->h), text->h) << "lines cut off the bottom of the notice";
        EXPECT_LE(float(s->w), text->w);
        SDL_FreeSurface(s);
    }
    PictureBank::Get().SetSource(nullptr);
}

}  // namespace
}  // namespace velmora
