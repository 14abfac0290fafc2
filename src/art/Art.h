#pragma once
#include <string_view>
#include <vector>

#include "platform/render/Picture.h"

// The game's pictures, painted in code. Painting is split into groups (one jewel colour
// with its specials, the board pieces, one background, ...). A group is skipped when all
// its pictures are already in the bank, so every call here is idempotent and the calls
// can be mixed freely.
//
// Start-up order: PaintEssentials before the first frame (the splash alone, about
// 10 ms), then either a BackgroundPainter collected once per frame while the splash
// shows, or PaintNext once per frame (one group per call, a few milliseconds at most).
// PaintAll paints whatever is still missing. A scene may also ask for a picture it is
// missing with PaintPicture.
namespace velmora::art {

void PaintEssentials(PictureBank& bank);
// Paints the next group that is not in the bank yet; false when nothing was left.
bool PaintNext(PictureBank& bank);
// Paints every missing group. With threads > 1 the groups are painted on that many
// worker threads (the bank itself is only touched by the calling thread) and the
// call returns when all are in.
void PaintAll(PictureBank& bank, int threads = 1);
// Paints the group holding `name`; false when no group paints that name.
bool PaintPicture(PictureBank& bank, std::string_view name);
// Paints again the given-back pictures among these, the groups at the same time (each beyond
// the first on a thread of its own, where there are threads): a scene that shows several at
// its start waits for the slowest instead of for all of them one after the other.
void PaintAgainTogether(PictureBank& bank, const std::vector<std::string_view>& pictures);
// Whether a group paints `name` (so a picture of that name given back can be painted again).
bool Paints(std::string_view name);

// Every picture name the painters produce, in painting order.
std::vector<std::string_view> AllPictureNames();

// The groups themselves, for tools and benchmarks. PaintGroup touches no shared state,
// so groups may be painted on several threads and added to a bank afterwards.
int GroupCount();
std::string_view GroupName(int group);
std::vector<Picture> PaintGroup(int group);

// Paints the groups missing from a bank on one worker thread while the game goes on.
// The bank stays the caller's: finished pictures move into it only in Collect.
class BackgroundPainter {
  public:
    explicit BackgroundPainter(const PictureBank& bank);
    // Only the groups holding these pictures (those still missing from the bank).
    BackgroundPainter(const PictureBank& bank, const std::vector<std::string_view>& pictures);
    ~BackgroundPainter();  // stops after the group in hand and waits for the thread
    BackgroundPainter(const BackgroundPainter&) = delete;
    BackgroundPainter& operator=(const BackgroundPainter&) = delete;

    // Moves the pictures finished so far into the bank; true once everything is in.
    bool Collect(PictureBank& bank);
    // Waits for the rest, then collects it.
    void Finish(PictureBank& bank);

  private:
    struct State;
    State* state_;
    void StartWorker();
};

}  // namespace velmora::art
