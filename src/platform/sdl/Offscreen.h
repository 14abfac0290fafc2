#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/soft/PixelMath.h"

namespace velmora {
class OverlayLayer;
}

namespace velmora::sdl {

// Draws the game into a picture in memory with SDL's software renderer: the same drawing
// code as the window, but no window and no display. Screenshots, tests and benchmarks use
// it. Install it with Engine::SetRenderer, or call Render() yourself.
class Offscreen : public FrameRenderer {
  public:
    Offscreen(int width, int height);
    ~Offscreen() override;
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // False when SDL could not make the surface; error() says why.
    bool ok() const;
    // Loads DejaVu Sans for the texts; false (and error()) when it is not installed.
    bool LoadFonts();
    bool hasFonts() const;
    const std::string& error() const;

    void SetOverlays(const OverlayLayer* layer);  // cards drawn over the game; may be null

    // Sets the screen to this picture's size, collects the scene and draws it.
    void Render() override;
    // Draws a list that was collected already (benchmarks time the drawing alone).
    void Draw(const DrawList& list);

    int width() const;
    int height() const;
    Rgba Pixel(int x, int y) const;  // packed like Picture pixels; 0 outside
    // The whole picture as the surface holds it (0x00RRGGBB, row after row).
    std::vector<std::uint32_t> Pixels() const;
    // The next Render draws everything again instead of only what changed.
    void Invalidate();
    bool SavePng(const std::string& path, std::string* error) const;
    int TextureCount() const;
    int Uploads() const;                     // textures made so far
    size_t CachedItems() const;              // see Painter::CachedItems
    long RedrawnPixels() const;              // see Painter::RedrawnPixels
    long MovedPixels() const;                // see Painter::MovedPixels
    std::vector<soft::Rect> Damage() const;  // see Painter::Damage
    size_t Covers() const;                   // see Painter::Covers
    size_t KeptBytes() const;                // see Painter::KeptBytes
    void HoldUnderFor(std::uint64_t ms);     // see Painter::HoldUnderFor

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::sdl
