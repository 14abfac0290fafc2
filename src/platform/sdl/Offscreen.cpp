/*
 * Builds three layers in order, a surface, a software renderer that draws into it and a Painter on
 * that renderer, and stops at the first that fails, keeping the reason as text. The painter comes
 * last, so its presence means the whole chain works, and the calls that pass through to it do
 * nothing or give zero or an empty result without it. Render sets the shared Screen, collects the
 * scene and hands it to Draw, which adds the overlay cards. Reading the picture back flushes SDL's
 * queued drawing first.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/render/Camera.h"
#include "platform/sdl/ImageLibrary.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlInit.h"
#include "platform/services/Overlay.h"

namespace velmora::sdl {

// The surface and renderer are raw SDL handles freed by the destructor, and the layer is only
// borrowed, so it has to outlive its use here or be replaced through SetOverlays.
struct Offscreen::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    const OverlayLayer* overlays = nullptr;
    std::string error;
    DrawList list;
    std::vector<OverlayCard> cards;
};

// Sizes below 1 are raised to 1, so a request for 0 by -5 gives a picture of 1 by 1.
Offscreen::Offscreen(int width, int height) : impl_(std::make_unique<Impl>()) {
    // The layout of an X11 window's surface, so what is measured here is what the window does.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGB888);
    if (!impl_->surface) {
        impl_->error = std::string("cannot make an offscreen picture: ") + SDL_GetError();
        return;
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        impl_->error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return;
    }
    // The painter's callback holds this bare pointer, which stays good because the destructor
    // drops the painter before it frees the surface.
    SDL_Surface* surface = impl_->surface;
    impl_->painter = std::make_unique<Painter>(impl_->renderer, true, surface->format->format,
                                               [surface] { return surface; });
}

// Takes the layers down in reverse: the painter uses the renderer, and the renderer draws into the
// surface.
Offscreen::~Offscreen() {
    impl_->painter.reset();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool Offscreen::ok() const {
    return impl_->painter != nullptr;
}
bool Offscreen::hasFonts() const {
    return impl_->painter && impl_->painter->HasFonts();
}
const std::string& Offscreen::error() const {
    return impl_->error;
}
void Offscreen::SetOverlays(const OverlayLayer* layer) {
    impl_->overlays = layer;
}
int Offscreen::width() const {
    return impl_->surface ? impl_->surface->w : 0;
}
int Offscreen::height() const {
    return impl_->surface ? impl_->surface->h : 0;
}
int Offscreen::TextureCount() const {
    return impl_->painter ? impl_->painter->TextureCount() : 0;
}
size_t Offscreen::Covers() const {
    return impl_->painter ? impl_->painter->Covers() : 0;
}
size_t Offscreen::KeptBytes() const {
    return impl_->painter ? impl_->painter->KeptBytes() : 0;
}
void Offscreen::HoldUnderFor(std::uint64_t ms) {
    if (impl_->painter) impl_->painter->HoldUnderFor(ms);
}
std::vector<soft::Rect> Offscreen::Damage() const {
    return impl_->painter ? impl_->painter->Damage() : std::vector<soft::Rect>{};
}
long Offscreen::RedrawnPixels() const {
    return impl_->painter ? impl_->painter->RedrawnPixels() : 0;
}
long Offscreen::MovedPixels() const {
    return impl_->painter ? impl_->painter->MovedPixels() : 0;
}
int Offscreen::Uploads() const {
    return impl_->painter ? impl_->painter->Uploads() : 0;
}
size_t Offscreen::CachedItems() const {
    return impl_->painter ? impl_->painter->CachedItems() : 0;
}

// Calling it again once fonts are in place returns true at once. A failed try leaves the painter
// without fonts, so a later call starts over.
bool Offscreen::LoadFonts() {
    if (!ok()) return false;
    if (hasFonts()) return true;
    if (!InitTtf(&impl_->error)) return false;
    auto files = FindFonts(&impl_->error);
    if (!files) return false;
    impl_->painter->SetFonts(std::make_unique<FontCache>(*files));
    return true;
}

void Offscreen::Render() {
    if (!ok()) return;
    // Screen is shared state, so the strip is written on every frame, as 0 without a layer;
    // otherwise an earlier value would stay in force.
    Screen::SetBottomStrip(impl_->overlays ? impl_->overlays->BottomStrip() : 0);
    Screen::SetWindow(width(), height());
    BuildDrawList(impl_->list);
    Draw(impl_->list);
}

// Leaves Screen as it is, unlike Render, so a caller with its own list has to set the screen to
// this picture's size beforehand.
void Offscreen::Draw(const DrawList& list) {
    if (!ok()) return;
    // Emptied even without a layer, so cards of a layer that was since removed are not drawn
    // again.
    impl_->cards.clear();
    if (impl_->overlays) impl_->cards = impl_->overlays->Cards();
    impl_->painter->Draw(list, impl_->cards);
}

Rgba Offscreen::Pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // SDL may still hold drawing commands in a queue; without the flush the surface could show an
    // older state.
    SDL_RenderFlush(impl_->renderer);
    // Rows are pitch bytes apart, which can be more than width times 4, so the row offset must
    // come from the pitch.
    auto* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
    Uint32 v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return MakeRgba(r, g, b, 255);
}

std::vector<std::uint32_t> Offscreen::Pixels() const {
    SDL_Surface* s = impl_->surface;
    std::vector<std::uint32_t> out;
    if (!s) return out;
    SDL_RenderFlush(impl_->renderer);
    out.resize(size_t(s->w) * size_t(s->h));
    // Copied row by row because the result is packed without the padding a surface row may end
    // with.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[size_t(y) * size_t(s->w)],
                    static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(s->w) * 4);
    for (auto& v : out) v &= 0x00FFFFFFu;  // the unused byte says nothing
    return out;
}

void Offscreen::Invalidate() {
    if (impl_->painter) impl_->painter->Invalidate();
}

bool Offscreen::SavePng(const std::string& path, std::string* error) const {
    if (!ok() || path.empty()) {
        // An empty path is reported first, even when the picture itself could not be made.
        if (error) *error = path.empty() ? "no file name for the screenshot" : impl_->error;
        return false;
    }
    SDL_RenderFlush(impl_->renderer);
    const ImageLibrary* img = ImageLibrary::Get();
    if (!img || img->savePng(impl_->surface, path.c_str()) != 0) {
        if (error) *error = std::string("cannot write ") + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace velmora::sdl
