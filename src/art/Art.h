#pragma once
#include <string_view>
#include <vector>

#include "platform/render/Picture.h"

// The game's pictures, painted in code. Painting is split into groups (one jewel colour
// with its specials, the board pieces, one background, ...). A group is skipped when all
// its pictures are already in the bank, so every call here is idempotent and the calls
// can be mixed freely.
//
// Start-up order: PaintEssentials before the first frame (the splash), then PaintNext
// once per frame while the splash fades (each call paints one group, a few
// milliseconds at most), and PaintAll before a scene that needs everything. A scene
// may also ask for a picture it is missing with PaintPicture.
namespace velmora::art {

void PaintEssentials(PictureBank& bank);
// Paints the next group that is not in the bank yet; false when nothing was left.
bool PaintNext(PictureBank& bank);
void PaintAll(PictureBank& bank);
// Paints the group holding `name`; false when no group paints that name.
bool PaintPicture(PictureBank& bank, std::string_view name);

// Every picture name the painters produce, in painting order.
std::vector<std::string_view> AllPictureNames();

// The groups themselves, for tools and benchmarks. PaintGroup touches no shared state,
// so groups may be painted on several threads and added to a bank afterwards.
int GroupCount();
std::string_view GroupName(int group);
std::vector<Picture> PaintGroup(int group);

}  // namespace velmora::art
