#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// A sound synthesised in code: interleaved stereo, signed 16-bit, 44100 Hz.
struct SoundClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    std::string name;
    std::vector<std::int16_t> samples;  // frames * kChannels
    bool loops = false;                 // music loops are cut so the end meets the start
    int Frames() const { return static_cast<int>(samples.size() / kChannels); }
    float Seconds() const { return Frames() / float(kRate); }
};

// Every clip the game can play, by id (stable for the life of the process).
class SoundBank {
  public:
    static SoundBank& Get();
    int Add(SoundClip clip);              // adds or replaces by name
    int Id(std::string_view name) const;  // -1 when missing
    const SoundClip* At(int id) const;
    const SoundClip* Find(std::string_view name) const { return At(Id(name)); }
    int Count() const { return static_cast<int>(clips_.size()); }

  private:
    std::vector<SoundClip> clips_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace velmora
