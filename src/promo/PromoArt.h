#pragma once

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
};

}  // namespace velmora
