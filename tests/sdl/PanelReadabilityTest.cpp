// Every screen and every panel the scenes build, drawn with the game's own pictures and font:
// each text stands out from what is drawn under it (WCAG contrast ratio at least 4.5 : 1 for
// body text, 3 : 1 for large text), and its ink stays inside its own box.
//
// VELMORA_PANEL_SHOTS=<folder> also saves every screen as a PNG there, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "art/Art.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/Ui.h"
#include "platform/sdl/Offscreen.h"
#include "play/PLayerInfo.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

double Channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// WCAG relative luminance of straight sRGB in 0..1.
double Luminance(double r, double g, double b) {
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}
double Contrast(double l1, double l2) {
    if (l1 < l2) std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}
struct Rgb {
    double r, g, b;
};
Rgb FromPixel(Rgba p) {
    return {double(p & 0xFF) / 255, double((p >> 8) & 0xFF) / 255, double((p >> 16) & 0xFF) / 255};
}
double Lum(Rgb c) {
    return Luminance(c.r, c.g, c.b);
}

struct Box {
    int x, y, w, h;
};

struct Problem {
    std::string view, text, what;
};

class Screens : public ::testing::Test {
  protected:
    test::TestWorld w;
    sdl::Offscreen off{480, 800};
    sdl::Offscreen glyphsOff{480, 800};  // draws one text at a time, white on black
    std::vector<Problem> problems;
    std::string shots;
    int views = 0, texts = 0;

    void SetUp() override {
        ASSERT_TRUE(off.ok()) << off.error();
        if (!off.LoadFonts() || !glyphsOff.LoadFonts()) GTEST_SKIP() << off.error();
        PictureBank::Get().SetSource(
            [](PictureBank& bank, std::string_view name) { art::PaintPicture(bank, name); });
        if (const char* dir = std::getenv("VELMORA_PANEL_SHOTS")) shots = dir;
        RegisterAllScenes();
        CameraMovement::StarPointMoveIndex = -1;
    }
    void TearDown() override { PictureBank::Get().SetSource(nullptr); }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) w.Step();
        return done();
    }
    bool InScene(const std::string& s) {
        bool there = RunUntil([&] { return Engine::Get().ActiveScene() == s; }, 10);
        w.Step(30);
        return there;
    }

    std::vector<Rgba> Region(sdl::Offscreen& target, const DrawList& list, size_t count, Box r) {
        DrawList part;
        part.clear = list.clear;
        part.masks = list.masks;
        part.items.assign(list.items.begin(), list.items.begin() + long(count));
        target.Invalidate();
        target.Draw(part);
        std::vector<Rgba> px;
        px.reserve(size_t(r.w) * size_t(r.h));
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) px.push_back(target.Pixel(x, y));
        return px;
    }

    static bool Within(GameObject* o, GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
    static bool FullScreen(const UiRect* r) {
        Vec2 size = r->CanvasSize();
        return size.x >= 470 && size.y >= 780;
    }

    // The buttons of the screen (or of the panel just opened): each lies inside its panel's
    // frame, and each takes its own touches, unless a modal cover lies over it. A panel's
    // cover must lie over everything that is not the panel.
    void CheckButtons(const std::string& view, GameObject* panel, bool coverBeside) {
        std::vector<UiButton*> buttons;
        for (auto& root : Engine::Get().Roots()) root->GetAllInChildren(buttons, false);
        // The panel's frame: its biggest picture that is not a full-screen cover.
        const UiImage* frame = nullptr;
        bool modal = coverBeside;
        if (panel) {
            std::vector<UiImage*> images;
            panel->GetAllInChildren(images, false);
            for (const UiImage* img : images) {
                if (FullScreen(img)) {
                    modal = modal || img->raycastTarget;
                    continue;
                }
                Vec2 s = img->CanvasSize();
                if (!frame || s.x * s.y > frame->CanvasSize().x * frame->CanvasSize().y)
                    frame = img;
            }
        }
        for (UiButton* b : buttons) {
            if (!b->interactable || !b->owner()->activeInHierarchy()) continue;
            const UiRect* rect = b->owner()->Get<UiImage>();
            if (!rect) continue;
            Vec2 c = rect->CanvasCenter(), size = rect->CanvasSize();
            if (size.x < 1 || size.y < 1) continue;
            std::string name = b->owner()->name;
            bool own = panel && Within(b->owner(), panel);
            if (own && frame) {
                // The panel pictures keep 12 units of shadow outside the frame's edge.
                const PictureBank& bank = PictureBank::Get();
                bool framed =
                    frame->picture == bank.Id("panel") || frame->picture == bank.Id("popup");
                float inset = framed ? 12 : 0;
                Vec2 fc = frame->CanvasCenter(), fs = frame->CanvasSize();
                if (c.x - size.x / 2 < fc.x - fs.x / 2 + inset - 0.5f ||
                    c.x + size.x / 2 > fc.x + fs.x / 2 - inset + 0.5f ||
                    c.y - size.y / 2 < fc.y - fs.y / 2 + inset - 0.5f ||
                    c.y + size.y / 2 > fc.y + fs.y / 2 - inset + 0.5f) {
                    std::ostringstream why;
                    why << "sticks out of its panel's frame (button at " << c.x << "," << c.y
                        << " size " << size.x << "x" << size.y << ", frame at " << fc.x << ","
                        << fc.y << " size " << fs.x << "x" << fs.y << ")";
                    problems.push_back({view, name, why.str()});
                }
            }
            UiRect* top = Input::WidgetAt(c);
            bool reached = top && Within(top->owner(), b->owner());
            if (modal && !own && reached) {
                problems.push_back({view, name, "is not covered by the open panel's cover"});
            } else if (!reached && top && !FullScreen(top) && (own || !modal)) {
                problems.push_back({view, name, "is covered by " + top->owner()->name});
            }
        }
    }

    // The screen as it is now: every text against what is drawn before it.
    void CheckView(const std::string& view, GameObject* panel = nullptr, bool coverBeside = false) {
        ++views;
        CheckButtons(view, panel, coverBeside);
        DrawList list;
        BuildDrawList(list);
        if (!shots.empty()) {
            off.Draw(list);
            std::string name = view;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            std::string why;
            std::filesystem::create_directories(shots);
            off.SavePng(shots + "/" + name + ".png", &why);
        }
        // A see-through cover over the whole screen (a modal panel's) dims what is under it
        // on purpose; the texts it covers are not for reading now.
        size_t coveredUpTo = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& c = list.items[i];
            if (c.kind != DrawItem::Kind::Text && c.w >= 470 && c.h >= 780 && c.color.a >= 0.3f &&
                c.color.a < 1 && i > 0)
                coveredUpTo = i;
        }
        for (size_t i = coveredUpTo; i < list.items.size(); ++i) {
            const DrawItem& d = list.items[i];
            if (d.kind != DrawItem::Kind::Text || d.clipped || d.color.a < 0.5f || d.fontPx < 8)
                continue;
            if (d.text.find_first_not_of(" \n") == std::string::npos) continue;
            // The item's box with room around it for ink that spills out.
            float mx = std::max(d.w * 0.5f, 3 * d.fontPx), my = std::max(d.h, 2 * d.fontPx);
            int x0 = std::max(0, int(d.cx - d.w / 2 - mx)),
                y0 = std::max(0, int(d.cy - d.h / 2 - my));
            int x1 = std::min(480, int(d.cx + d.w / 2 + mx)),
                y1 = std::min(800, int(d.cy + d.h / 2 + my));
            if (x1 <= x0 || y1 <= y0) continue;
            Box r{x0, y0, x1 - x0, y1 - y0};
            auto under = Region(off, list, i, r);
            // Where the glyphs are: the text alone, white on black. (A diff of two frames
            // would also catch pictures the painter happens to resample differently.)
            DrawList alone;
            alone.clear = {0, 0, 0, 1};
            DrawItem glyphs = d;
            glyphs.color = {1, 1, 1, 1};
            glyphs.outline = {0, 0, 0, 0};
            alone.items.push_back(glyphs);
            auto with = Region(glyphsOff, alone, 1, r);
            std::vector<double> ratios;
            int inkX0 = 1 << 20, inkY0 = 1 << 20, inkX1 = -1, inkY1 = -1;
            const bool outlined = d.outline.a >= 0.6f;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    size_t k = size_t(y) * size_t(r.w) + size_t(x);
                    Rgba a = under[k];
                    if (int(with[k] & 0xFF) < 128) continue;  // not the body of a glyph
                    inkX0 = std::min(inkX0, r.x + x), inkX1 = std::max(inkX1, r.x + x);
                    inkY0 = std::min(inkY0, r.y + y), inkY1 = std::max(inkY1, r.y + y);
                    if (outlined) continue;
                    Rgb bg = FromPixel(a);
                    double al = d.color.a;
                    Rgb fg{d.color.r * al + bg.r * (1 - al), d.color.g * al + bg.g * (1 - al),
                           d.color.b * al + bg.b * (1 - al)};
                    ratios.push_back(Contrast(Lum(fg), Lum(bg)));
                }
            if (inkX1 < 0) continue;  // nothing of it shows (under something, or off screen)
            ++texts;
            double ratio;
            if (outlined) {
                // An outline is the text's own background, wherever it stands.
                ratio = Contrast(Luminance(d.color.r, d.color.g, d.color.b),
                                 Luminance(d.outline.r, d.outline.g, d.outline.b));
            } else {
                // The worst tenth of the glyphs' pixels: a pale patch behind part of a word
                // makes that part unreadable however dark the rest is.
                std::sort(ratios.begin(), ratios.end());
                ratio = ratios[ratios.size() / 10];
            }
            const bool large = d.fontPx >= 24 || (d.bold && d.fontPx >= 18.66f);
            const double need = large ? 3.0 : 4.5;
            if (ratio < need) {
                std::ostringstream why;
                why << "contrast " << ratio << " : 1, needs " << need;
                problems.push_back({view, d.text, why.str()});
            }
            const float slack = 2;
            if (inkX0 < d.cx - d.w / 2 - slack || inkX1 > d.cx + d.w / 2 + slack ||
                inkY0 < d.cy - d.h / 2 - slack - d.fontPx * 0.2f ||
                inkY1 > d.cy + d.h / 2 + slack + d.fontPx * 0.2f) {
                std::ostringstream why;
                why << "ink " << inkX0 << ".." << inkX1 << " x " << inkY0 << ".." << inkY1
                    << " outside its box " << d.cx - d.w / 2 << ".." << d.cx + d.w / 2 << " x "
                    << d.cy - d.h / 2 << ".." << d.cy + d.h / 2;
                problems.push_back({view, d.text, why.str()});
            }
        }
    }

    // Every hidden panel of the scene, one at a time: shown, given half a second to open,
    // checked, hidden again.
    void CheckPanels(const std::string& scene) {
        CheckView(scene);
        std::vector<Handle<GameObject>> panels;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            for (auto& c : o->children()) {
                GameObject* ch = c.get();
                if (!ch->activeSelf()) {
                    // A panel has a picture and a text; a lone hidden text or picture is a
                    // state of its parent (a page of the help, one of the tips).
                    std::vector<UiText*> captions;
                    std::vector<UiImage*> images;
                    ch->GetAllInChildren(captions);
                    ch->GetAllInChildren(images);
                    if (!captions.empty() && !images.empty()) panels.push_back(ch->handle());
                    continue;
                }
                walk(ch);
            }
        };
        for (auto& root : Engine::Get().Roots())
            if (root->activeSelf()) walk(root.get());
        for (auto& p : panels) {
            if (!p || Engine::Get().ActiveScene() != scene) continue;
            std::string name = scene + "/" + p->name;
            // As the game opens a panel: in front of its siblings, with the cover that goes
            // with it (a hidden full-screen "Cover" beside it).
            std::vector<Handle<GameObject>> covers;
            if (GameObject* parent = p->parent())
                for (auto& sib : parent->children())
                    if (sib.get() != p.get() && !sib->activeSelf() && sib->name == "Cover")
                        if (auto* img = sib->Get<UiImage>(); img && FullScreen(img))
                            covers.push_back(sib->handle());
            for (auto& c : covers) c->SetActive(true);
            p->SetAsLastSibling();
            p->SetActive(true);
            w.Step(30);
            if (p && p->activeInHierarchy() && Engine::Get().ActiveScene() == scene)
                CheckView(name, p.get(), !covers.empty());
            if (p) p->SetActive(false);
            for (auto& c : covers)
                if (c) c->SetActive(false);
            w.Step(2);
        }
    }
};

TEST_F(Screens, EveryTextIsReadableAndInsideItsBox) {
    // A classic best, so the home screen shows it over the castle.
    SettingsStore::Get().SetInt(PLayerInfo::KEY_CLASSIC_HISCORE, 3500);
    w.LoadScene(FirstScene());
    ASSERT_TRUE(InScene("HomeScene"));
    CheckPanels("HomeScene");
    Engine::Get().LoadScene("InfoScene");
    ASSERT_TRUE(InScene("InfoScene"));
    CheckPanels("InfoScene");
    Engine::Get().LoadScene("MapScene");
    ASSERT_TRUE(InScene("MapScene"));
    ASSERT_TRUE(RunUntil([] { return DataLoader::Data && DataLoader::Data->Built(); }, 10));
    w.Step(60);
    CheckPanels("MapScene");
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[0]);
    w.Step(30);
    CheckView("MapScene/level popup");
    // Level 6: past the help pages, and with the banner strip; after a win in this run, so
    // the tip card shows one tip as it opens.
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[5]);
    PLayerInfo::m_iWinCount = 1;
    CameraMovement::mcamera->ArcadeScene();
    ASSERT_TRUE(InScene("PlayScene"));
    w.Step(180);
    CheckPanels("PlayScene");

    PLayerInfo::m_iWinCount = 0;
    EXPECT_GT(views, 20) << "the walk must reach the panels";
    EXPECT_GT(texts, 100);
    for (const Problem& p : problems)
        ADD_FAILURE() << p.view << ": \"" << p.text << "\": " << p.what;
}

}  // namespace
}  // namespace velmora
