/*
 * Builds the level's display as one tree of widgets and connects it to the objects that run the
 * level. BuildPlayLevelUi finds or makes those objects, has the helpers lay the widgets on one
 * canvas, and stores pointers to the widgets in the objects' fields, through which they are driven
 * later. In the other direction, button callbacks hold handles to the objects and call their
 * methods. Creation order matters, because later children of the canvas lie over earlier ones:
 * touch blocker, HUD, captions, then panels. Mode and level number are read during the build, so
 * the texts and the choice of parts stay as they were at that moment.
 */
#include "scenes/PlayLevelUi.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "jewels/Supporter.h"
#include "level/GratzControl.h"
#include "level/HelpMenuManager.h"
#include "level/HintVideo.h"
#include "level/LevelTexts.h"
#include "level/LoseUI.h"
#include "level/MenuHintManager.h"
#include "level/MenuReviveManager.h"
#include "level/PauseUI.h"
#include "level/SpriteToggle.h"
#include "level/Timer.h"
#include "level/TimerUpdate.h"
#include "level/TipsManager.h"
#include "level/WinUI.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/SoundMusicButtonControll.h"
#include "progress/UiKit.h"
#include "services/MenuRate.h"

namespace velmora {

namespace {
namespace n = art::names;
namespace lt = level_texts;

constexpr Color kInk{0.27f, 0.13f, 0.45f, 1};       // text on the cream panels
constexpr Color kSoftInk{0.45f, 0.32f, 0.6f, 1};    // labels on the panels
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1};       // numbers on the dark plates
constexpr Color kCover{0.03f, 0.02f, 0.1f, 0.62f};  // dims the board behind a panel
constexpr Color kOutline{0.12f, 0.05f, 0.25f, 0.85f};

constexpr float kRound = 88;  // round icon buttons: well over a fingertip at phone size

// Searches the scene's roots in order and returns the first match, or null. Roots that are being
// destroyed are skipped, so the display is not wired to an object that is about to go.
template <class T>
T* FindInScene() {
    for (auto& root : Engine::Get().Roots())
        if (root && !root->IsDestroying())
            if (T* t = root->GetInChildren<T>()) return t;
    return nullptr;
}

// Mode 1 is arcade; every other value of MODE counts as classic in this display.
bool Arcade() {
    return PLayerInfo::MODE == 1;
}

// Falls back to level 1 when no level record has been chosen, so the plate, the banner and the
// classic goal still have a number to show.
int LevelNumber() {
    return PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
}

// The returned reference lets callers keep the widget or set its fill. A picture that has to take
// touches must come from ui::Image instead, as the panel covers and the pause menu's switches do.
UiImage& Deco(GameObject* parent, std::string name, std::string_view picture, Vec2 pos, Vec2 size,
              Color color = {}) {
    UiImage& img = ui::Image(parent, std::move(name), picture, pos, size, color);
    img.raycastTarget = false;  // pictures never swallow a touch meant for the board
    return img;
}

// Passing {} as the colour gives Color's own default value, not kInk; kInk applies when the
// argument is left out. The ribbon titles and the banner goal rely on this.
UiText& Label(GameObject* parent, std::string name, std::string text, Vec2 pos, Vec2 size,
              float fontSize, Color color = kInk, bool bold = false) {
    UiText& t = ui::Text(parent, std::move(name), std::move(text), pos, size, fontSize, color);
    t.bold = bold;
    return t;
}

UiText& PlateText(GameObject* parent, std::string name, std::string text, Vec2 pos, Vec2 size,
                  float fontSize) {
    UiText& t = Label(parent, std::move(name), std::move(text), pos, size, fontSize, kGold, true);
    t.outline = kOutline;
    return t;
}

// Several lines of text, one widget per line, centred on `pos`.
GameObject* Lines(GameObject* parent, std::string name, std::string_view text, Vec2 pos,
                  float width, float fontSize, Color color = kInk) {
    // The lines are children of one box, so a caller can show, hide or store the whole text as a
    // single object.
    GameObject* box = GameObject::Create(std::move(name), parent);
    box->transform.localPosition = {pos.x, pos.y, 0};
    std::vector<std::string> lines;
    // getline cuts at each newline. A newline at the very end adds no extra line, and an empty
    // text leaves the box without children.
    std::stringstream in{std::string(text)};
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const float step = fontSize * 1.35f;
    // Half the block's height above the centre is where the first line goes. Three lines at size
    // 21 give a step of 28.35, so they sit at 28.35, 0 and -28.35.
    float y = step * float(lines.size() - 1) * 0.5f;
    for (const auto& l : lines) {
        Label(box, "Line", l, {0, y}, {width, step}, fontSize, color);
        y -= step;
    }
    return box;
}

// A panel: a full-screen cover that dims the board and takes every touch, and the frame
// the content sits on.
struct PanelParts {
    // The root is what gets shown and hidden as a whole. The frame holds the content, and
    // animating the frame alone leaves the cover at full size.
    GameObject* root;
    GameObject* frame;
};

// The panel is created hidden, and the caller passes its root on to whoever will show it. The
// shift `y` moves the frame; the cover stays on the whole 480 x 800 canvas.
PanelParts Panel(GameObject* canvas, std::string name, std::string_view picture, Vec2 size,
                 float y = 0) {
    GameObject* root = GameObject::Create(std::move(name), canvas, false);
    // A plain ui::Image and not Deco: the cover has to keep its touches, or taps beside the frame
    // would reach the HUD and the board.
    ui::Image(root, "Cover", n::kWhite, {0, 0}, {480, 800}, kCover);
    GameObject* frame = GameObject::Create("Frame", root);
    frame->transform.localPosition = {0, y, 0};
    Deco(frame, "Back", picture, {0, 0}, size);
    return {root, frame};
}

void Ribbon(GameObject* parent, std::string text, Vec2 pos, float fontSize = 30) {
    Deco(parent, "Ribbon", n::kRibbon, pos, {360, 84});
    // The ribbon's flat face is 280 units wide; the folded ends take the rest.
    UiText& t =
        Label(parent, "Title", std::move(text), {pos.x, pos.y + 4}, {280, 50}, fontSize, {}, true);
    t.outline = {0.45f, 0.05f, 0.2f, 0.9f};
}

// The closing animation of the win and lose frames: a swell to 1.06 at 0.15 s, then a shrink to a
// tenth at 0.45 s. The empty path addresses the object that carries the Animator, while a name
// such as "Banner" in the time lines addresses a child of it.
std::shared_ptr<Clip> MenuOutClip() {
    auto c = std::make_shared<Clip>();
    c->name = "MenuOut";
    c->length = 0.45f;
    c->Add("", AnimProp::ScaleX, {{0, 1}, {0.15f, 1.06f}, {0.45f, 0.1f}}, true);
    c->Add("", AnimProp::ScaleY, {{0, 1}, {0.15f, 1.06f}, {0.45f, 0.1f}}, true);
    // The last key switches the frame off at the moment the shrink ends, so the tiny frame does
    // not stay on the screen.
    c->Add("", AnimProp::Active, {{0, 1}, {0.45f, 0}});
    return c;
}

// --- the heads-up display ---------------------------------------------------------------------

struct Hud {
    // Collects the widgets while the two bands are built; BuildPlayLevelUi then copies the
    // pointers to the controllers. The struct is a local there and owns nothing, as the widgets
    // belong to the canvas tree.
    GameObject* root = nullptr;
    UiText* level = nullptr;
    UiText* score = nullptr;
    UiText* hints = nullptr;
    // Set in both modes. Classic mode builds the energy bar too, under a hidden parent, so whoever
    // fills it needs no check for the mode.
    UiImage* energy = nullptr;
    // Handed to the effect spawner as the target of flying clocks. In classic mode the same object
    // shows a small star.
    GameObject* clockIcon = nullptr;
    std::vector<GameObject*> missions;
};

// Parts that belong to the clock go straight into the Timer's fields here. The others leave
// through `out`, because their owners are connected later, once both bands exist.
void BuildTopBand(GameObject* hud, Timer& timer, Handle<Supporter> supporter, Hud& out) {
    GameObject* top = GameObject::Create("Top", hud);
    Deco(top, "Shade", n::kWhite, {0, 341}, {480, 118}, {0.05f, 0.03f, 0.15f, 0.45f});

    // The callback keeps a handle and tests it on each tap, so a tap with no Timer behind it does
    // nothing. The other buttons of this display follow the same pattern.
    Handle<Timer> t(&timer);
    ui::Button(top, "Pause", n::kButtonPause, {-190, 362}, {76, 76}, [t] {
        if (t) t->Pause();
    });

    Deco(top, "LevelPlate", n::kHudPlate, {-86, 362}, {118, 64});
    Label(top, "LevelLabel", Arcade() ? "LEVEL" : "CLASSIC", {-86, 380}, {110, 20}, 14,
          {0.93f, 0.9f, 1, 1}, true);
    out.level = &PlateText(top, "Level", std::to_string(LevelNumber()), {-86, 354}, {110, 34}, 28);

    Deco(top, "ScorePlate", n::kHudPlate, {62, 362}, {166, 64});
    Label(top, "ScoreLabel", "SCORE", {62, 380}, {150, 20}, 14, {0.93f, 0.9f, 1, 1}, true);
    out.score = &PlateText(top, "Score", "0", {62, 354}, {158, 34}, 28);

    // The handle is empty when the scene has no Supporter; the button is still drawn then, but a
    // tap has no effect.
    ui::Button(top, "Hint", n::kButtonHint, {190, 362}, {76, 76}, [supporter] {
        if (supporter) supporter->PlaySuggestionAnim();
    });
    // The badge overlaps the lower right corner of the hint button, so it must be a Deco picture:
    // that corner has to stay part of the button.
    Deco(top, "HintBadge", n::kHudPlate, {214, 336}, {40, 30});
    out.hints = &PlateText(top, "HintCount", "2", {214, 336}, {40, 26}, 18);

    // The clock bar. In classic mode the same bar shows the score against the level's target.
    Deco(top, "BarFrame", n::kTimeBarFrame, {14, 303}, {408, 30});
    // The fill is smaller than its frame by the inset on all four sides, hence twice the inset off
    // both width and height. The energy bar below is sized in the same way.
    const float inset = float(n::kBarInset);
    UiImage& fill =
        Deco(top, "BarFill", n::kTimeBarFill, {14, 303}, {408 - 2 * inset, 30 - 2 * inset});
    // The bar starts empty and shows nothing until the Timer writes a fill amount.
    fill.fillAmount = 0;
    timer.Timebar = &fill;
    // Laid after the fill so that it covers the bar when shown. It has the frame's full size, not
    // the inset one.
    GameObject* warn = Deco(top, "BarWarning", n::kTimeBarWarning, {14, 303}, {408, 30}).owner();
    warn->SetActive(false);
    timer.objTimebarWarn = warn;
    // The clock's scroll bar follows the time like the fill does; drawn, it was a thin second
    // bar with a white mark above the real one, so it is kept hidden.
    auto& marker = GameObject::Create("BarMarker", top, false)->AddComponent<ScrollBar>();
    marker.owner()->transform.localPosition = {14, 323, 0};
    marker.size = {396, 4};
    marker.vertical = false;
    marker.handle = 0.05f;
    marker.raycastTarget = false;
    // The hidden bar is still handed over, so the Timer has an object behind this field to write
    // to.
    timer.m_pScrollBar = &marker;
    out.clockIcon =
        Deco(top, "Clock", Arcade() ? n::kClockMark : n::kStarSmallOn, {-206, 303}, {44, 44})
            .owner();
    // The goal is the level number times the base score, written across the bar after the fill so
    // that it stays readable on top. The opening banner works out the same product, so a change to
    // the rule has to be made in both places.
    if (!Arcade())
        PlateText(top, "Goal", "GOAL " + std::to_string(LevelNumber() * Timer::ClassicBaseScore),
                  {14, 303}, {300, 24}, 16);
}

void BuildBottomBand(GameObject* hud, Hud& out) {
    GameObject* bottom = GameObject::Create("Bottom", hud);
    Deco(bottom, "Shade", n::kWhite, {0, -349}, {480, 102}, {0.05f, 0.03f, 0.15f, 0.45f});
    // Three mission counters: the icon, "3/12" beside it, and a check mark once it is done.
    // They stay hidden until the board says which missions the level has.
    for (int m = 0; m < 3; ++m) {
        // Names count from 1 while the icon table and the vector count from 0: "Mission1" is entry
        // 0.
        GameObject* mission = GameObject::Create("Mission" + std::to_string(m + 1), bottom, false);
        // Centres lie 140 units apart around the middle of the screen: x is -140, 0 and 140.
        mission->transform.localPosition = {-140.0f + 140.0f * float(m), -330, 0};
        Deco(mission, "Plate", n::kHudPlate, {10, 0}, {130, 52});
        Deco(mission, "Icon", n::kMissionIcon[m], {-30, 0}, {46, 46});
        PlateText(mission, "TxCount", "0/0", {24, 0}, {76, 30}, 20);
        // The check mark takes the same place as the count, (24, 0), and is made after it, so
        // showing it covers the number without moving anything.
        GameObject* ok = Deco(mission, "ImgOk", n::kCheck, {24, 0}, {38, 38}).owner();
        ok->SetActive(false);
        out.missions.push_back(mission);
    }
    // Classic mode has no energy, so the parent starts hidden there and hides frame and fill
    // together.
    GameObject* energy = GameObject::Create("Energy", bottom, Arcade());
    Deco(energy, "Frame", n::kEnergyBarFrame, {0, -378}, {420, 24});
    const float inset = float(n::kBarInset);
    UiImage& fill =
        Deco(energy, "Fill", n::kEnergyBarFill, {0, -378}, {420 - 2 * inset, 24 - 2 * inset});
    fill.fillAmount = 0;
    out.energy = &fill;
}

// The level's opening banner and the fade when it is left.
void BuildTimeLines(GameObject* canvas, Timer& timer) {
    // The Animator sits on this holder and the clip addresses the banner by name. That way the
    // clip can switch the banner on and off without switching off the object that plays it.
    GameObject* start = GameObject::Create("TimeLineStart", canvas);
    GameObject* banner = GameObject::Create("Banner", start, false);
    Ribbon(banner, (Arcade() ? "Level " : "Classic ") + std::to_string(LevelNumber()), {0, 40}, 34);
    Label(banner, "Goal",
          Arcade() ? "Clear the marks, bring the star down"
                   : "Reach " + std::to_string(LevelNumber() * Timer::ClassicBaseScore) + " points",
          {0, -14}, {440, 30}, 20, {}, true)
        .outline = kOutline;
    auto in = std::make_shared<Clip>();
    in->name = "TimeLineStart";
    in->length = 1.6f;
    // The banner is on from the first moment and off at 1.6 s. In between it grows from 0.3 to
    // 1.05 in 0.2 s, rests at full size from 0.3 s to 1.3 s, and shrinks away.
    in->Add("Banner", AnimProp::Active, {{0, 1}, {1.6f, 0}});
    in->Add("Banner", AnimProp::ScaleX,
            {{0, 0.3f}, {0.2f, 1.05f}, {0.3f, 1}, {1.3f, 1}, {1.6f, 0.2f}}, true);
    in->Add("Banner", AnimProp::ScaleY,
            {{0, 0.3f}, {0.2f, 1.05f}, {0.3f, 1}, {1.3f, 1}, {1.6f, 0.2f}}, true);
    auto& a = start->AddComponent<Animator>();
    a.AddClip(in);
    // The Timer is given the player together with the name of the clip, so this string must stay
    // equal to the clip's name set above. The same holds for the closing fade.
    timer.m_pTimeLine_Start = {&a, "TimeLineStart"};

    GameObject* end = GameObject::Create("TimeLineEnd", canvas);
    // Starts transparent and switched off, so it costs the picture nothing until the closing clip
    // turns it on.
    UiImage& fade = Deco(end, "Fade", n::kWhite, {0, 0}, {480, 800}, {0.03f, 0.02f, 0.1f, 0});
    fade.owner()->SetActive(false);
    auto out = std::make_shared<Clip>();
    out->name = "TimeLineEnd";
    out->length = 0.9f;
    // A single key switches the fade on and none switches it off. After 0.9 s the screen stays
    // dimmed at 0.85, which covers the time until the next scene takes over.
    out->Add("Fade", AnimProp::Active, {{0, 1}});
    out->Add("Fade", AnimProp::ColorA, {{0, 0}, {0.9f, 0.85f}});
    auto& b = end->AddComponent<Animator>();
    b.AddClip(out);
    timer.m_pTimeLine_End = {&b, "TimeLineEnd"};
}

// The caption is created hidden, and its caller stores it in the Timer. An empty `sub` builds no
// second line, as with "Level complete!".
GameObject* Caption(GameObject* canvas, std::string name, std::string text, std::string sub) {
    GameObject* c = GameObject::Create(std::move(name), canvas, false);
    Ribbon(c, std::move(text), {0, 40}, 28);
    if (!sub.empty())
        Label(c, "Sub", std::move(sub), {0, -14}, {440, 30}, 22, {}, true).outline = kOutline;
    return c;
}

// Makes one hidden object for each word and returns them in the order of the list, so index 0 is
// "Good!" and index 4 is "Unbelievable!". The order has to hold for whoever picks a word by index.
std::vector<GameObject*> BuildGratz(GameObject* canvas) {
    const char* words[] = {"Good!", "Great!", "Excellent!", "Amazing!", "Unbelievable!"};
    auto clip = std::make_shared<Clip>();
    // The name comes from GratzControl's own constant, so the clip and the component on the same
    // object cannot end up with different names.
    clip->name = GratzControl::CLIP;
    clip->length = 1.2f;
    clip->Add("", AnimProp::ScaleX, {{0, 0.2f}, {0.18f, 1.15f}, {0.3f, 1}, {1.0f, 1}, {1.2f, 0.6f}},
              true);
    clip->Add("", AnimProp::ScaleY, {{0, 0.2f}, {0.18f, 1.15f}, {0.3f, 1}, {1.0f, 1}, {1.2f, 0.6f}},
              true);
    // The event sits exactly at the clip's length, after the last scale key. If the length is
    // changed, the event must move with it.
    clip->Event(1.2f, "OnFinished");
    std::vector<GameObject*> out;
    for (const char* w : words) {
        GameObject* g = GameObject::Create(std::string("Gratz_") + w, canvas, false);
        g->transform.localPosition = {0, 120, 0};
        UiText& t = Label(g, "Word", w, {0, 0}, {440, 70}, 52, kGold, true);
        t.outline = {0.5f, 0.1f, 0.3f, 1};
        // The five players share one clip through the shared pointer, so a change to its keys
        // changes all five words alike.
        g->AddComponent<Animator>().AddClip(clip);
        g->AddComponent<GratzControl>();
        out.push_back(g);
    }
    return out;
}

// --- the tip card and the in-level panels --------------------------------------------------------

void BuildTips(GameObject* canvas) {
    GameObject* card = GameObject::Create("Tips", canvas);  // hides itself without a win
    card->transform.localPosition = {0, -150, 0};
    // An ordinary image, so touches on the card stop here and do not reach what lies behind it.
    ui::Image(card, "Back", n::kPopup, {0, 0}, {420, 190});
    Label(card, "Head", "TIP", {0, 66}, {200, 28}, 22, kSoftInk, true);
    auto& tips = card->AddComponent<TipsManager>();
    // Pictures and texts are added in pairs, so one index means the same tip in both arrays.
    // Skipped tips leave no gap there, although the object names keep the index of the full table:
    // without tip 1, "TipPicture2" stands at position 1.
    for (size_t i = 0; i < lt::kTips.size(); ++i) {
        const auto& tip = lt::kTips[i];
        // Classic mode has no clock, no star and no energy bar to tell about.
        if (tip.arcadeOnly && !Arcade()) continue;
        tips.arrImgTips.push_back(
            Deco(card, "TipPicture" + std::to_string(i), tip.picture, {-150, 6}, {64, 64}).owner());
        tips.arrTextTips.push_back(
            Lines(card, "TipText" + std::to_string(i), tip.text, {40, 6}, 300, 17));
    }
    Handle<GameObject> h(card);
    ui::Button(
        card, "Ok", n::kButtonGreen, {0, -62}, {150, 54},
        [h] {
            if (h) h->SetActive(false);
        },
        "Got it", 22);
}

// Builds the panel hidden and returns its root, which becomes the Timer's PauseUI.
GameObject* BuildPause(GameObject* canvas, Timer& timer) {
    PanelParts parts = Panel(canvas, "PauseUI", n::kPanel, {440, 560});
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    root->AddComponent<PauseUI>();
    Ribbon(frame, "Paused", {0, 262});
    Handle<Timer> t(&timer);
    ui::Button(
        frame, "Resume", n::kButtonGreen, {0, 140}, {260, 84},
        [t] {
            if (t) t->Resume();
        },
        "Resume", 34);
    // The string tells the Timer which panel the call came from; the win and lose panels pass
    // "win" and "lose" to the same two methods.
    ui::Button(frame, "Restart", n::kButtonRestart, {-70, 20}, {kRound, kRound}, [t] {
        if (t) t->Restart("pause");
    });
    Label(frame, "RestartLabel", "Restart", {-70, -36}, {120, 24}, 18, kSoftInk, true);
    ui::Button(frame, "Home", n::kButtonHome, {70, 20}, {kRound, kRound}, [t] {
        if (t) t->Home("pause");
    });
    Label(frame, "HomeLabel", Arcade() ? "Map" : "Home", {70, -36}, {120, 24}, 18, kSoftInk, true);

    // Music and sound switches that really mute the players.
    auto& music = ui::Image(frame, "Music", n::kButtonMusicOn, {-70, -110}, {kRound, kRound});
    auto& sound = ui::Image(frame, "Sound", n::kButtonSoundOn, {70, -110}, {kRound, kRound});
    Label(frame, "MusicLabel", "Music", {-70, -166}, {120, 24}, 18, kSoftInk, true);
    Label(frame, "SoundLabel", "Sound", {70, -166}, {120, 24}, 18, kSoftInk, true);
    // The order here is set by who needs whom: the component takes pointers to the two images, and
    // the buttons' callbacks take a handle to the component. So images come first, then the
    // component, then the buttons.
    auto& switches = frame->AddComponent<SoundMusicButtonControll>();
    switches.Music = &music;
    switches.Sound = &sound;
    Handle<SoundMusicButtonControll> sw(&switches);
    music.owner()->AddComponent<UiButton>().onClick = [sw] {
        if (sw) sw->BMusic();
    };
    sound.owner()->AddComponent<UiButton>().onClick = [sw] {
        if (sw) sw->BSound();
    };

    // The hint switch.
    Label(frame, "HintsLabel", "Hints", {-50, -210}, {120, 30}, 24, kInk, true);
    auto& toggleImg = ui::Image(frame, "UseHint", n::kToggleOn, {60, -210}, {112, 56});
    auto& toggle = toggleImg.owner()->AddComponent<SpriteToggle>();
    // Both picture ids are looked up once, so the toggle can swap its image without another search
    // by name.
    toggle.m_pSpriteOn = PictureBank::Get().Id(n::kToggleOn);
    toggle.m_pSpriteOff = PictureBank::Get().Id(n::kToggleOff);
    toggle.m_pImage = &toggleImg;
    Handle<SpriteToggle> tg(&toggle);
    toggleImg.owner()->AddComponent<UiButton>().onClick = [tg] {
        if (tg) tg->OnButtonClick_Hint();
    };
    return root;
}

// Pictures, texts and dots are stored in three arrays that share the page number as index. They
// start with no page shown and no dot lit; choosing a page is left to HelpMenuManager.
GameObject* BuildHelp(GameObject* canvas) {
    PanelParts parts = Panel(canvas, "HelpUI", n::kPanel, {440, 600});
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    auto& help = root->AddComponent<HelpMenuManager>();
    Ribbon(frame, "How to play", {0, 282});
    const int pages = int(lt::kHelpPages.size());
    for (int p = 0; p < pages; ++p) {
        const auto& page = lt::kHelpPages[p];
        GameObject* pic = GameObject::Create("Picture" + std::to_string(p), frame, false);
        pic->transform.localPosition = {0, 130, 0};
        Label(pic, "Title", std::string(page.title), {0, 80}, {380, 40}, 30, kInk, true);
        // Pictures are counted first so that the row can be centred. Empty names take no room: two
        // pictures stand at -55 and 55, three at -110, 0 and 110.
        int count = 0;
        for (auto name : page.pictures) count += name.empty() ? 0 : 1;
        float x = -110.0f * float(count - 1) * 0.5f;
        for (auto name : page.pictures) {
            if (name.empty()) continue;
            Deco(pic, "Art", name, {x, -10}, {92, 92});
            x += 110;
        }
        help.arrImgGui.push_back(pic);
        help.arrImgText.push_back(
            Lines(frame, "Text" + std::to_string(p), page.text, {0, -70}, 400, 19));
        // Lines makes its box visible, unlike the picture holder above, so the text has to be
        // hidden separately or the pages would lie on top of each other.
        help.arrImgText.back()->SetActive(false);
    }
    // Index 0 is the lit dot and index 1 the unlit one.
    help.arrSpriteDot[0] = PictureBank::Get().Id(n::kDotOn);
    help.arrSpriteDot[1] = PictureBank::Get().Id(n::kDotOff);
    for (int p = 0; p < pages; ++p) {
        // The row is centred on the frame with 30 units between dots; four pages would give -45,
        // -15, 15 and 45.
        UiImage& dot = Deco(frame, "Dot" + std::to_string(p), n::kDotOff,
                            {(float(p) - float(pages - 1) * 0.5f) * 30.0f, -178}, {20, 20});
        help.arrImgDot.push_back(&dot);
    }
    Handle<HelpMenuManager> h(&help);
    ui::Button(
        frame, "Close", n::kButtonOrange, {-90, -240}, {160, 72},
        [h] {
            if (h) h->OnClickBtn_CloseHelp();
        },
        "Play", 28);
    ui::Button(
        frame, "Next", n::kButtonGreen, {90, -240}, {160, 72},
        [h] {
            if (h) h->OnClickBtn_Next();
        },
        "Next", 28);
    return root;
}

// The offer of ten more hints for a rewarded video, with its four pictures: the offer, the
// success, a skipped video and no video at all.
void BuildHintOffer(GameObject* canvas, Supporter* supporter) {
    PanelParts parts = Panel(canvas, "RequestHintTable", n::kPopup, {420, 360});
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    auto& menu = root->AddComponent<MenuHintManager>();
    Ribbon(frame, "More hints", {0, 176}, 28);

    // Each of the four pictures is a hidden holder with its art and text. They share one place on
    // the frame, so one at a time should be shown.
    auto picture = [&](std::string name, std::string_view art, std::string_view text) {
        GameObject* g = GameObject::Create(std::move(name), frame, false);
        Deco(g, "Art", art, {0, 70}, {84, 84});
        Lines(g, "Text", text, {0, -20}, 380, 21);
        return g;
    };
    GameObject* content = picture("ImgContent", n::kButtonHint,
                                  "You are out of hints.\nWatch a short video\nfor 10 more?");
    GameObject* success =
        picture("ImgSuccess", n::kCheck, "Thanks for watching!\n10 hints were added.");
    GameObject* skipped =
        picture("ImgSkiped", n::kButtonClose, "The video was skipped,\nso no hints this time.");
    GameObject* failed =
        picture("ImgFalse", n::kButtonClose, "No video right now.\nPlease try again later.");

    Handle<Supporter> sp(supporter);
    Handle<MenuHintManager> m(&menu);
    // With a Supporter the closing goes through it, since it holds the panel's fields; without one
    // the menu closes itself. The lambda is copied into the No, close and OK buttons, so the three
    // of them leave the panel in the same way.
    auto close = [sp, m] {
        if (sp)
            sp->closeRequestHintTable();
        else if (m)
            m->OnClickBtn_Close();
    };
    GameObject* no =
        ui::Button(frame, "BtnNo", n::kButtonOrange, {-92, -124}, {160, 70}, close, "No thanks", 22)
            .owner();
    GameObject* yes = ui::Button(
                          frame, "BtnYes", n::kButtonGreen, {92, -124}, {160, 70},
                          [sp] {
                              if (sp) ShowVideoForHints(*sp);
                          },
                          "Watch", 28)
                          .owner();
    GameObject* x =
        ui::Button(frame, "BtnClose", n::kButtonClose, {160, 130}, {64, 64}, close).owner();
    GameObject* ok =
        ui::Button(frame, "BtnOk", n::kButtonGreen, {0, -124}, {180, 70}, close, "OK", 28).owner();
    // OK stands in the middle, across the inner ends of the No and Watch buttons, so it starts
    // hidden while the offer with those two is up.
    ok->SetActive(false);

    if (!supporter) return;
    // These fields are how the Supporter shows the panel and changes its content. Unlike the other
    // panels, this one is not returned to the caller or given to the Timer.
    supporter->objRequestHintTable = root;
    supporter->btnNo1 = no;
    supporter->btnYes1 = yes;
    supporter->btnClose1 = x;
    supporter->btnOK2 = ok;
    supporter->ObjImgContent = content;
    supporter->ObjImgSuccess = success;
    supporter->ObjImgSkiped = skipped;
    supporter->ObjImgFalse = failed;
}

GameObject* BuildRevive(GameObject* canvas) {
    PanelParts parts = Panel(canvas, "ReviveMenuUI", n::kPopup, {420, 380});
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    auto& revive = root->AddComponent<MenuReviveManager>();
    Ribbon(frame, "Time's up!", {0, 186}, 30);
    Deco(frame, "Clock", n::kClockMark, {0, 88}, {96, 96});
    // The number in the offer is taken from MenuReviveManager's constant and printed as seconds,
    // so the text follows when the constant changes.
    Lines(frame, "Text",
          "Watch a short video to get\n" + std::to_string(MenuReviveManager::REVIVE_FRAMES) +
              " more seconds?",
          {0, 4}, 380, 22);
    Handle<MenuReviveManager> r(&revive);
    ui::Button(
        frame, "Revive", n::kButtonGreen, {0, -66}, {260, 72},
        [r] {
            if (r) r->OnClickBtn_Revive();
        },
        "Keep playing", 28);
    ui::Button(
        frame, "No", n::kButtonOrange, {0, -140}, {180, 56},  // inside the frame
        [r] {
            if (r) r->OnClickBtn_No();
        },
        "No thanks", 22);
    ui::Button(frame, "Close", n::kButtonClose, {160, 140}, {64, 64}, [r] {
        if (r) r->OnClickBtn_Close();
    });
    return root;
}

// The buttons under the win and lose panels.
void EndButtons(GameObject* frame, Timer& timer, const std::string& panel, bool next) {
    Handle<Timer> t(&timer);
    const float y = -208;
    // With a Next button the three stand at -130, 0 and 130. Without it the two remaining ones
    // move to -75 and 75, and the third place is not read.
    const float xs[3] = {next ? -130.0f : -75.0f, next ? 0.0f : 75.0f, 130.0f};
    // Capturing `panel` by value copies the string. The parameter is a reference to a temporary
    // made at the call, which is gone long before a tap arrives.
    ui::Button(frame, "Home", n::kButtonHome, {xs[0], y}, {kRound, kRound}, [t, panel] {
        if (t) t->Home(panel);
    });
    ui::Button(frame, "Restart", n::kButtonRestart, {xs[1], y}, {kRound, kRound}, [t, panel] {
        if (t) t->Restart(panel);
    });
    if (next)
        ui::Button(frame, "Next", n::kButtonNext, {xs[2], y}, {kRound, kRound}, [t] {
            if (t) t->Next();
        });
}

// Returns the number, not the label, because that is the part the panel rewrites later. The label
// and plate names are built from `name` first, as the last call moves it away.
UiText& ScoreLine(GameObject* frame, std::string name, std::string label, float y) {
    Label(frame, name + "Label", std::move(label), {-90, y}, {170, 34}, 24, kSoftInk, true).align =
        TextAlign::Left;
    Deco(frame, name + "Plate", n::kHudPlate, {88, y}, {170, 46});
    return PlateText(frame, std::move(name), "0", {88, y}, {160, 34}, 26);
}

GameObject* BuildWin(GameObject* canvas, Timer& timer) {
    PanelParts parts = Panel(canvas, "WinUI", n::kPanel, {440, 560});
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    frame->AddComponent<Animator>().AddClip(MenuOutClip());
    // The Timer gets the frame besides the root: the frame carries the closing clip, while the
    // root is the panel to show.
    timer.WinFrame = frame;
    auto& win = root->AddComponent<WinUI>();
    Ribbon(frame, Arcade() ? "Level " + std::to_string(LevelNumber()) : "Well done", {0, 262});
    const Vec2 starPos[3] = {{-112, 160}, {0, 180}, {112, 160}};
    for (int s = 0; s < 3; ++s)
        Deco(frame, "StarSlot" + std::to_string(s), n::kStarBigOff, starPos[s], {96, 96});
    // A second pass, so that the gold stars lie over the empty slots at the same places. They are
    // stored from left to right and start hidden, leaving the empty slots to show stars that were
    // not earned.
    for (int s = 0; s < 3; ++s) {
        GameObject* gold =
            Deco(frame, "Star" + std::to_string(s), n::kStarBigOn, starPos[s], {96, 96}).owner();
        gold->SetActive(false);
        win.Stargold.push_back(gold);
    }
    win.Score = &ScoreLine(frame, "Score", "Score", 56);
    win.TimeBonus = &ScoreLine(frame, "TimeBonus", "Time bonus", -4);
    win.Best = &ScoreLine(frame, "Best", "Best", -64);
    EndButtons(frame, timer, "win", true);
    return root;
}

GameObject* BuildLose(GameObject* canvas, Timer& timer) {
    PanelParts parts = Panel(canvas, "LoseUI", n::kPanel, {440, 500}, 10);
    GameObject* root = parts.root;
    GameObject* frame = parts.frame;
    frame->AddComponent<Animator>().AddClip(MenuOutClip());
    timer.LoseFrame = frame;
    auto& lose = root->AddComponent<LoseUI>();
    Ribbon(frame, Arcade() ? "Out of time" : "No more moves", {0, 232});
    Deco(frame, "Clock", Arcade() ? n::kClockMark : n::kJewelMagic, {0, 120}, {96, 96});
    lose.Score = &ScoreLine(frame, "Score", "Score", 20);
    lose.Best = &ScoreLine(frame, "Best", Arcade() ? "Best" : "Classic best", -46);
    // EndButtons puts its buttons at y -208. With half their size of 88 they would reach -252,
    // just past this frame's lower edge at -250, so the two are looked up by name and raised to
    // -170.
    EndButtons(frame, timer, "lose", false);
    // The lose panel sits a little lower than the win panel's buttons; keep them on its frame.
    for (const char* b : {"Home", "Restart"})
        if (GameObject* o = frame->Find(b)) o->transform.localPosition.y = -170;
    return root;
}

// The touch blocker over the board, when the play scene has not laid one already.
GameObject* BuildNoSelect(GameObject* canvas) {
    // Fully transparent, yet still a target for touches. At 580 high around y -8 it reaches from
    // 282 down to -298, just the space between the two HUD bands, so the HUD's buttons stay free.
    GameObject* block =
        ui::Image(canvas, "NoSelect", n::kWhite, {0, -8}, {480, 580}, {0, 0, 0, 0}).owner();
    return block;
}

// Plain widgets laid straight on the canvas before this display (a placeholder HUD) give
// way to it. Effect layers, animated objects and anything with a behaviour of its own stay.
void RetireStandIns(GameObject* canvas, size_t count, GameObject* keep) {
    // `count` is the number of children from before the build. New ones are added behind them, so
    // the loop does not reach this display's own widgets.
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = canvas->Child(i);
        if (!o || o == keep || o->components().empty()) continue;
        // An object is plain when each of its components is a UiRect or a UiButton; one Animator
        // is enough to keep it. Objects without components were passed over above, or they would
        // count as plain and layers that merely hold others would vanish.
        bool plain = true;
        for (const auto& c : o->components())
            if (!dynamic_cast<UiRect*>(c.get()) && !dynamic_cast<UiButton*>(c.get())) plain = false;
        // Hidden and not destroyed, so pointers that other objects still hold to the widget stay
        // valid.
        if (plain) o->SetActive(false);
    }
}

}  // namespace

Timer& BuildPlayLevelUi(GameObject* canvas) {
    // Opened before the first component is added and kept for the whole function, because
    // components here are added first and get their fields afterwards.
    Engine::AwakeBatch batch;
    if (!canvas) canvas = ui::CanvasRoot("LevelCanvas", 10);
    // Must be counted before anything is laid on the canvas, since it marks where the earlier
    // widgets end.
    const size_t standIns = canvas->children().size();

    // Any of these four may be null. The uses below are guarded, so the display can also be built
    // in a scene that lacks some of them.
    GameController* gc = FindInScene<GameController>();
    EffectSpawner* fx = FindInScene<EffectSpawner>();
    Supporter* sp = FindInScene<Supporter>();
    PLayerInfo* info = FindInScene<PLayerInfo>();

    // The scene may already carry the clock objects; they are the level's, and this
    // display is theirs from now on.
    Timer* timer = FindInScene<Timer>();
    // The Timer's own link wins over a search, and a new object is made as the last resort. The
    // link is then written back, so Timer and update belong together whichever way they were
    // found.
    TimerUpdate* update = timer && timer->update ? timer->update : FindInScene<TimerUpdate>();
    if (!timer) timer = &GameObject::Create("Timer")->AddComponent<Timer>();
    if (!update) update = &GameObject::Create("TimerUpdate")->AddComponent<TimerUpdate>();
    timer->update = update;

    // The board's touch blocker comes first, so the HUD's buttons stay above it.
    GameObject* noSelect = gc && gc->NoSelect ? gc->NoSelect
                           : timer->NoSelect  ? timer->NoSelect
                                              : BuildNoSelect(canvas);
    // Timer and controller must point at the same blocker, or one could open the board while the
    // other's blocker still covers it.
    timer->NoSelect = noSelect;
    if (gc) gc->NoSelect = noSelect;

    Hud hud;
    // Made before the captions and panels, so that those cover the HUD and its buttons.
    hud.root = GameObject::Create("Hud", canvas);
    BuildTopBand(hud.root, *timer, Handle<Supporter>(sp), hud);
    BuildBottomBand(hud.root, hud);
    if (fx) {
        fx->Score = hud.score;
        fx->level = hud.level;
        fx->Energy = hud.energy;
        fx->ClockTargetPos = hud.clockIcon;
    }
    if (info) info->textlv = hud.level;
    if (sp) sp->textHint = hud.hints;
    if (gc) gc->m_arrObjCellMission = hud.missions;

    BuildTimeLines(canvas, *timer);
    timer->objTxLevelComplete = Caption(canvas, "TxLevelComplete", "Level complete!", "");
    timer->objTxBonusTime = Caption(canvas, "TxBonusTime", "Time bonus!", "500 points a second");
    timer->Nomove = Caption(canvas, "Nomove", "No more moves", "Shuffling the board");
    auto gratz = BuildGratz(canvas);
    if (fx) fx->arrGratzImage = gratz;

    BuildTips(canvas);
    timer->PauseUI = BuildPause(canvas, *timer);
    timer->HelpUI = BuildHelp(canvas);
    BuildHintOffer(canvas, sp);
    timer->ReviveMenuUI = BuildRevive(canvas);
    timer->LoseUI = BuildLose(canvas, *timer);
    timer->WinUI = BuildWin(canvas, *timer);
    // A rating popup that the Timer already has is kept. A new one is built after the panels, so
    // it lies above the win panel.
    if (!timer->objRatePopup) timer->objRatePopup = &MenuRate::Build(canvas).gameObject();

    // Runs last, once the replacements exist. The blocker is exempt because it may itself be a
    // plain image that was on the canvas before the build.
    RetireStandIns(canvas, standIns, noSelect);
    return *timer;
}

}  // namespace velmora
