#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace velmora::server {

// The sample folder's pictures, painted in code: one square icon for each of the studio's
// games and a wide banner for the promoted ones. File names are "icon_<key>.png" and
// "ss_<key>.png"; the keys are those of the sample listapp.json.
struct SamplePicture {
    std::string file;
    Picture picture;
};
std::vector<SamplePicture> PaintSamplePictures();

// One icon (128 x 128) or banner (480 x 240) in the sample style, for tests that want a
// real picture of their own.
Picture PaintIcon(int motif, float hue);
Picture PaintBanner(int motif, float hue);

// PNG bytes of a picture; empty when it cannot be encoded.
std::string EncodePng(const Picture& picture);

// Writes every sample picture into <folder>/pictures; false when one cannot be written.
bool WriteSamplePictures(const std::filesystem::path& folder, std::string& error);

}  // namespace velmora::server
