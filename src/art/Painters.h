#pragma once
// Internal to src/art: the painters behind each group of pictures, and small helpers
// they share. Every painter appends finished pictures to `out` and touches nothing else.
#include <cstdint>
#include <vector>

#include "art/Canvas.h"
#include "platform/render/Picture.h"

namespace velmora::art {

using PictureList = std::vector<Picture>;

// jewels and the pieces that sit on them
void PaintJewelSet(int colour, PictureList& out);  // plain, bomb, row, column
void PaintMagicJewel(PictureList& out);
void PaintCollectibleStar(PictureList& out);
void PaintClockMark(PictureList& out);
// The jewels' base colours, for effects in the same colour.
Color JewelColour(int colour);

// board
void PaintWhite(PictureList& out);
void PaintBoardSquares(PictureList& out);  // the checkerboard
void PaintCellLayers(PictureList& out);    // mission layers and their counters' icons
void PaintObstacles(PictureList& out);     // lock, ice
void PaintBorders(PictureList& out);       // sides and corners
void PaintPlayMarks(PictureList& out);     // hint arrow, selection, check mark

// effects
void PaintCrashEffects(PictureList& out);   // per-colour crash, burst, particle star
void PaintStrikeEffects(PictureList& out);  // bolt, arrow, boom, glows, red flash
void PaintBreakEffects(PictureList& out);   // ice and lock pieces

// user interface
void PaintBars(PictureList& out);  // energy, time, loading bars and the HUD plate
void PaintButtons(PictureList& out);
void PaintRoundButtons(PictureList& out);
void PaintPanel(PictureList& out);        // the big panel
void PaintPopup(PictureList& out);        // the world map's level card
void PaintPanelPieces(PictureList& out);  // ribbon, dots, toggles
void PaintMapPieces(PictureList& out);    // level buttons, marker, star badges and stars

// scenery
void PaintPlayBackground(int index, PictureList& out);
void PaintHomeBackground(PictureList& out);
void PaintLoadingBackground(PictureList& out);
void PaintMapTile(PictureList& out);
Canvas LogoCanvas();
void PaintSplash(PictureList& out);  // the logo, and the splash with the logo on it

// Helpers.
// A small deterministic generator so every start paints the same pictures.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Unit(); }

  private:
    std::uint32_t s_;
};

// Smooth value noise in about [0, 1], repeating every `period` cells in x (0 = never).
float ValueNoise(float x, float y, std::uint32_t seed, int period = 0);

// A glossy "candy" shape: drop shadow, body gradient, rim light, top gloss. Shared by
// buttons, bars and badges so the interface looks of one piece.
struct Gloss {
    Color top, bottom, rim;
    float shadow = 0.35f;
    float shine = 0.55f;
};
void PaintGlossy(Canvas& cv, const Path& shape, const Gloss& g, float shadowDrop = 3.0f);

// A five-pointed star outline with rounded corners (UI stars, badges).
Path StarShape(Vec2 c, float rOuter, float rInner, float rounding = 0.0f, float rotation = 0.0f);

// A soft round glow of colour c fading to nothing at radius r.
void PaintGlow(Canvas& cv, Vec2 c, float r, Color col, Blend blend = Blend::Screen);

}  // namespace velmora::art
