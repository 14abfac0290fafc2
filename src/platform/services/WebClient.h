#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/render/Picture.h"

namespace velmora {

// A finished text GET. ok means a 2xx answer within the limits; everything else is a
// failure with a short reason (which has already been written to the log).
struct WebAnswer {
    bool ok = false;
    int status = 0;  // HTTP status, 0 when no answer arrived
    std::string error;
    std::string body;
};

struct PictureAnswer {
    bool ok = false;
    int status = 0;
    std::string error;
    Picture picture;  // centred pivot, 100 pixels per world unit; name left empty
};

// Plain GETs of text and pictures. Nothing waits on the calling thread: the request
// runs elsewhere and `done` runs later on the main thread, when the frame loop pumps.
class WebClient {
  public:
    virtual ~WebClient() = default;
    virtual void GetText(const std::string& url, std::function<void(WebAnswer)> done) = 0;
    virtual void GetPicture(const std::string& url, std::function<void(PictureAnswer)> done) = 0;
};

struct WebLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxTextBytes = 4u << 20;     // a config or app list is a few KiB
    std::size_t maxPictureBytes = 8u << 20;  // a promotion screenshot is well under this
    // The largest picture the game shows is a 1024-wide banner: one that is bigger by its
    // header is refused before it is decoded (4096 x 4096 ones were decoded and dropped).
    int maxPictureSide = 1024;
    int maxRedirects = 5;
};

}  // namespace velmora
