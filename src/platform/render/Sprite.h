#pragma once
#include "platform/core/Object.h"
#include "platform/render/Picture.h"

namespace velmora {

enum class MaskInteraction { None, VisibleInsideMask };

// A picture in the world, drawn at its object's world transform. Sprites draw by sorting
// layer, then sorting order, then farther first (larger z), then in creation order.
class Sprite : public Component {
  public:
    Sprite() { kinds |= kSprite; }
    int picture = -1;  // PictureBank id; -1 draws nothing
    Color color{};
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};  // world size; 0 means the picture's own (pixels / pixelsPerUnit)
    MaskInteraction mask = MaskInteraction::None;
    bool coverScreen = false;  // a backdrop: drawn large enough to fill the whole screen

    void SetPicture(int id) { picture = id; }
    void SetPicture(std::string_view name) { picture = PictureBank::Get().Id(name); }
    Vec2 WorldSize() const;  // before the object's scale
};

// One square of the visible area for sprites drawn "inside mask" (the board's playfield).
// Only active masks count.
class SpriteMask : public Component {
  public:
    SpriteMask() { kinds |= kMask; }
    Vec2 size{1, 1};
};

}  // namespace velmora
