#pragma once
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/PlatformSettings.h"

namespace velmora::svctest {

// Runs the main thread's queue until `done` holds. The bound only keeps a broken build
// from hanging the suite; no test measures how long anything took.
inline bool PumpUntil(const std::function<bool()>& done, double safetySeconds = 30.0) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(safetySeconds);
    for (;;) {
        MainThread::Pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void DrainMainThread() {
    while (MainThread::Pump() > 0) {
    }
}

// A fresh folder under the system temp folder, removed again by the destructor.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-services-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::string(made) : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Every test starts from the build's settings, a quiet log and an empty main queue.
class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformSettings::Reset();
        Log::SetEcho(false);
        Log::Clear();
        DrainMainThread();
    }
    void TearDown() override {
        DrainMainThread();
        PlatformSettings::Reset();
    }
};

}  // namespace velmora::svctest
