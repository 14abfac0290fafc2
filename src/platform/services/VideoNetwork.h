#pragma once
#include <functional>
#include <string>

namespace velmora {

enum class VideoResult { Finished, Skipped, Failed };

// The second rewarded-video network, identified by a game id, with named placements.
class VideoNetwork {
  public:
    virtual ~VideoNetwork() = default;

    virtual bool IsSupported() const = 0;  // can this device run the network at all
    // Later calls with the same id do nothing, so two owners may both initialise it.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // The result arrives on the main thread; a placement that is not ready fails.
    virtual void Show(const std::string& placement, std::function<void(VideoResult)> done) = 0;
};

const char* VideoResultName(VideoResult result);

}  // namespace velmora
