/*
 * Keeps pictures in parallel lists indexed by id, with a name lookup beside them, and paints them
 * on demand. Id and At lead to the source or a picture's own painter, which put the pixels in
 * through Add; Release drops pixels but not the entry. The asking_ flag is up while either paints:
 * it stops nested requests and tells Add that the picture can be made again.
 */
#include "platform/render/Picture.h"

namespace velmora {

PictureBank& PictureBank::Get() {
    static PictureBank bank;
    return bank;
}

// Every list must grow together here, as an id indexes them all. Replacing a picture leaves its
// painter in place.
int PictureBank::Add(Picture p) {
    auto it = byName_.find(p.name);
    if (it != byName_.end()) {
        pictures_[it->second] = std::move(p);
        ++revisions_[it->second];
        released_[it->second] = false;
        painted_[it->second] = asking_;
        read_[it->second] = clock_;
        return it->second;
    }
    int id = static_cast<int>(pictures_.size());
    missing_.erase(p.name);
    byName_.emplace(p.name, id);
    pictures_.push_back(std::move(p));
    revisions_.push_back(0);
    released_.push_back(false);
    painted_.push_back(asking_);
    read_.push_back(clock_);
    painters_.emplace_back();
    return id;
}

int PictureBank::AddLater(std::string name, std::function<Picture()> paint) {
    if (int id = Held(name); id >= 0) return id;
    Picture none;
    none.name = std::move(name);
    int id = Add(std::move(none));
    painters_[id] = std::move(paint);
    // Marked as given back although it was never painted, so the first read runs the painter.
    released_[id] = true;
    return id;
}

int PictureBank::Id(std::string_view name) const {
    std::string key(name);
    auto it = byName_.find(key);
    if (it != byName_.end()) {
        Repaint(it->second);
        return it->second;
    }
    // While the source runs, a nested request for another missing name gets -1 without being
    // remembered as missing, so it can be asked for later.
    if (!source_ || asking_ || missing_.count(key)) return -1;
    // Only the bank's one instance has a source, and it is not a const object.
    asking_ = true;
    source_(const_cast<PictureBank&>(*this), name);
    asking_ = false;
    it = byName_.find(key);
    if (it != byName_.end()) return it->second;
    missing_.insert(std::move(key));
    return -1;
}

void PictureBank::SetSource(Source source, std::function<bool(std::string_view)> makes) {
    source_ = std::move(source);
    makes_ = std::move(makes);
    // A new source may know names the old one did not.
    missing_.clear();
}

const Picture* PictureBank::At(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    read_[id] = clock_;
    Repaint(id);
    // The pointer holds only until a new name is added, since the growing list may move its
    // pictures.
    return &pictures_[id];
}

void PictureBank::Release(int id) {
    if (id < 0 || id >= Count() || (!source_ && !painters_[id]) || released_[id]) return;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<Rgba>().swap(pictures_[id].px);
    ++revisions_[id];  // what a backend made of the old pixels goes too
    released_[id] = true;
}

int PictureBank::ReleaseUnread(std::uint64_t since, std::uint64_t idleMs, std::size_t minBytes) {
    int n = 0;
    for (int id = 0; id < Count(); ++id) {
        // Both limits must have passed: with since 5000 and idleMs 2000, a picture read at 4000
        // goes once the clock is at 6000.
        if (released_[id] || read_[id] >= since || clock_ < read_[id] + idleMs || !Makes(id))
            continue;
        if (pictures_[id].px.size() * sizeof(Rgba) < minBytes) continue;
        Release(id);
        // Release may decline, so only what was really given back is counted.
        n += released_[id];
    }
    return n;
}

int PictureBank::Held(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

bool PictureBank::Released(int id) const {
    return id >= 0 && id < Count() && released_[id];
}

void PictureBank::Repaint(int id) const {
    if (!released_[id] || asking_ || (!source_ && !painters_[id])) return;
    asking_ = true;
    // Only the bank's one instance paints, and it is not a const object.
    auto& bank = const_cast<PictureBank&>(*this);
    if (painters_[id]) {
        Picture p = painters_[id]();
        // Add finds its entry by name; keeping the old name makes it replace this id instead of
        // adding another.
        p.name = pictures_[id].name;
        bank.Add(std::move(p));
    } else {
        source_(bank, pictures_[id].name);
    }
    asking_ = false;
    // A source that does not make it again leaves it empty; it is not asked every frame.
    released_[id] = false;
}

int PictureBank::Revision(int id) const {
    if (id < 0 || id >= Count()) return -1;
    return revisions_[id];
}

}  // namespace velmora
