/*
 * Turns scored jewels into points, combo counts and bar energy, and puts up the short-lived effect
 * objects that match play asks for. Awake publishes the one instance twice, as
 * EffectSpawner::effect and as MatchEffects::current. A scored jewel enters at ScoreInc, which
 * takes its worth from the combo, passes it to the level's score or to LevelFlow, then floats the
 * number and recounts the display. Gradual work (the score count, the energy climb, the combo
 * window, the ingredient's flight) runs as sequences that share fields with the plain methods.
 * Most effects go through Spawn, which picks a prefab by its fixed index in EffectPrefabs, so the
 * order of that list matters.
 */
#include "play/EffectSpawner.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "audio/SoundController.h"
#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "jewels/Ulti.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"

namespace velmora {

namespace {
// A jewel adds 1/21 to EnergyStack, so its share takes ten of these steps, and ten frames, to
// show.
constexpr float kEnergyStep = 1.0f / 210.0f;  // one frame of the bar's climb
// Repeated float steps of 1/210 do not land exactly on 0 or 1, so both ends of the bar are tested
// with this margin.
constexpr float kEpsilon = 1e-5f;

// Where a point of the 480 x 800 canvas lies in the world (the HUD is drawn over a still camera).
Vec3 CanvasToWorld(Vec2 canvas) {
    Camera* cam = Camera::main();
    if (!cam) return Vec3(canvas.x, canvas.y, 0);
    return cam->ScreenToWorldPoint(Screen::FromCanvas(canvas));
}

Vec2 WorldToCanvas(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return world.xy();
    return Screen::ToCanvas(cam->WorldToScreenPoint(world));
}

// The world point under a widget's centre.
Vec3 WidgetWorld(const GameObject* o) {
    if (!o) return Vec3();
    // A widget's place is in canvas units and has to be converted; an object without a UiRect
    // already stands in the world.
    if (const UiRect* r = o->Get<UiRect>()) return CanvasToWorld(r->CanvasCenter());
    return o->WorldPosition();
}

float CanvasUnitsPerWorldUnit() {
    Camera* cam = Camera::main();
    return cam && cam->orthographicSize > 0 ? cam->CanvasUnitsPerWorldUnit() : 1.0f;
}

void Place(GameObject* o, Vec3 world) {
    if (o) o->SetWorldPosition(world);
}
}  // namespace

void EffectSpawner::Awake() {
    effect = this;
    MatchEffects::current = this;
}

void EffectSpawner::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so a spawner that has since
    // taken over keeps its registration.
    if (effect == this) effect = nullptr;
    if (MatchEffects::current == this) MatchEffects::current = nullptr;
}

// Returns null for an index outside the list, an empty slot or a failed instantiation, so callers
// must test the result before using it. A lifetime of zero or less schedules no removal.
GameObject* EffectSpawner::Spawn(int index, GameObject* under, Vec3 worldPos, float lifetime) {
    if (index < 0 || index >= int(EffectPrefabs.size()) || !EffectPrefabs[index]) return nullptr;
    GameObject* o = Instantiate(EffectPrefabs[index], under, Vec3());
    if (!o) return nullptr;
    Place(o, worldPos);
    if (lifetime > 0) velmora::Destroy(o, lifetime);
    return o;
}

// --- score ---------------------------------------------------------------------------------

void EffectSpawner::ScoreInc(Vec3 pos) {
    // The first step of a combo is worth 10 and each further one 10 more: ComboCount 0 gives 10, 3
    // gives 40.
    const int score = ComboCount * 10 + 10;
    PLayerInfo* info = PLayerInfo::Info;
    GameController* gc = GameController::action;
    const bool playing = gc && gc->GameState == PLAYING;
    // A match made just before the pause panel opened is still removed behind it: its
    // points count. Only the end of the level (won or lost) stops the count.
    const bool counting = playing || (gc && gc->GameState == PAUSE);
    if (PLayerInfo::MODE == 1) {
        if (counting && info) info->Score += score;
        BonusEffect();  // the bar charges in every state
    } else if (info && PLayerInfo::MapPlayer) {
        // Outside MODE 1 the points go to LevelFlow and Score is not touched here. Once Score has
        // reached the level's goal, a further jewel asks for the level-up instead, and only while
        // the game is PLAYING.
        if (info->Score < PLayerInfo::MapPlayer->Level * LevelFlow::ClassicBaseScore) {
            if (LevelFlow::current) LevelFlow::current->ScoreBarProcess(score);
        } else if (playing && LevelFlow::current) {
            LevelFlow::current->ClassicLvUp();
        }
    }
    ScoreEff(score, pos);
    SetScore(info ? info->Score : 0);
}

void EffectSpawner::ComBoInc() {
    ComboCount += 1;
    // Kept apart from ComboCount, which ComboTick zeroes when the window closes, so the praise can
    // still tell how long the combo was.
    m_iLastCombo = ComboCount;
}

void EffectSpawner::ContinueCombo() {
    ComboCountdown = REFRESH_COMBO_TIME;
}

// GameController::LevelStart starts this once, and it then runs every frame. While the window set
// by ContinueCombo lasts it only counts down; afterwards it holds ComboCount at zero and waits for
// jewels to be movable before it praises the last combo.
Seq EffectSpawner::ComboTick() {
    for (;;) {
        if (ComboCountdown > 0) {
            ComboCountdown -= Time::deltaTime;
        } else {
            ComboCount = 0;
            GameController* gc = GameController::action;
            if (m_iLastCombo > 3 && gc && gc->isAllowMoveJewel) {
                // A combo of 4 takes entry 0, 5 takes entry 1, and longer ones stop at the last
                // picture. Clearing m_iLastCombo makes the praise play once, as this branch runs
                // again every frame.
                int i = m_iLastCombo - 4;
                m_iLastCombo = 0;
                if (!arrGratzImage.empty()) {
                    i = std::min(i, int(arrGratzImage.size()) - 1);
                    if (GameObject* g = arrGratzImage[i]) {
                        g->SetActive(true);
                        if (Animator* a = g->Get<Animator>(); a && a->HasClip("Gratz"))
                            a->Play("Gratz");
                    }
                }
                if (SoundController::Sound) SoundController::Sound->GratzSound(i);
            }
        }
        co_await NextFrame();
    }
}

void EffectSpawner::SetScore(int score) {
    // Two counts running together would both write the same text, so the old one ends first. The
    // new one picks up from the number then on show.
    StopSequence(counting_);
    if (!Score) return;
    counting_ = StartSequence(CountTo(score));
}

Seq EffectSpawner::CountTo(int target) {
    if (!Score) co_return;
    int start = 0;
    const std::string& shown = Score->text;
    // Text that is not a number leaves start at 0, and the count begins there.
    std::from_chars(shown.data(), shown.data() + shown.size(), start);
    const double begin = Time::time;
    for (;;) {
        const float t = float(Time::time - begin);
        // Tested before the division below, so a duration of zero goes straight to the target.
        // Counting from 100 to 140 over 0.2 s shows 110 after 0.05 s.
        if (t >= duration) break;
        Score->text = std::to_string(int(start + (target - start) * t / duration));
        co_await NextFrame();
    }
    Score->text = std::to_string(target);
}

void EffectSpawner::SetLevel(int lv) {
    if (level) level->text = std::to_string(lv);
}

void EffectSpawner::ScoreEff(int score, Vec3 pos) {
    if (EffectPrefabs.size() <= 4 || !EffectPrefabs[4] || !objScreen) return;
    // The number floats on the screen layer over the jewel that scored it.
    GameObject* o = Instantiate(EffectPrefabs[4], objScreen, Vec3());
    if (!o) return;
    Vec2 c = WorldToCanvas(pos);
    // The screen layer works in canvas units, hence the converted x and y; the prefab's own z is
    // kept.
    o->transform.localPosition = Vec3(c.x, c.y, o->transform.localPosition.z);
    if (GameObject* first = o->Child(0))
        if (UiText* t = first->Get<UiText>()) t->text = std::to_string(score);
    velmora::Destroy(o, SCORESHOW_TIME);
}

// --- energy --------------------------------------------------------------------------------

void EffectSpawner::BonusEffect() {
    // Counts jewels towards the strike, while EnergyStack holds the part of the bar not yet drawn.
    // The 21st jewel calls DestroyRandom and empties all three: the count, the bar and the stack.
    // With the stack at zero a climb still running ends by itself.
    ThunderCount += 1;
    EnergyStack += 1.0f / float(ENERGY_JEWELS);
    EnergyInc();
    if (ThunderCount >= ENERGY_JEWELS) {
        if (GameController::action) GameController::action->DestroyRandom();
        ThunderCount = 0;
        if (Energy) Energy->fillAmount = 0;
        EnergyStack = 0;
    }
}

void EffectSpawner::EnergyInc() {
    // One climb at a time: a jewel scored during it has already added to EnergyStack, which makes
    // the running loop last longer.
    if (!isEnergyInc) StartSequence(IEEnergyInc());
}

Seq EffectSpawner::IEEnergyInc() {
    isEnergyInc = true;
    while (EnergyStack > kEpsilon) {
        if (Energy) {
            // A bar that is already full starts again from empty before it takes the next step.
            if (Energy->fillAmount >= 1.0f - kEpsilon) Energy->fillAmount = 0;
            Energy->fillAmount = std::min(1.0f, Energy->fillAmount + kEnergyStep);
        }
        // Never below zero between frames: the last step may overshoot by a rounding error.
        EnergyStack = std::max(0.0f, EnergyStack - kEnergyStep);
        co_await NextFrame();
    }
    EnergyStack = 0;
    isEnergyInc = false;
}

// --- effects -------------------------------------------------------------------------------

void EffectSpawner::boom(Vec3 pos) {
    Spawn(1, parent, pos, BOOM_TIME);
    if (SoundController::Sound) SoundController::Sound->Boom();
}

void EffectSpawner::FireArrow(Vec2 pos, bool c) {
    GameObject* o = Spawn(6, parent, Vec3(pos.x, pos.y, -2.2f), FILEARROW_TIME);
    if (o) o->transform.localRotation = c ? 90.0f : 0.0f;
}

void EffectSpawner::Clock(GameObject* obj) {
    if (!obj || EffectPrefabs.size() <= 7 || !EffectPrefabs[7]) return;
    GameObject* first = obj->Child(0);
    // Hung on the jewel's first child when it has one, with no lifetime set here.
    Instantiate(EffectPrefabs[7], first ? first : obj, Vec3());
}

// Builds its clip at run time, because the star starts from wherever it was won: in one second it
// grows to scale 3 and moves to its parent's origin while its first child fades out. STARWIN_TIME
// is the same second, so the object goes as the clip ends.
void EffectSpawner::StarWinEffect(Vec3 pos) {
    GameObject* o = Spawn(8, parent, pos, STARWIN_TIME);
    if (!o) return;
    Animator* a = o->Get<Animator>();
    if (!a) a = &o->AddComponent<Animator>();
    a->enabled = true;
    const Vec3 s = o->transform.localScale;
    const Vec3 p = o->transform.localPosition;
    auto clip = std::make_shared<Clip>();
    clip->name = "Startwin";
    clip->Add("", AnimProp::ScaleX, {{0, s.x}, {1, 3}});
    clip->Add("", AnimProp::ScaleY, {{0, s.y}, {1, 3}});
    clip->Add("", AnimProp::PosX, {{0, p.x}, {1, 0}});
    clip->Add("", AnimProp::PosY, {{0, p.y}, {1, 0}});
    if (GameObject* first = o->Child(0)) clip->Add(first->name, AnimProp::ColorA, {{0, 1}, {1, 0}});
    a->AddClip(clip);
    a->Play("Startwin");
}

void EffectSpawner::IceCrash(Vec2 pos) {
    GribManager* gm = GribManager::cell;
    // pos is a board cell, not a world point; the effect is placed where that cell's object
    // stands.
    const int x = int(pos.x), y = int(pos.y);
    if (!gm || !BoardGrid<int>::Inside(x, y) || !gm->GribCell(x, y)) return;
    Spawn(9, parent, gm->GribCell(x, y)->WorldPosition(), ICECRASH_TIME);
}

void EffectSpawner::LockCrash(Vec2 pos) {
    GribManager* gm = GribManager::cell;
    const int x = int(pos.x), y = int(pos.y);
    if (!gm || !BoardGrid<int>::Inside(x, y) || !gm->GribCell(x, y)) return;
    Spawn(10, parent, gm->GribCell(x, y)->WorldPosition(), ICECRASH_TIME);
}

void EffectSpawner::MGE(Vec3 pos, Vec3 target) {
    MGE(pos, target, 0.0f);
}

void EffectSpawner::MGE(Vec3 pos, Vec3 target, float z) {
    GameObject* o = Spawn(11, parent, Vec3(pos.x, pos.y, -0.22f + z), THUNDER_TIME);
    if (SoundController::Sound) SoundController::Sound->Gun();
    if (!o) return;
    const Vec2 d = target.xy() - pos.xy();
    // The angle is in degrees, counted from the x axis: a target straight above gives 90.
    o->transform.localRotation = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    // The bolt flies in the effects parent's space (which stands unscaled).
    const Vec3 origin = parent ? parent->WorldPosition() : Vec3();
    // Flight and lifetime are both THUNDER_TIME, so the bolt is removed as it arrives.
    Ulti::MoveTo(o, Vec2(target.x - origin.x, target.y - origin.y), THUNDER_TIME);
}

void EffectSpawner::Thunder(Vec3 pos) {
    // pos is the target here; the bolt leaves from the centre of the energy bar, or from the world
    // origin when there is no bar.
    Vec3 from = Energy ? WidgetWorld(&Energy->gameObject()) : Vec3();
    MGE(from, pos, -0.4f);
}

void EffectSpawner::ShowParticleStar(Vec3 pos) {
    Spawn(13, parent, pos, PARTICLESTAR_TIME);
}

void EffectSpawner::SpecialJewelEffect(GameObject* obj, bool bIsSetBoom) {
    if (!obj) return;
    if (EffectPrefabs.size() > 14 && EffectPrefabs[14]) Instantiate(EffectPrefabs[14], obj, Vec3());
    if (bIsSetBoom && EffectPrefabs.size() > 15 && EffectPrefabs[15])
        Instantiate(EffectPrefabs[15], obj, Vec3());
}

void EffectSpawner::clockMove(Vec3 pos) {
    if (!prefClock || !objScreen) return;
    // objScreen is the screen layer: the clock flies in canvas units, from the jewel to
    // just below the clock display.
    GameObject* o = Instantiate(prefClock, objScreen, Vec3());
    if (!o) return;
    const Vec2 from = WorldToCanvas(pos);
    Vec2 to = from;
    if (ClockTargetPos)
        if (const UiRect* r = ClockTargetPos->Get<UiRect>()) to = r->CanvasCenter();
    // The offset is given in world units and scaled to the canvas. Without a usable target the
    // clock only sinks this far from its jewel.
    to.y -= 0.83f * CanvasUnitsPerWorldUnit();
    o->transform.localPosition = Vec3(from.x, from.y, 0);
    Ulti::MoveTo(o, Vec3(from.x, from.y, 0), to, 1.2f, -2.2f);
    velmora::Destroy(o, CLOCKMOVE_TIME);
}

void EffectSpawner::AnimateIngredient(Handle<GameObject> item, int iType, int iValue) {
    StartSequence(StartAnimateIngredient(std::move(item), iType, iValue));
}

// Flies a copy of the ingredient's picture to its mission counter, and reports the count once it
// lands. The item is read only before the first wait, so it may leave the board during the flight.
Seq EffectSpawner::StartAnimateIngredient(Handle<GameObject> item, int iType, int iValue) {
    if (!item || !prefCellMission) co_return;
    Handle<GameObject> icon(Instantiate(prefCellMission, JewelCrashParent, Vec3()));
    if (!icon) co_return;
    if (GribManager* gm = GribManager::cell)
        if (Sprite* s = icon->Get<Sprite>(); s && iType < int(gm->CellSprite.size()))
            s->picture = gm->CellSprite[iType];
    const Vec3 start = item->WorldPosition();
    Place(icon.get(), start);
    GameController* gc = GameController::action;
    // Mission types count from 1 and the counters from 0, so type 1 flies to entry 0. With no
    // matching counter the icon ends where it began.
    GameObject* counter = gc && iType >= 1 && iType <= int(gc->m_arrObjCellMission.size())
                              ? gc->m_arrObjCellMission[iType - 1]
                              : nullptr;
    const Vec3 target = counter ? WidgetWorld(counter) : start;
    Curve cx{"", AnimProp::PosX, {{0, start.x}, {0.4f, target.x}}, true};
    Curve cy{"",
             AnimProp::PosY,
             {{0, start.y}, {0.2f, start.y + Random::Range(-2.0f, 0.5f)}, {0.5f, target.y}},
             true};
    // The curves run on scaled time: d reaches 0.5 after 1 s at speed 0.5, or about 1.7 s at 0.3.
    // The icon is over its target's x at 0.4, and the last part is vertical.
    const float speed = Random::Range(0.3f, 0.5f);
    const double begin = Time::time;
    const float startScale = icon->transform.localScale.x;
    float d = 0;
    while (d < 0.5f) {
        co_await FixedStep();
        // The icon can be destroyed between steps, so the handle is tested after every wait.
        if (!icon) co_return;
        d = float(Time::time - begin) * speed;
        if (icon->transform.localScale.x > 0.33f) {
            icon->transform.localScale.x = startScale - d;
            icon->transform.localScale.y = startScale - d;
        }
        Vec3 w = icon->WorldPosition();
        Place(icon.get(), Vec3(cx.Eval(d), cy.Eval(d), w.z));
        icon->transform.localRotation += 1000.0f * Time::fixedDeltaTime;
    }
    icon->transform.localScale = Vec3(0.38f, 0.38f, 1);
    icon->transform.localRotation = 0;
    if (SoundController::Sound) SoundController::Sound->CellThrow();
    velmora::Destroy(icon.get(), 0.3f);
    // The controller is looked up again, since it may have gone during the flight.
    if (GameController::action) GameController::action->UpdateCellCount(iType, iValue, 0.2f);
}

void EffectSpawner::glass() {
    // GameController calls this for every group it destroys or regroups; outside MODE 1 it does
    // nothing.
    if (PLayerInfo::MODE != 1 || !redglass) return;
    redglass->gameObject().SetActive(true);
    redglass->enabled = true;
    if (redglass->HasClip("RedGlass")) redglass->Play("RedGlass");
}

}  // namespace velmora
