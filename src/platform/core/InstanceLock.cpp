#include "platform/core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

InstanceLock::InstanceLock(const std::filesystem::path& folder) {
    const std::string file = (folder / "velmora.lock").string();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        // A folder that cannot be written cannot lose anything to a second copy either:
        // its store opens read-only.
        state_ = State::Unavailable;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        state_ = errno == EWOULDBLOCK ? State::Taken : State::Unavailable;
        char buf[32] = {};
        if (state_ == State::Taken && ::pread(fd_, buf, sizeof buf - 1, 0) > 0) {
            holder_ = buf;
            while (!holder_.empty() && (holder_.back() == '\n' || holder_.back() == ' '))
                holder_.pop_back();
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // The holder's process id, for the message a second copy prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace velmora
