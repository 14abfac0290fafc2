// The play scene as a scene file would store it: the camera, the board's parents and
// templates, the controllers with their fields, and the HUD the rules write to.
#include "scenes/PlayScene.h"

#include <memory>
#include <string>

#include "art/ArtNames.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "play/StarMove.h"
#include "play/glass.h"
#include "progress/BGManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/PlayLevelUi.h"

namespace velmora {

namespace {
namespace n = art::names;
using ClipRef = std::shared_ptr<const Clip>;

// Drawing order of the world (sorting orders).
enum Order {
    // Higher numbers are drawn over lower ones. The gaps are partly in use: the backdrop takes
    // kBackground - 1, sparks and bolts kEffect + 1 and + 2, and the winning star kStarGlow + 1,
    // so a new layer has to leave those free.
    kBackground = -100,
    kCaro = 0,
    kCellLayer = 1,
    kJewelGlow = 9,
    kJewel = 10,
    kJewelMark = 11,
    kCover = 12,
    kHintArrow = 14,
    kSelector = 15,
    kBorder = 20,
    kEffect = 30,
    kStarGlow = 35,
    kFlyingIcon = 50,
};

int Pic(std::string_view name) {
    return PictureBank::Get().Id(name);
}

Sprite& AddSprite(GameObject* o, std::string_view picture, int order, Vec2 size = {0, 0}) {
    Sprite& s = o->AddComponent<Sprite>();
    s.picture = Pic(picture);
    s.sortingOrder = order;
    s.size = size;
    return s;
}

// Freezes a finished clip behind a shared const pointer, so that many objects can play the same
// one without being able to change it for each other.
ClipRef MakeClip(Clip c) {
    return std::make_shared<const Clip>(std::move(c));
}

Clip Named(std::string name, bool loop = false) {
    Clip c;
    c.name = std::move(name);
    c.loop = loop;
    return c;
}

// A burst: grows from `from` to `to` and fades out over `t` seconds.
ClipRef Burst(const std::string& name, float from, float to, float t) {
    // The picture stays nearly opaque for the first half, at 0.9, and loses the rest in the
    // second. A burst from 0.4 to 1.6 is thus about full size when the fading becomes visible.
    Clip c = Named(name);
    c.Add("", AnimProp::ScaleX, {{0, from}, {t, to}});
    c.Add("", AnimProp::ScaleY, {{0, from}, {t, to}});
    c.Add("", AnimProp::ColorA, {{0, 1}, {t * 0.5f, 0.9f}, {t, 0}});
    return MakeClip(std::move(c));
}

// Makes a one-sprite effect that starts to play as soon as it is created. Without a clip it gets
// no Animator and stays still, as the bolt does. A masked effect is drawn only where the board's
// mask cells lie.
GameObject* Effect(GameObject* parent, const char* name, std::string_view picture, int order,
                   Vec2 size, const ClipRef& clip, bool masked = false) {
    GameObject* o = GameObject::Create(name, parent);
    Sprite& s = AddSprite(o, picture, order, size);
    if (masked) s.mask = MaskInteraction::VisibleInsideMask;
    if (clip) {
        Animator& a = o->AddComponent<Animator>();
        a.onlyDrawn = true;  // the effects' clips move nothing the rules look at
        a.AddClip(clip);
        a.Play(clip->name);
    }
    return o;
}

// --- jewel clips (shared by every jewel of the scene) ----------------------------------------

std::shared_ptr<const JewelClips> BuildJewelClips() {
    // The set is built once and shared by the three jewel templates. Clips are played by their
    // name, so the names must be kept letter for letter, odd spelling included.
    auto set = std::make_shared<JewelClips>();
    auto add = [&](Clip c) { set->clips.push_back(MakeClip(std::move(c))); };
    {
        Clip c = Named("bounce");
        // Width and height move against each other, 1.12 by 0.84 and then 0.96 by 1.05, so the
        // jewel looks squashed and stretched but not resized.
        c.Add("", AnimProp::ScaleX, {{0, 1}, {0.07f, 1.12f}, {0.16f, 0.96f}, {0.24f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 1}, {0.07f, 0.84f}, {0.16f, 1.05f}, {0.24f, 1}}, true);
        add(std::move(c));
    }
    {
        // "Enable" ends with the picture at full size.
        Clip c = Named("Enable");
        c.Add("", AnimProp::ScaleX, {{0, 0}, {0.22f, 1.12f}, {0.32f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 0}, {0.22f, 1.12f}, {0.32f, 1}}, true);
        add(std::move(c));
    }
    {
        // Darkens the three colour channels to 0.42 and leaves alpha alone, so the jewel looks
        // dimmed but does not become see-through.
        Clip c = Named("Disable");
        for (AnimProp p : {AnimProp::ColorR, AnimProp::ColorG, AnimProp::ColorB})
            c.Add("", p, {{0, 1}, {0.3f, 0.42f}});
        add(std::move(c));
    }
    {
        Clip c = Named("New_Suggesttion", true);
        // The wiggle is over at 0.46 s, and the equal keys from there to 1.0 s are the pause
        // before the loop starts again.
        c.Add("", AnimProp::Rotation,
              {{0, 0}, {0.08f, 14}, {0.24f, -14}, {0.36f, 10}, {0.46f, 0}, {1.0f, 0}}, true);
        add(std::move(c));
    }
    // The move-back clips carry the picture a third of the way towards the other jewel and
    // return it to its cell.
    struct Back {
        const char* name;
        AnimProp prop;
        // The direction along the axis, 1 or -1. "MoveBack_Left" moves PosX to 0.36 * -1 = -0.36
        // at 0.12 s and is back at 0 at 0.3 s.
        float d;
    };
    for (Back b :
         {Back{"MoveBack_Up", AnimProp::PosY, 1}, Back{"MoveBack_Down", AnimProp::PosY, -1},
          Back{"MoveBack_Right", AnimProp::PosX, 1}, Back{"MoveBack_Left", AnimProp::PosX, -1}}) {
        Clip c = Named(b.name);
        c.Add("", b.prop, {{0, 0}, {0.12f, 0.36f * b.d}, {0.3f, 0}}, true);
        add(std::move(c));
    }
    {
        // The hint arrow beats towards the cell the jewel would be swapped into.
        Clip c = Named("HintArrow", true);
        c.Add("", AnimProp::ScaleX, {{0, 1}, {0.3f, 1.3f}, {0.6f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 1}, {0.3f, 1.3f}, {0.6f, 1}}, true);
        c.Add("", AnimProp::ColorA, {{0, 0.85f}, {0.3f, 1}, {0.6f, 0.85f}}, true);
        add(std::move(c));
    }
    {
        Clip c = Named("ApplySpecialJewel", true);
        // The first and last keys are equal, so the loop joins without a jump; the hint arrow's
        // clip keeps to the same rule.
        c.Add("", AnimProp::ScaleX, {{0, 1}, {0.25f, 1.18f}, {0.5f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 1}, {0.25f, 1.18f}, {0.5f, 1}}, true);
        add(std::move(c));
    }
    return set;
}

// A jewel object: the root takes touches, the first child carries the picture and its clips.
GameObject* MakeJewel(GameObject* parent, const char* name, int picture,
                      const std::shared_ptr<const JewelClips>& clips, int type) {
    // The clips move, turn and scale the child, whose resting place is 0, so the root keeps its
    // cell position and its touch area during an animation. On the root itself the move-back clips
    // would pull the jewel to its parent's origin.
    GameObject* o = GameObject::Create(name, parent);
    JewelObj& j = o->AddComponent<JewelObj>();
    // The touch area fills the whole unit cell, while the picture at 0.92 leaves a narrow gap to
    // its neighbours.
    o->AddComponent<BoxCollider2D>().size = Vec2(1, 1);
    GameObject* pic = GameObject::Create("Render", o);
    Sprite& s = pic->AddComponent<Sprite>();
    s.picture = picture;
    s.sortingOrder = kJewel;
    s.size = Vec2(0.92f, 0.92f);
    // Drawn only inside the mask cells, so a jewel outside the board's cells does not show.
    s.mask = MaskInteraction::VisibleInsideMask;
    // The picture's animation player joins when it first animates (JewelObj); so do the hint
    // arrows, made the first time the jewel is hinted.
    j.render = &s;
    j.clips = clips;
    j.hintArrowPicture = Pic(n::kHintArrow);
    j.hintArrowOrder = kHintArrow;
    j.jewel.JewelType = type;
    return o;
}

// --- board templates -------------------------------------------------------------------------

GameObject* MakeCell(GameObject* parent, const ClipRef& change) {
    // The cell's own sprite lies under the jewels, at order 1 against 10. The child lies over them
    // at 12, so a cell can show something in front of its jewel as well.
    GameObject* o = GameObject::Create("Cell", parent);
    o->AddComponent<CellObj>();
    AddSprite(o, "", kCellLayer, Vec2(1, 1));
    Animator& a = o->AddComponent<Animator>();
    // The clip is only added here, not started; it plays when the cell's layer changes.
    a.AddClip(change);
    GameObject* cover = GameObject::Create("Effect", o);
    AddSprite(cover, "", kCover, Vec2(1, 1));
    return o;
}

ClipRef CellChangeClip() {
    // The layer shrinks, changes its picture half way, and grows back.
    Clip c = Named("CellChangeSprite");
    c.Add("", AnimProp::ScaleX, {{0, 1}, {0.12f, 0.6f}, {0.3f, 1}}, true);
    c.Add("", AnimProp::ScaleY, {{0, 1}, {0.12f, 0.6f}, {0.3f, 1}}, true);
    // The event shares its time with the smallest scale, so the picture is swapped when the change
    // is least visible. Move both together.
    c.Event(0.12f, "SetSpriteEvent");
    return MakeClip(std::move(c));
}

Template PieceTemplate(std::string_view picture, n::Offset offset) {
    // The template outlives this call, so it keeps its own copy of the name and not a view of the
    // caller's text.
    std::string pic(picture);
    return [pic, offset](GameObject* parent) {
        GameObject* o = GameObject::Create(pic, parent);
        AddSprite(o, pic, kBorder);
        o->transform.localPosition = Vec3(offset.x, offset.y, 0);
        return o;
    };
}

// --- the board ---------------------------------------------------------------------------------

struct Board {
    // The holders that later steps need: the spawner puts jewels under `jewels`, and the effects
    // go under `effects`.
    GameObject* root = nullptr;
    GameObject* jewels = nullptr;
    GameObject* effects = nullptr;
};

// Lays out the board's holders and gives GribManager the parents, pictures and templates. No cells
// are made here; the templates are functions to be called later, once for each object wanted.
Board BuildBoard() {
    Board b;
    b.root = GameObject::Create("Board");
    b.root->transform.localPosition = Vec3(PlaySceneLayout::kBoardX, PlaySceneLayout::kBoardY, 0);
    GameObject* caro = GameObject::Create("Caro", b.root);
    GameObject* mask = GameObject::Create("Mask", b.root);
    GameObject* cells = GameObject::Create("Cells", b.root);
    GameObject* border = GameObject::Create("Border", b.root);
    b.jewels = GameObject::Create("Jewels", b.root);
    // Has no parent, unlike the other holders. It stays at the world's origin, so positions below
    // it are world positions and not cells of the moved board.
    b.effects = GameObject::Create("Effects");

    GameObject* gmObj = GameObject::Create("GribManager");
    GribManager& gm = gmObj->AddComponent<GribManager>();
    gm.GribParent = cells;
    gm.GirbCaroParent = caro;
    gm.GirbMaskParent = mask;
    gm.BorderParent = border;
    // Entry 0 is -1, no picture. The three layers follow at 1 to 3, the lock at 4 and the ice at
    // 5, so an entry cannot be moved without changing what its index shows.
    gm.CellSprite = {-1,
                     Pic(n::kCellLayer[0]),
                     Pic(n::kCellLayer[1]),
                     Pic(n::kCellLayer[2]),
                     Pic(n::kCellLock),
                     Pic(n::kCellIce)};
    gm.arrSpriteCaro = {Pic(n::kBoardSquare[0]), Pic(n::kBoardSquare[1])};
    // Made once and captured by the template, so the cells share one clip.
    ClipRef change = CellChangeClip();
    gm.CellTemplate = [change](GameObject* parent) { return MakeCell(parent, change); };
    gm.CaroCellTemplate = [](GameObject* parent) {
        GameObject* o = GameObject::Create("Caro", parent);
        AddSprite(o, "", kCaro, Vec2(1, 1));
        return o;
    };
    // One unit square of mask for each cell. Together they form the shape in which jewels and
    // masked effects are visible, so it follows the level's layout, gaps included.
    gm.MaskCellTemplate = [](GameObject* parent) {
        GameObject* o = GameObject::Create("MaskCell", parent);
        o->AddComponent<SpriteMask>().size = Vec2(1, 1);
        return o;
    };
    // Pictures and offsets come from tables that run in step: piece i must be paired with offset
    // i, or the edges would no longer meet the cells.
    for (int i = 0; i < 4; ++i)
        gm.border.push_back(PieceTemplate(n::kBorder[i], n::kBorderOffset[i]));
    for (int i = 0; i < 8; ++i)
        gm.corner.push_back(PieceTemplate(n::kCorner[i], n::kCornerOffset[i]));
    return b;
}

void BuildSpawner(const Board& b) {
    auto clips = BuildJewelClips();
    GameObject* o = GameObject::Create("JewelSpawner");
    JewelSpawner& sp = o->AddComponent<JewelSpawner>();
    sp.JewelParent = b.jewels;
    for (int c = 0; c < n::kColours; ++c) {
        sp.JewelSprite.push_back(Pic(n::kJewel[c]));
        sp.JewelSpriteBoom.push_back(Pic(n::kJewelBomb[c]));
        // Two entries per colour, row first and then column, so colour c has its row picture at 2c
        // and its column picture at 2c + 1. For colour 3 that is 6 and 7.
        sp.JewelSpriteArrow.push_back(Pic(n::kJewelRow[c]));
        sp.JewelSpriteArrow.push_back(Pic(n::kJewelColumn[c]));
    }
    // The ids are looked up once and captured by value, so making a jewel needs no search by name.
    const int plain = Pic(n::kJewel[0]), magic = Pic(n::kJewelMagic), star = Pic(n::kJewelStar);
    sp.JewelObject = [clips, plain](GameObject* parent) {
        return MakeJewel(parent, "Jewel", plain, clips, 0);
    };
    sp.JewelColor = [clips, magic](GameObject* parent) {
        return MakeJewel(parent, "JewelColor", magic, clips, JewelKinds::MAGIC);
    };
    sp.Star = [clips, star](GameObject* parent) {
        return MakeJewel(parent, "JewelStar", star, clips, JewelKinds::STAR);
    };

    // The star's glow: grows in at the board centre, flies to the star and reveals it.
    GameObject* glow = GameObject::Create("StarEffect", b.effects, false);
    // The camera looks from z -10, so a z of -1 puts the glow nearer the viewer than the board.
    glow->transform.localPosition = Vec3(0, 0, -1);
    AddSprite(glow, n::kFxStarGlow, kStarGlow, Vec2(1.6f, 1.6f));
    Animator& a = glow->AddComponent<Animator>();
    {
        // Grows to 1.4 in half a second, settles at 1.0 s and holds that size until 1.75 s, with
        // half a turn on the way.
        Clip c = Named("StarEffect");
        c.Add("", AnimProp::ScaleX, {{0, 0}, {0.5f, 1.4f}, {1.0f, 1}, {1.75f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 0}, {0.5f, 1.4f}, {1.0f, 1}, {1.75f, 1}}, true);
        c.Add("", AnimProp::Rotation, {{0, 0}, {1.75f, 180}});
        c.Event(1.75f, "OnFinished");
        a.AddClip(MakeClip(std::move(c)));
    }
    {
        Clip c = Named("StarEffect_end");
        c.Add("", AnimProp::ScaleX, {{0, 1}, {1.0f, 2.6f}});
        c.Add("", AnimProp::ScaleY, {{0, 1}, {1.0f, 2.6f}});
        c.Add("", AnimProp::ColorA, {{0, 1}, {1.0f, 0}});
        // Both clips report their end with the same event name, so the receiver has to know which
        // of the two was playing.
        c.Event(1.0f, "OnFinished");
        a.AddClip(MakeClip(std::move(c)));
    }
    glow->AddComponent<StarMove>();
    sp.StarEffect = glow;
}

// --- effects -------------------------------------------------------------------------------------

void BuildEffects(EffectSpawner& fx, const Board& b, GameObject* screenLayer) {
    fx.parent = b.effects;
    fx.JewelCrashParent = b.effects;
    fx.objScreen = screenLayer;
    // Effects are picked by their number, so the list needs its full size before entries are set
    // by index. Slots 0, 2, 3, 5 and 12 get no template here and must be filled before they are
    // used.
    fx.EffectPrefabs.resize(16);
    // The clip lasts as long as the spawner's own constant for this effect, so the picture has
    // faded when that time is up. The effects below that use a spawner constant work in the same
    // way.
    auto boomClip = Burst("Boom", 0.4f, 1.6f, EffectSpawner::BOOM_TIME);
    fx.EffectPrefabs[1] = [boomClip](GameObject* p) {
        return Effect(p, "Boom", n::kFxBoom, kEffect, {2.4f, 2.4f}, boomClip);
    };
    {
        Clip c = Named("Score");
        // The 46 is in canvas units, because the number is placed on the screen layer; the other
        // effects with sprites move in world units. The text stays opaque for 0.3 s, so
        // SCORESHOW_TIME has to be longer than that.
        c.Add("", AnimProp::PosY, {{0, 0}, {EffectSpawner::SCORESHOW_TIME, 46}});
        c.Add("", AnimProp::ColorA, {{0, 1}, {0.3f, 1}, {EffectSpawner::SCORESHOW_TIME, 0}});
        ClipRef clip = MakeClip(std::move(c));
        fx.EffectPrefabs[4] = [clip](GameObject* p) {
            // Placed on the screen layer; its first child carries the number and rises.
            GameObject* o = GameObject::Create("ScoreEff", p);
            GameObject* t = GameObject::Create("Text", o);
            UiText& tx = t->AddComponent<UiText>();
            tx.fontSize = 22;
            tx.bold = true;
            tx.color = Color{1, 0.95f, 0.6f, 1};
            tx.outline = Color{0.25f, 0.1f, 0.35f, 1};
            tx.size = Vec2(120, 30);
            Animator& a = t->AddComponent<Animator>();
            a.onlyDrawn = true;
            a.AddClip(clip);
            a.Play(clip->name);
            return o;
        };
    }
    {
        Clip c = Named("Arrow");
        // The sprite is one unit wide, so the scale is the length of the streak: 0.4 units at
        // first, 8.5 after 0.25 s and 9 at the end. FILEARROW_TIME must be longer than 0.25 s to
        // keep the keys in order.
        c.Add("", AnimProp::ScaleX, {{0, 0.4f}, {0.25f, 8.5f}, {EffectSpawner::FILEARROW_TIME, 9}});
        c.Add("", AnimProp::ScaleY, {{0, 1}, {EffectSpawner::FILEARROW_TIME, 0.6f}});
        c.Add("", AnimProp::ColorA, {{0, 1}, {0.25f, 1}, {EffectSpawner::FILEARROW_TIME, 0}});
        ClipRef clip = MakeClip(std::move(c));
        fx.EffectPrefabs[6] = [clip](GameObject* p) {
            return Effect(p, "FireArrow", n::kFxArrow, kEffect, {1, 0.6f}, clip);
        };
    }
    fx.EffectPrefabs[7] = [](GameObject* p) {
        GameObject* o = GameObject::Create("Clock", p);
        // Same size and mask as a jewel's picture but one order higher, so the mark lies on the
        // jewel and is cut off at the board's edge with it.
        AddSprite(o, n::kClockMark, kJewelMark, Vec2(0.92f, 0.92f)).mask =
            MaskInteraction::VisibleInsideMask;
        return o;
    };
    fx.EffectPrefabs[8] = [](GameObject* p) {
        GameObject* o = GameObject::Create("StarWin", p);
        AddSprite(o, n::kFxStarGlow, kStarGlow, Vec2(1.6f, 1.6f));
        GameObject* star = GameObject::Create("Star", o);
        // One order above the glow that carries it. This effect has no clip, so its movement is
        // left to the code that creates it.
        AddSprite(star, n::kJewelStar, kStarGlow + 1, Vec2(1, 1));
        return o;
    };
    auto ice = Burst("IceCrash", 0.8f, 1.5f, EffectSpawner::ICECRASH_TIME);
    fx.EffectPrefabs[9] = [ice](GameObject* p) {
        return Effect(p, "IceCrash", n::kFxIceCrash, kEffect, {1.3f, 1.3f}, ice);
    };
    auto lock = Burst("LockCrash", 0.8f, 1.5f, EffectSpawner::ICECRASH_TIME);
    fx.EffectPrefabs[10] = [lock](GameObject* p) {
        return Effect(p, "LockCrash", n::kFxLockCrash, kEffect, {1.3f, 1.3f}, lock);
    };
    fx.EffectPrefabs[11] = [](GameObject* p) {
        return Effect(p, "Bolt", n::kFxBolt, kEffect + 2, {1.2f, 0.6f}, nullptr);
    };
    {
        Clip c = Named("ParticleStar");
        c.Add("", AnimProp::PosY, {{0, 0}, {EffectSpawner::PARTICLESTAR_TIME, 0.8f}});
        c.Add("", AnimProp::Rotation, {{0, 0}, {EffectSpawner::PARTICLESTAR_TIME, 240}});
        c.Add("", AnimProp::ColorA, {{0, 1}, {EffectSpawner::PARTICLESTAR_TIME, 0}});
        ClipRef clip = MakeClip(std::move(c));
        fx.EffectPrefabs[13] = [clip](GameObject* p) {
            // The clip moves the child, so the spark rises from where the holder was placed.
            GameObject* o = GameObject::Create("ParticleStar", p);
            GameObject* spark =
                Effect(o, "Spark", n::kFxParticleStar, kEffect + 1, {0.4f, 0.4f}, clip);
            (void)spark;
            return o;
        };
    }
    {
        // Loops under the jewel, at order 9 against 10. At its widest it measures 1.1 * 1.15,
        // about 1.27 units, so a rim shows around the 0.92 picture.
        Clip c = Named("Glow", true);
        c.Add("", AnimProp::ScaleX, {{0, 1}, {0.6f, 1.15f}, {1.2f, 1}}, true);
        c.Add("", AnimProp::ScaleY, {{0, 1}, {0.6f, 1.15f}, {1.2f, 1}}, true);
        ClipRef clip = MakeClip(std::move(c));
        fx.EffectPrefabs[14] = [clip](GameObject* p) {
            return Effect(p, "SpecialGlow", n::kFxSpecialGlow, kJewelGlow, {1.1f, 1.1f}, clip,
                          true);
        };
    }
    auto flash = Burst("Made", 0.3f, 1.8f, 0.45f);
    fx.EffectPrefabs[15] = [flash](GameObject* p) {
        return Effect(p, "MadeFlash", n::kFxBurst, kJewelMark, {1, 1}, flash, true);
    };

    auto ring = Burst("Circle", 0.3f, 1.3f, 0.5f);
    fx.prefExpEffCirle = [ring](GameObject* p) {
        return Effect(p, "Circle", n::kFxBurst, kEffect, {1, 1}, ring);
    };
    // The templates are added in colour order, the same order as the spawner's pictures, so a
    // colour's index finds its own shards.
    for (int c = 0; c < n::kColours; ++c) {
        auto shards = Burst("Crash", 0.6f, 1.4f, 0.6f);
        std::string pic(n::kFxCrash[c]);
        fx.arrPrefExpEffCrash.push_back([shards, pic](GameObject* p) {
            return Effect(p, "Crash", pic, kEffect, {1.3f, 1.3f}, shards);
        });
    }
    fx.prefCellMission = [](GameObject* p) {
        GameObject* o = GameObject::Create("CellMission", p);
        AddSprite(o, "", kFlyingIcon, Vec2(0.8f, 0.8f));
        return o;
    };
    // A widget and not a sprite, because it flies across the canvas to the clock icon in the HUD.
    // With touches off it does not block a button on its way.
    fx.prefClock = [](GameObject* p) {
        GameObject* o = GameObject::Create("ClockFly", p);
        UiImage& img = o->AddComponent<UiImage>();
        img.SetPicture(n::kClockMark);
        img.size = Vec2(56, 56);
        img.raycastTarget = false;
        return o;
    };
}

// --- the red flash of a match -----------------------------------------------------------------

void BuildRedGlass(EffectSpawner& fx, GameObject* canvas) {
    GameObject* o = GameObject::Create("RedGlass", canvas);
    UiImage& red = o->AddComponent<UiImage>();
    red.SetPicture(n::kFxRedGlass);
    red.size = Vec2(480, 800);
    red.raycastTarget = false;
    // Invisible at rest; the clip lifts alpha to 0.35 at 0.08 s and brings it back to 0 at 0.4 s,
    // so nothing is left on the screen after a flash.
    red.color = Color{1, 1, 1, 0};
    Animator& ra = o->AddComponent<Animator>();
    Clip rc = Named("RedGlass");
    rc.Add("", AnimProp::ColorA, {{0, 0}, {0.08f, 0.35f}, {0.4f, 0}});
    ra.AddClip(MakeClip(std::move(rc)));
    o->AddComponent<glass>().amin = &ra;
    // Starts switched off, while the spawner holds only the Animator. The object has to be
    // switched on for a flash to show.
    o->SetActive(false);
    fx.redglass = &ra;
}

// Builds the scene in the order in which its parts need each other: the board before the spawner
// and effects that use its holders, and the controllers before the display, which searches the
// scene for them.
void BuildPlayScene() {
    CreatePersistentObjects();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform.localPosition = Vec3(0, PlaySceneLayout::kCameraY, -10);
    Camera& cam = camObj->AddComponent<Camera>();
    cam.orthographicSize = PlaySceneLayout::kCameraHalfHeight;
    cam.background = Color{0.1f, 0.06f, 0.18f, 1};

    // The backdrop (a random picture, and the play music) and, over it, the picture of the
    // level record's background.
    const float h = 2 * PlaySceneLayout::kCameraHalfHeight;
    std::vector<int> backgrounds;
    for (auto name : n::kBgPlay) backgrounds.push_back(Pic(name));
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform.localPosition = Vec3(0, PlaySceneLayout::kCameraY, 6);
    BGManager& bgm = backdrop->AddComponent<BGManager>();
    bgm.m_arrSprites = backgrounds;
    // The width is 0.6 of the height, the canvas ratio of 480 to 800; a view 12.5 units high makes
    // it 7.5 wide.
    bgm.sprite = &AddSprite(backdrop, "", kBackground - 1, Vec2(h * 0.6f, h));
    bgm.sprite->coverScreen = true;
    GameObject* bg = GameObject::Create("Background");
    bg->transform.localPosition = Vec3(0, PlaySceneLayout::kCameraY, 5);
    SetBackground& setBg = bg->AddComponent<SetBackground>();
    // The same list of pictures as the backdrop. This sprite lies one order above it, so the
    // level's own picture covers the random one once it is set.
    setBg.Background = backgrounds;
    setBg.sprite = &AddSprite(bg, "", kBackground, Vec2(h * 0.6f, h));
    setBg.sprite->coverScreen = true;

    Board board = BuildBoard();
    BuildSpawner(board);

    // The touch blocker lies over the board, nearer the viewer than any jewel; it is
    // shown until the level start opens the board.
    GameObject* noSelect = GameObject::Create("NoSelect");
    // Counted from the board's origin, 4 up is the middle of rows 0 to 8. The 10 units of height
    // then reach half a unit past the outer rows on both sides.
    noSelect->transform.localPosition =
        Vec3(PlaySceneLayout::kBoardX + 3, PlaySceneLayout::kBoardY + 4, -5);
    noSelect->AddComponent<BoxCollider2D>().size = Vec2(8, 10);

    GameObject* selector = GameObject::Create("Selector", nullptr, false);
    // In front of the jewels but behind the touch blocker at -5.
    selector->transform.localPosition = Vec3(0, 0, -0.5f);
    AddSprite(selector, n::kSelection, kSelector, Vec2(1.05f, 1.05f));

    GameObject* gcObj = GameObject::Create("GameController");
    GameController& gc = gcObj->AddComponent<GameController>();
    // Set before the display is built, which then takes over this blocker and lays none of its own
    // on the canvas.
    gc.NoSelect = noSelect;
    gc.Selector = selector;

    GameObject* dropObj = GameObject::Create("SpawnController");
    SpawnController& drop = dropObj->AddComponent<SpawnController>();
    // Both drop scripts start disabled, so nothing falls and no check for moves runs until they
    // are switched on.
    drop.enabled = false;
    NoMoreMoveController& nomove = dropObj->AddComponent<NoMoreMoveController>();
    nomove.enabled = false;
    drop.scriptNoMoreMoveC = &nomove;
    gc.drop = &drop;

    // These two are not linked by hand. BuildPlayLevelUi finds them by searching the scene, so
    // they must exist before it is called.
    GameObject::Create("Supporter")->AddComponent<Supporter>();
    GameObject::Create("PLayerInfo")->AddComponent<PLayerInfo>();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>().sortingOrder = 10;
    // Has no component of its own, which is why the display leaves it standing when it hides plain
    // widgets that were already on the canvas.
    GameObject* screenLayer = GameObject::Create("ScreenEffects", canvasObj);

    EffectSpawner& fx = GameObject::Create("EffectSpawner")->AddComponent<EffectSpawner>();
    BuildEffects(fx, board, screenLayer);
    // The level's HUD, panels and clock; it fills the display fields of the controllers.
    BuildPlayLevelUi(canvasObj);
    // Made after the display, so the flash lies over the HUD and panels. It takes no touches, so
    // the buttons below it still work.
    BuildRedGlass(fx, canvasObj);
}
}  // namespace

void RegisterPlayScene() {
    // Stores the builder under the scene's name. Nothing is created until the engine loads that
    // scene.
    Engine::Get().RegisterScene("PlayScene", BuildPlayScene);
}

}  // namespace velmora
