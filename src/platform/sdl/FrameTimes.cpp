/*
 * Turns clock readings in seconds into lines of milliseconds, and quietly does nothing while no
 * file is open.
 */
#include "platform/sdl/FrameTimes.h"

namespace velmora::sdl {

FrameTimes::~FrameTimes() {
    if (file_) std::fclose(file_);
}

bool FrameTimes::Open(const std::string& path, double start) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    start_ = start;
    if (!file_) return false;
    std::fputs("# begin_ms work_ms presented scene\n", file_);
    std::fflush(file_);
    return true;
}

void FrameTimes::Note(double begin, double end, bool presented, const std::string& scene) {
    if (!file_) return;
    // With start 10, a frame from 10.5 to 10.516 gives "500.000 16.000". The dash keeps four
    // columns when there is no scene.
    std::fprintf(file_, "%.3f %.3f %d %s\n", (begin - start_) * 1000.0, (end - begin) * 1000.0,
                 presented ? 1 : 0, scene.empty() ? "-" : scene.c_str());
    std::fflush(file_);
}

}  // namespace velmora::sdl
