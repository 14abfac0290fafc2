#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/soft/Resample.h"

namespace velmora::sdl {

// What the painter keeps of each picture of the bank: the texture the accelerated path draws
// (uploaded the first time it shows), what the software path learnt of its pixels, and the
// software path's resampled copies. All of it is made again when the bank's revision of the
// picture changes, and given back when the picture has not been drawn for a while.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int revision = -1;
        int w = 0, h = 0;
        bool opaque = false;
        bool opaqueKnown = false;
        bool uniform = false;  // one colour all over
        bool failed = false;
        std::uint64_t used = 0;  // ms
        soft::SteadyCopies copies;
        // The generation of this picture's last change of look (a ready copy made or given
        // back): items that show it are drawn again where they are, not the whole frame.
        std::uint64_t look = 0;
    };

    // Pictures are R,G,B,A bytes. The software blitters are fastest when a texture's channel
    // order matches the target's (`targetFormat`), so they are converted once at upload time
    // instead of at every blit.
    TextureCache(SDL_Renderer* renderer, bool software, Uint32 targetFormat);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The entry of `picture`, current with the bank's revision; nullptr for a missing or
    // empty picture or one whose texture could not be made.
    Entry* For(int picture, std::uint64_t nowMs);
    // The full-size texture, uploaded on demand.
    SDL_Texture* Original(Entry& e, int picture);
    // A static texture of RGBA pixels in the renderer's best format; `opaque` (may be null)
    // says whether every pixel is.
    SDL_Texture* Upload(const std::uint32_t* rgba, int w, int h, bool* opaque);
    // The software path's ready copy at w x h and `turn` quarter turns, made once steady;
    // `shown`: its rows that can show this frame.
    const soft::SteadyCopies::Copy* Steady(Entry& e, int picture, int w, int h, int turn,
                                           std::uint64_t frame, soft::RowRange shown = {});
    // The ready copy at that shape if it was made; nullptr otherwise.
    const soft::SteadyCopies::Copy* Ready(Entry& e, int w, int h, int turn, std::uint64_t frame) {
        return e.copies.Find(w, h, turn, frame);
    }
    // Fills in `opaque` and `uniform` from the pixels the first time they are asked for.
    static void LearnPixels(Entry& e, const Picture& p);
    // Keeps the copies within their budget and gives back what was not drawn for a while.
    void Trim(std::uint64_t nowMs, std::uint64_t frame);

    // Changes whenever a picture would be drawn differently from the same draw item: a
    // resampled copy made or given back, a picture replaced.
    std::uint64_t Generation() const { return generation_; }
    // When the picture last changed its look (Entry::look); 0 for one never drawn.
    std::uint64_t LookOf(int picture) const {
        return picture >= 0 && size_t(picture) < entries_.size() ? entries_[size_t(picture)].look
                                                                 : 0;
    }

    int Count() const;                        // textures and copies held
    int Uploads() const { return uploads_; }  // textures and copies made so far

  private:
    void Release(Entry& e);

    SDL_Renderer* r_;
    Uint32 format_;  // texture format the target blits fastest
    std::vector<Entry> entries_;
    soft::BandBudget bands_;  // big copies: one band a frame between all pictures
    std::vector<std::uint32_t> convert_;
    int uploads_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace velmora::sdl
