/*
 * Keeps the clips in a vector whose index is the id, with a map from name to id beside it.
 */
#include "platform/audio/SoundBank.h"

namespace velmora {

SoundBank& SoundBank::Get() {
    static SoundBank bank;
    return bank;
}

int SoundBank::Add(SoundClip clip) {
    auto it = byName_.find(clip.name);
    if (it != byName_.end()) {
        // Overwriting in place keeps the id, but pointers into the old samples do not survive it.
        clips_[it->second] = std::move(clip);
        return it->second;
    }
    int id = static_cast<int>(clips_.size());
    byName_.emplace(clip.name, id);
    clips_.push_back(std::move(clip));
    return id;
}

int SoundBank::Id(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

const SoundClip* SoundBank::At(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return &clips_[id];
}

}  // namespace velmora
