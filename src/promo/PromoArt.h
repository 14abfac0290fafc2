#pragma once
#include <string>

namespace velmora {

// The promotion's own pictures, painted in code and added to the PictureBank on first use.
class PromoArt {
  public:
    static constexpr const char* kDefault = "promo_default";  // 128 x 128: no picture yet
    static constexpr const char* kUpdate = "promo_update";    // 80 x 80 round update button
    static constexpr const char* kBadge = "promo_badge";      // 36 x 36 red count badge

    // PictureBank ids, painted when missing.
    static int DefaultPicture();
    static int UpdatePicture();
    static int BadgePicture();
    // The built-in picture of a promoted app, for a game that has no server to fetch the real
    // one from: a tile in the app's own colour with its own emblem, both chosen from its name.
    // `wide`: 256 x 128 (the promotions' screenshot), else 128 x 128 (the list's icon).
    static int AppPicture(const std::string& appName, bool wide);
};

}  // namespace velmora
