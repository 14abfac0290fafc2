#pragma once
#include <filesystem>
#include <string>

namespace velmora {

// One copy of the game per data folder: two copies on one store would each save from their
// own copy of the progress. The lock is an advisory lock on "<folder>/velmora.lock", held as
// long as this object lives; the system lets it go when the process ends in any way, so a
// crashed copy never leaves the folder locked.
class InstanceLock {
  public:
    enum class State {
        Held,        // this process is the one copy on the folder
        Taken,       // another running copy holds it
        Unavailable  // the lock file cannot be made (a read-only or missing folder)
    };

    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // The process id the holder wrote into the lock file, when another copy holds it.
    const std::string& holder() const { return holder_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string holder_;
};

}  // namespace velmora
