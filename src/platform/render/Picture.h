#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmora {

// Straight (not premultiplied) RGBA, one byte each, packed as 0xAABBGGRR so the bytes in
// memory read R, G, B, A on a little-endian machine (SDL_PIXELFORMAT_ABGR8888).
using Rgba = std::uint32_t;

constexpr Rgba MakeRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Rgba(r) | (Rgba(g) << 8) | (Rgba(b) << 16) | (Rgba(a) << 24);
}

// A picture drawn in code (or decoded from a download). Backends turn it into a texture.
struct Picture {
    std::string name;
    int w = 0;
    int h = 0;
    std::vector<Rgba> px;          // w * h, row 0 at the top
    float pixelsPerUnit = 100.0f;  // world size = pixels / pixelsPerUnit
    float pivotX = 0.5f;           // 0 left, 1 right
    float pivotY = 0.5f;           // 0 bottom, 1 top
};

// Every picture the game can show, by id. Ids stay valid for the life of the process;
// replacing a picture keeps its id and bumps its revision so backends upload it again.
class PictureBank {
  public:
    static PictureBank& Get();

    int Add(Picture p);                   // adds or replaces by name; returns the id
    int Id(std::string_view name) const;  // -1 when there is no such picture
    const Picture* At(int id) const;      // nullptr for a bad id
    const Picture* Find(std::string_view name) const { return At(Id(name)); }
    int Revision(int id) const;
    int Count() const { return static_cast<int>(pictures_.size()); }

    // Where a picture the bank does not have yet comes from: Id() of a missing name asks the
    // source once, which may Add it (the game paints its pictures when they are first used,
    // so only what is shown takes memory). Without a source a missing name stays missing.
    using Source = std::function<void(PictureBank& bank, std::string_view name)>;
    // `makes` (may be empty) says which names the source can paint again, wherever the
    // picture came from (a worker thread may have painted it ahead); without it only what the
    // source itself painted counts as its own.
    void SetSource(Source source, std::function<bool(std::string_view name)> makes = {});

    // A picture known by name now and painted by `paint` when something first reads it (At,
    // or Id of its name): a panel's pictures take memory once the panel shows, not while the
    // list behind it loads. `paint` paints it again after a Release, with or without a
    // source. Returns the id; a name the bank holds already keeps its picture.
    int AddLater(std::string name, std::function<Picture()> paint);

    // Gives back a picture's pixels while keeping its id (a scene shown once, like the
    // splash, has no use for them afterwards). The next Id() or At() asks the source to paint
    // it again. Without a source nothing is given back: nothing could make it again.
    void Release(int id);
    bool Released(int id) const;  // given back and not painted again yet
    // The id of a picture the bank holds (given back or not), without asking the source.
    int Held(std::string_view name) const;

    // What reads of a picture's pixels (At) are stamped with: the caller's clock, in ms.
    void SetClock(std::uint64_t nowMs) { clock_ = nowMs; }
    // Gives back the pixels of every picture its source makes, of at least `minBytes`, that
    // nothing read since `since` nor for `idleMs` (an earlier scene's backdrop, the
    // backgrounds a level looked up but did not pick); one that shows again is painted again.
    // Pictures that came from elsewhere (a download) stay: the source could not make them
    // again. Returns how many were given back.
    int ReleaseUnread(std::uint64_t since, std::uint64_t idleMs, std::size_t minBytes);

  private:
    std::vector<Picture> pictures_;
    std::vector<int> revisions_;
    mutable std::vector<bool> released_;       // cleared by Repaint, which a const read may run
    std::vector<bool> painted_;                // made by the source, which can make it again
    mutable std::vector<std::uint64_t> read_;  // clock_ at the last At() or replacement
    std::vector<std::function<Picture()>> painters_;  // AddLater's, by id (mostly empty)
    std::uint64_t clock_ = 0;
    std::unordered_map<std::string, int> byName_;
    Source source_;
    std::function<bool(std::string_view)> makes_;
    mutable std::unordered_set<std::string> missing_;  // asked for, and the source had none
    mutable bool asking_ = false;

    void Repaint(int id) const;
    bool Makes(int id) const {
        return painters_[id] || (makes_ ? makes_(pictures_[id].name) : bool(painted_[id]));
    }
};

}  // namespace velmora
