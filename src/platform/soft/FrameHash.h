#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/services/Overlay.h"

namespace velmora::soft {

// A running hash of what a frame shows, a 64-bit word at a time (each step a multiply by an
// odd constant and a shift folding the high half down, both one-to-one, so a word that differs
// always gives a different state): it runs over every item's thirty-odd fields every frame,
// and a byte at a time took about as long as building the list.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Word(std::uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            std::uint64_t v;
            std::memcpy(&v, b, 8);
            Word(v);
        }
        std::uint64_t v = 0;  // the tail, with its length so "a" and "a\0" differ
        std::memcpy(&v, b, n);
        Word(v ^ std::uint64_t(n) << 56);
    }
    void F(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Word(bits);
    }
    void I(std::int64_t v) { Word(std::uint64_t(v)); }
    void S(const std::string& s) {
        I(std::int64_t(s.size()));
        Bytes(s.data(), s.size());
    }
    void C(Color c) { F(c.r), F(c.g), F(c.b), F(c.a); }
};

// Fingerprints of what a frame shows: the whole screen's, so a still one need not be drawn
// again, and each item's, which tell the kept software frame what moved.
class FrameHash {
  public:
    // `stepsPerPixel`: how finely places and sizes count (the software path puts every
    // upright picture on whole pixels, so 1 there; 4 where a renderer can show quarters).
    explicit FrameHash(float stepsPerPixel) : steps_(stepsPerPixel) {}

    // The screen's fingerprint at a quarter pixel, from nothing kept.
    static std::uint64_t Of(const DrawList& list, const std::vector<OverlayCard>& cards);
    // The same at this painter's steps, keeping the items' hashes for the Draw that follows.
    std::uint64_t Fingerprint(const DrawList& list, const std::vector<OverlayCard>& cards);
    // Each item's hash, worked out once a frame: by Fingerprint or on first use.
    const std::vector<std::uint64_t>& Items(const DrawList& list);
    // The frame is over: the next Items works the hashes out again.
    void Spend() { fresh_ = false; }

    static void Item(Hasher& h, const DrawItem& d, float steps = 4.0f);  // steps per pixel
    static void Cards(Hasher& h, const std::vector<OverlayCard>& cards);
    // What the cards show and where (their place on screen too): 0 without any.
    static std::uint64_t CardsKey(const std::vector<OverlayCard>& cards);

  private:
    float steps_;
    std::vector<std::uint64_t> own_;  // this frame's items' hashes
    const DrawList* ownFor_ = nullptr;
    bool fresh_ = false;
};

}  // namespace velmora::soft
