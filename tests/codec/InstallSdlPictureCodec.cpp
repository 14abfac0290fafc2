// The desktop program installs SDL_image's picture codec in main; test programs whose
// cases decode pictures (directly or through the web client) link this file to do the
// same before their first case.
#include <gtest/gtest.h>

#include "platform/sdl/SdlPictureCodec.h"
#include "platform/services/PictureDecoder.h"

namespace {

class InstallSdlPictureCodec : public testing::Environment {
  public:
    void SetUp() override { velmora::PictureDecoder::InstallCodec(&velmora::sdl::SdlImageCodec()); }
};

testing::Environment* const kInstalled =
    testing::AddGlobalTestEnvironment(new InstallSdlPictureCodec);

}  // namespace
