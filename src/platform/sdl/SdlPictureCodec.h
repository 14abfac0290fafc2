#pragma once
#include "platform/services/PictureDecoder.h"

namespace velmora::sdl {

// Downloaded pictures decoded by SDL_image. The desktop program installs it with
// PictureDecoder::InstallCodec before the services start.
const PictureCodec& SdlImageCodec();

}  // namespace velmora::sdl
