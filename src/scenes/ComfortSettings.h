#pragma once

namespace velmora {

// The player's comfort settings from the settings panel, kept in the settings store under
// keys of their own (the game's MUSIC and SOUND switches still mute on top of the volumes).
// None of them touches a rule of play: they change how loud the game is and how it looks.
struct ComfortSettings {
    static constexpr const char* kMusicVolume = "ComfortMusicVolume";      // float 0..1
    static constexpr const char* kSoundVolume = "ComfortSoundVolume";      // float 0..1
    static constexpr const char* kReducedMotion = "ComfortReducedMotion";  // int 0 / 1
    static constexpr const char* kHighContrast = "ComfortHighContrast";    // int 0 / 1

    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool reducedMotion = false;  // no screen flash, short effects, nothing spins
    bool highContrast = false;   // a dark and light outline round every jewel

    bool operator==(const ComfortSettings&) const = default;

    // What the store holds (the defaults above for keys never written).
    static ComfortSettings Load();
    // Writes every key and flushes, so the choice survives a crash right after it.
    void Save() const;
};

}  // namespace velmora
