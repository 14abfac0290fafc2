#pragma once
#include "platform/services/PictureDecoder.h"

namespace velmora::web {

// Downloaded pictures decoded by stb_image (PNG and JPEG only), for the browser build, which
// has no SDL_image. Built into the desktop tests too, so both codecs are held to the same
// pictures.
const PictureCodec& StbImageCodec();

}  // namespace velmora::web
