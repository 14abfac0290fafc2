#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace velmora::test {

// A fresh engine for one test: seeded random source, a settings store in a temporary folder,
// a quiet log, frames of 1/60 s. Everything is torn down when it goes out of scope.
class TestWorld {
  public:
    explicit TestWorld(std::uint64_t seed = 1);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Step(int frames = 1);
    void Advance(float seconds);
    void LoadScene(const std::string& name);  // builds it now, then runs no frame

    // Finger 0 at world points, each action on its own frame.
    void Press(Vec2 world);
    void MoveTo(Vec2 world);
    void Release(Vec2 world);
    void Tap(Vec2 world);
    void Drag(Vec2 from, Vec2 to);
    // Finger 0 on a canvas point (buttons).
    void TapCanvas(Vec2 canvas);

    const std::vector<std::string>& LogLines() const { return Log::Lines(); }
    bool Logged(const std::string& line) const { return Log::Contains(line); }
    const std::filesystem::path& DataDir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace velmora::test
