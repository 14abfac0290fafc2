#include "platform/render/Picture.h"

namespace velmora {

PictureBank& PictureBank::Get() {
    static PictureBank bank;
    return bank;
}

int PictureBank::Add(Picture p) {
    auto it = byName_.find(p.name);
    if (it != byName_.end()) {
        pictures_[it->second] = std::move(p);
        ++revisions_[it->second];
        return it->second;
    }
    int id = static_cast<int>(pictures_.size());
    byName_.emplace(p.name, id);
    pictures_.push_back(std::move(p));
    revisions_.push_back(0);
    return id;
}

int PictureBank::Id(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

const Picture* PictureBank::At(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return &pictures_[id];
}

int PictureBank::Revision(int id) const {
    if (id < 0 || id >= Count()) return -1;
    return revisions_[id];
}

}  // namespace velmora
