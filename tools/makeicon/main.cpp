// makeicon: writes the desktop icon at the sizes the icon theme wants.
//
//   makeicon OUT_DIR SIZE [SIZE ...]     writes OUT_DIR/velmora-SIZE.png for each size
//
// The build runs it so the installed icon always matches the jewels of this build.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "PngWriter.h"
#include "art/AppIcon.h"
#include "art/Art.h"
#include "art/ArtNames.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicon OUT_DIR SIZE [SIZE ...]\n");
        return 2;
    }
    const std::string dir = argv[1];
    velmora::PictureBank bank;
    const std::string_view jewelName = velmora::art::names::kJewel[0];
    if (!velmora::art::PaintPicture(bank, jewelName) || !bank.Find(jewelName)) {
        std::fprintf(stderr, "makeicon: the art has no picture %s\n",
                     std::string(jewelName).c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
            std::fprintf(stderr,
                         "makeicon: a size is a whole number of pixels from 16 to 1024, not '%s'\n",
                         argv[i]);
            return 2;
        }
        const std::string path = dir + "/velmora-" + std::to_string(size) + ".png";
        if (!WritePng(path, size, size, velmora::art::PaintIcon(*bank.Find(jewelName), size))) {
            std::fprintf(stderr, "makeicon: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
