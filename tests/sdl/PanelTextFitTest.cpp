// Every line of the tip card, drawn in the game's font at its size, fits its box, and every
// box lies inside the card.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "level/TipsManager.h"
#include "platform/render/Ui.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlInit.h"
#include "play/PLayerInfo.h"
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

}  // namespace
}  // namespace velmora
