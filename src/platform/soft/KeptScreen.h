#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/soft/PixelMath.h"

namespace velmora::soft {

// What a kept picture shows (software path): the items of its last frame, each by a key that
// holds what it shows and where, with the box it covers, in drawing order. One is kept for the
// target itself, which still shows the last frame, and one for the picture of what lies under
// a see-through cover; comparing the next frame's items with them says where to redraw.
class KeptScreen {
  public:
    struct Keyed {
        std::uint64_t key;
        Rect box;
    };

    // The next frame's items can be compared with these: the same base, and the same
    // services' cards over them (`cards`: FrameHash::CardsKey, 0 for none), which are then
    // drawn again only where the items are.
    bool Comparable(std::uint64_t base, std::uint64_t cards) const {
        return valid_ && base == base_ && cards == cards_;
    }
    // `generation`: the texture cache's at the end of the frame (TextureCache::Generation).
    void Remember(std::uint64_t base, std::uint64_t cards, std::vector<Keyed>& keyed,
                  std::uint64_t generation) {
        valid_ = true;
        base_ = base;
        cards_ = cards;
        keyed_.swap(keyed);
        generation_ = generation;
    }
    std::uint64_t Generation() const { return generation_; }
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }
    // This picture was made to show what `other` shows (a copy of its pixels): it is
    // compared with the next frame as `other` would be.
    void Adopt(const KeptScreen& other) {
        valid_ = other.valid_;
        base_ = other.base_;
        cards_ = other.cards_;
        keyed_ = other.keyed_;
        generation_ = other.generation_;
    }
    const std::vector<Keyed>& Items() const { return keyed_; }

    // The picture kept under a cover (empty for the target, which is its own picture); its
    // contents are forgotten when its size changes.
    std::vector<std::uint32_t>& Pixels(int w, int h) {
        if (px_.size() != size_t(w) * size_t(h)) {
            px_.assign(size_t(w) * size_t(h), 0);
            valid_ = false;
        }
        return px_;
    }
    // The picture under a cover is given back once no cover has shown for a while (at
    // 1920 x 1080 it is 8 MB); the next cover draws it whole again.
    void Release() {
        std::vector<std::uint32_t>().swap(px_);
        valid_ = false;
    }
    size_t Bytes() const { return px_.capacity() * sizeof(std::uint32_t); }
    // The picture as it is, without resizing it (empty once given back).
    const std::vector<std::uint32_t>& Kept() const { return px_; }

    // Where two frames can differ: the boxes of the items in one and not the other, and of
    // kept items drawn in another order among the kept ones (not the longest run that kept
    // its order), merged
    // so that no two overlap (each region is drawn once, so nothing is blended twice) and
    // few enough to be cheap.
    static std::vector<Rect> ChangedRegion(const std::vector<Keyed>& before,
                                           const std::vector<Keyed>& now);

  private:
    bool valid_ = false;
    std::uint64_t base_ = 0;
    std::uint64_t cards_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Keyed> keyed_;
    std::vector<std::uint32_t> px_;
};

}  // namespace velmora::soft
